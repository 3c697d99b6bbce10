#include "CaptionText.h"

#include <QFont>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QTextLayout>

// Turns captions into text for Qt widgets: displayCaption() makes every line break a "\n" and
// doubles each "&" so it shows literally instead of marking a mnemonic; captionLines() splits on
// any break form; wrapCaptionLine() word-wraps one line to a pixel width.
QString displayCaption(const QString &caption)
{
    QString s = caption;
    // "\r\n" goes first; otherwise "a\r\nb" would become "a\n\nb", two breaks.
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    s.replace(QLatin1Char('&'), QLatin1String("&&"));
    return s;
}

QStringList captionLines(const QString &caption)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    return caption.split(lineBreak);
}

QStringList wrapCaptionLine(const QString &line, const QFont &font, int width)
{
    // A width of zero or less, or a line that already fits, comes back unchanged as the only line.
    if (width <= 0 || QFontMetrics(font).horizontalAdvance(line) <= width)
        return {line};
    QTextLayout layout(line, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList out;
    layout.beginLayout();
    for (QTextLine shown = layout.createLine(); shown.isValid(); shown = layout.createLine()) {
        shown.setLineWidth(width);
        out << line.mid(shown.textStart(), shown.textLength());
    }
    layout.endLayout();
    // Spaces left at each break are cut from every line but the last.
    for (int i = 0; i + 1 < out.size(); ++i) {
        while (out[i].endsWith(QLatin1Char(' ')))
            out[i].chop(1);
    }
    return out;
}
