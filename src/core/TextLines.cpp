/*
 * Splits a text into lines at CR LF, lone CR or lone LF, and trims characters of code 0 to 32 from
 * both ends of a text; the two functions share no state.
 */
#include "TextLines.h"

QStringList splitTextLines(const QString &text)
{
    QStringList lines;
    const QChar *const data = text.constData();
    const qsizetype n = text.size();
    qsizetype i = 0;
    // A NUL ends the outer loop, so whatever follows it is dropped: "a\0b" gives only "a".
    while (i < n && data[i] != u'\0') {
        const qsizetype start = i;
        while (i < n && data[i] != u'\0' && data[i] != u'\r' && data[i] != u'\n')
            ++i;
        lines.append(QString(data + start, i - start));
        // CR LF counts as one break; a lone CR or LF as one each.
        if (i < n && data[i] == u'\r')
            ++i;
        if (i < n && data[i] == u'\n')
            ++i;
    }
    return lines;
}

QString trimControlAndSpace(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // A text made only of such characters leaves first equal to last, giving an empty string.
    while (first < last && text[first].unicode() <= 32)
        ++first;
    while (last > first && text[last - 1].unicode() <= 32)
        --last;
    return text.mid(first, last - first);
}
