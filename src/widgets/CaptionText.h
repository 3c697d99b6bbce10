#pragma once

#include <QString>

// Option captions come from the bank: lines are broken with CR LF, which Qt's button
// drawing knows only as LF (a CR would show as a glyph), and an "&" is text (C# "&&"),
// not a mnemonic marker. Returns the caption as a button should be given it to draw.
QString displayCaption(const QString &caption);
