/*
 * Copies text one UTF-16 unit at a time: printable units pass unchanged, and control characters
 * and bidirectional formatting marks become backslash escapes.
 */
#include "TerminalText.h"

QString TerminalText::escaped(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // U+202A to U+202E are the embeddings and overrides, U+2066 to U+2069 the isolates; they
        // are escaped although they print nothing.
        const bool bidi = (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
        if (u >= 0x20 && u != 0x7F && !(u >= 0x80 && u <= 0x9F) && !bidi) {
            shown += c;
            continue;
        }
        switch (u) {
        case 0x1B:
            shown += QLatin1String("\\e");
            break;
        case 0x07:
            shown += QLatin1String("\\a");
            break;
        case 0x08:
            shown += QLatin1String("\\b");
            break;
        case 0x09:
            shown += QLatin1String("\\t");
            break;
        case 0x0A:
            shown += QLatin1String("\\n");
            break;
        case 0x0D:
            shown += QLatin1String("\\r");
            break;
        default:
            shown += u <= 0xFF ? QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'))
                               : QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        }
    }
    return shown;
}
