/*
 * Finds the first place where a byte text stops being valid UTF-8 and reports it as an editor
 * would show it. findUtf8Fault walks the text one sequence at a time, using sequenceLength to size
 * each one, and counts lines and columns as it goes. It stops at the first byte that starts no
 * valid sequence.
 */
#include "Utf8Fault.h"

namespace {

// The length of the UTF-8 sequence at bytes[i], or 0 when no valid sequence starts there.
int sequenceLength(const unsigned char *bytes, qsizetype i, qsizetype size)
{
    // The lead byte fixes the length. The lead bytes 0xC0, 0xC1, 0xF5 and above, and continuation
    // bytes, are rejected as leads. The limits on the second byte exclude overlong forms,
    // surrogates and values past the top code point.
    const unsigned char lead = bytes[i];
    if (lead < 0x80)
        return 1;
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;   // the allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;   // overlong below U+0800
        else if (lead == 0xED)
            high = 0x9F;   // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;   // overlong below U+10000
        else if (lead == 0xF4)
            high = 0x8F;   // beyond U+10FFFF
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as a fault at its lead byte.
    if (i + length > size)
        return 0;
    if (bytes[i + 1] < low || bytes[i + 1] > high)
        return 0;
    for (int k = 2; k < length; ++k)
        if (bytes[i + k] < 0x80 || bytes[i + k] > 0xBF)
            return 0;
    return length;
}

}   // namespace

Utf8Fault findUtf8Fault(const QByteArray &text)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.constData());
    const qsizetype size = text.size();
    Utf8Fault fault;
    int line = 1;
    int column = 1;
    // A byte order mark is skipped, and the column count still starts at 1 after it.
    qsizetype i = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < size) {
        const int length = sequenceLength(bytes, i, size);
        if (length == 0) {
            fault.found = true;
            fault.line = line;
            fault.column = column;
            fault.description = QStringLiteral("byte 0x%1 is not part of a UTF-8 character")
                                    .arg(QString::number(bytes[i], 16).toUpper());
            return fault;
        }
        if (bytes[i] == '\n') {
            ++line;
            column = 1;
        } else {
            // One column per character, not per byte: "é" takes two bytes but advances the column
            // by 1.
            ++column;
        }
        i += length;
    }
    return fault;
}
