#include "StrictInt.h"

#include "KelvoError.h"

#include <limits>

bool tryStrToIntStrict(const QString &text, int &value)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    bool negative = false;
    if (n > 0 && (text[0] == u'+' || text[0] == u'-')) {
        negative = text[0] == u'-';
        i = 1;
    }
    if (i == n)
        return false;   // empty, or a sign alone

    // Accumulate as a negative number so that the minimum of the range fits.
    const qint64 limit = negative ? -qint64(std::numeric_limits<int>::min()) : qint64(std::numeric_limits<int>::max());
    qint64 magnitude = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;   // only ASCII digits: no spaces, no hex, no other scripts' digits
        magnitude = magnitude * 10 + (c - u'0');
        if (magnitude > limit)
            return false;
    }
    value = int(negative ? -magnitude : magnitude);
    return true;
}

int strToIntStrict(const QString &text)
{
    int value = 0;
    if (!tryStrToIntStrict(text, value))
        throw KelvoError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}
