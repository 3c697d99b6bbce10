#pragma once

#include <QString>
#include <QStringList>

// Option captions come from the bank: lines are broken with CR LF, which Qt's button
// drawing knows only as LF (a CR would show as a glyph), and an "&" is text (C# "&&"),
// not a mnemonic marker. Returns the caption as a button should be given it to draw.
QString displayCaption(const QString &caption);

class QFont;

// The caption's lines: CR LF, a lone CR or a lone LF ends a line.
QStringList captionLines(const QString &caption);

// One caption line as a control `width` pixels wide shows it: wrapped at word boundaries
// into as many lines as it needs (a single word wider than `width` stays whole). The
// spaces at a break are dropped. A line that fits, or a width of 0 or less, gives the line.
QStringList wrapCaptionLine(const QString &line, const QFont &font, int width);
