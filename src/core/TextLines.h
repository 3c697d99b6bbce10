#pragma once

#include <QString>
#include <QStringList>

// Cuts a text into lines the way the string list holder does: CR LF, a lone CR
// or a lone LF ends a line; a NUL character ends the whole text; a line break at
// the very end adds no empty line. An empty text gives no lines.
QStringList splitTextLines(const QString &text);

// Removes every character of code 0 to 32 (control characters and the space)
// from both ends; characters between the first and last other character stay.
QString trimControlAndSpace(const QString &text);
