#include "AnswersText.h"

#include "KelvoError.h"
#include "StrictInt.h"
#include "TextLines.h"

namespace {

const QString kRightMarker = QStringLiteral("<%RA%>");
const QString kNumberMarker = QStringLiteral("<%ENL=");
const QString kMarkerEnd = QStringLiteral("%>");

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

} // namespace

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

        if (line.at(0) != u'#') {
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

        const qsizetype ra = caption.indexOf(kRightMarker);
        if (ra >= 0) {
            option.right = true;
            caption.remove(ra, kRightMarker.size());
        }

        // Looked for only after the right marker is gone, so "%>" is the first one left.
        const qsizetype enl = caption.indexOf(kNumberMarker);
        if (enl >= 0) {
            const qsizetype close = caption.indexOf(kMarkerEnd);
            QString problem;
            if (close < 0) {
                problem = QStringLiteral("line %1: number marker '%2' has no closing '%>' (%3)")
                              .arg(lineNumber).arg(caption.mid(enl), conversionMessage(QString()));
            } else if (close < enl) {
                problem = QStringLiteral("line %1: '%>' stands before the number marker in '%2' (%3)")
                              .arg(lineNumber).arg(caption, conversionMessage(QString()));
            } else {
                const qsizetype numberStart = enl + kNumberMarker.size();
                const QString numberText = caption.mid(numberStart, close - numberStart);
                int expected = 0;
                if (tryStrToIntStrict(numberText, expected)) {
                    option.expected = expected;
                    caption.remove(enl, close + kMarkerEnd.size() - enl);
                } else {
                    problem = QStringLiteral("line %1: '%2' does not hold a valid integer (%3)")
                                  .arg(lineNumber)
                                  .arg(caption.mid(enl, close + kMarkerEnd.size() - enl),
                                       conversionMessage(numberText));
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
