#pragma once

#include <QByteArray>
#include <QString>

// The first byte of a file that is not UTF-8, with the place an editor shows for it.
struct Utf8Fault
{
    bool found = false;
    int line = 0;          // 1-based
    int column = 0;        // 1-based, in characters of the line
    QString description;   // e.g. "byte 0xE9 does not start a character"
};

// Checks the whole text (a byte order mark at the start is allowed): overlong forms,
// surrogates and code points beyond U+10FFFF count as faults, as they do for Qt's decoder.
Utf8Fault findUtf8Fault(const QByteArray &bytes);
