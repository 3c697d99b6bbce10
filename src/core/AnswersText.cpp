#include "AnswersText.h"

#include "KelvoError.h"
#include "StrictInt.h"
#include "TextLines.h"

const QString kRightAnswerMarker = QStringLiteral("<%RA%>");
const QString kNumberBoxMarker = QStringLiteral("<%ENL=");
const QString kMarkerEnd = QStringLiteral("%>");

namespace {

// The conversion's own message for the text that would be read as the number.
QString conversionMessage(const QString &numberText)
{
    try {
        strToIntStrict(numberText);
    } catch (const KelvoError &e) {
        return e.message();
    }
    return QString();
}

}   // namespace

QString AnswerOption::caption() const
{
    return captionLines.join(QLatin1String("\r\n"));
}

QString reviewSuffix(int expected)
{
    return QStringLiteral("(right answer is %1)").arg(expected);
}

ParsedAnswers parseAnswersText(const QString &answersText)
{
    ParsedAnswers result;
    const QStringList lines = splitTextLines(answersText);

    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const int lineNumber = i + 1;
        if (line.isEmpty())
            continue;

        if (!isOptionLine(line)) {
            if (result.options.empty())
                result.ignoredLines.append(line);
            else
                result.options.back().captionLines.append(line);
            continue;
        }

        AnswerOption option;
        option.sourceLine = lineNumber;
        // The '#' and whatever follows it are dropped, even when that cuts a marker.
        QString caption = line.mid(2);

        const qsizetype ra = caption.indexOf(kRightAnswerMarker);
        if (ra >= 0) {
            option.right = true;
            caption.remove(ra, kRightAnswerMarker.size());
        }

        // Looked for only after the right marker is gone, so "%>" is the first one left.
        const qsizetype enl = caption.indexOf(kNumberBoxMarker);
        if (enl >= 0) {
            const qsizetype close = caption.indexOf(kMarkerEnd);
            QString problem;
            if (close < 0) {
                problem = QStringLiteral("line %1: number marker '%2' has no closing '%>' (%3)")
                              .arg(lineNumber)
                              .arg(caption.mid(enl), conversionMessage(QString()));
            } else if (close < enl) {
                problem = QStringLiteral("line %1: '%>' stands before the number marker in '%2' (%3)")
                              .arg(lineNumber)
                              .arg(caption, conversionMessage(QString()));
            } else {
                const qsizetype numberStart = enl + kNumberBoxMarker.size();
                const QString numberText = caption.mid(numberStart, close - numberStart);
                int expected = 0;
                if (tryStrToIntStrict(numberText, expected)) {
                    option.expected = expected;
                    caption.remove(enl, close + kMarkerEnd.size() - enl);
                } else {
                    problem =
                        QStringLiteral("line %1: '%2' does not hold a valid integer (%3)")
                            .arg(lineNumber)
                            .arg(caption.mid(enl, close + kMarkerEnd.size() - enl), conversionMessage(numberText));
                }
            }
            if (!problem.isEmpty()) {
                result.error = problem;
                result.errorLine = lineNumber;
                return result;
            }
        }

        option.captionLines.append(caption);
        result.options.push_back(std::move(option));
    }
    return result;
}

bool isOptionLine(const QString &line)
{
    return line.startsWith(u'#');
}

bool holdsAnswersMarker(const QString &text)
{
    return text.contains(kRightAnswerMarker) || text.contains(kNumberBoxMarker);
}

bool writeAnswersText(const std::vector<AnswerOptionText> &options, QString &markup, QString &problem)
{
    QStringList out;
    for (size_t k = 0; k < options.size(); ++k) {
        // The first line is the caption, as it stands; further lines keep their white space,
        // which the program shows. An empty line has no place in the markup.
        QStringList lines = options[k].text.split(u'\n');
        while (lines.size() > 1 && lines.first().isEmpty())
            lines.removeFirst();
        const QString first = lines.takeFirst();
        lines.removeAll(QString());
        if (holdsAnswersMarker(first) || (options[k].expected && first.contains(kMarkerEnd))) {
            problem = QStringLiteral("the text of option %1 holds a marker of the answers markup ('%2')")
                          .arg(k + 1)
                          .arg(first);
            return false;
        }
        if (first.contains(u'\r')) {
            problem = QStringLiteral("the text of option %1 holds a carriage return, which the answers markup reads "
                                     "as a line break")
                          .arg(k + 1);
            return false;
        }
        // The markers stand after the caption's visible text, its trailing white space between
        // them ("# It prints<%RA%> <%ENL=7%>"), as the bank's authors write them.
        qsizetype visible = first.size();
        while (visible > 0 && first[visible - 1].isSpace())
            --visible;
        out << QStringLiteral("# ") + first.left(visible) + (options[k].right ? kRightAnswerMarker : QString())
                + first.mid(visible)
                + (options[k].expected ? kNumberBoxMarker + QString::number(*options[k].expected) + kMarkerEnd
                                       : QString());
        // A line beginning with '#' would start an option: a space in front keeps it a continuation.
        for (const QString &line : lines)
            out << (isOptionLine(line) ? QStringLiteral(" ") + line : line);
    }
    markup = out.join(u'\n') + u'\n';
    return true;
}
