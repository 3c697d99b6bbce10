#pragma once

#include <QString>

// Text to integer, strictly: optional sign, then decimal digits, nothing else
// (no spaces, no hex, no empty text), within the range of a 32-bit signed int.
// Throws KelvoError whose message quotes the text: "'12a' is not a valid integer value".
int strToIntStrict(const QString &text);

// The same, without throwing: false when the text is not a valid integer.
bool tryStrToIntStrict(const QString &text, int &value);
