#include "GiftImporter.h"

#include "HtmlText.h"
#include "MarkdownText.h"

#include <core/KelvoError.h>

#include <QRegularExpression>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <vector>

namespace {

// Index of `what` at or after `from`, not preceded by an escaping backslash.
qsizetype findUnescaped(QStringView text, QStringView what, qsizetype from)
{
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text[i] == u'\\') {
            ++i;
            continue;
        }
        if (text[i] == what[0] && text.mid(i).startsWith(what))
            return i;
    }
    return -1;
}

QString unescape(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar next = text[i + 1];
        if (next == u'n') {
            out += u'\n';
            ++i;
        } else if (next == u'=' || next == u'~' || next == u'#' || next == u'{' || next == u'}' || next == u':'
                   || next == u'\\') {
            out += next;
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

// A category line as Moodle's readquestion() reads it: escapedchar_pre() runs over it, so
// "\\" is a backslash, but "\:", "\#", "\=", "\{", "\}", "\~" and "\n" become
// placeholders that nothing turns back into characters for a category ("&&058;").
QString categoryEscapes(QString text)
{
    static const char *const escaped[][2] = {{"\\:", "&&058;"}, {"\\#", "&&035;"}, {"\\=", "&&061;"}, {"\\{", "&&123;"},
                                             {"\\}", "&&125;"}, {"\\~", "&&126;"}, {"\\n", "&&010"}};
    text.replace(QLatin1String("\\\\"), QLatin1String("&&092;"));
    for (const auto &pair : escaped)
        text.replace(QLatin1String(pair[0]), QLatin1String(pair[1]));
    return text.replace(QLatin1String("&&092;"), QLatin1String("\\"));
}

QString trimmedLines(const QString &text)
{
    QStringList lines;
    for (const QString &l : text.split(u'\n'))
        lines << l.trimmed();
    return lines.join(u'\n').trimmed();
}

// "[html]" and its kin at the start of a text switch its format and are no text.
QString takeFormatMarker(QString &text, const QString &defaultFormat)
{
    static const char *const formats[] = {"html", "moodle", "plain", "markdown"};
    const QString trimmed = text.trimmed();
    for (const char *format : formats) {
        const QString marker = QStringLiteral("[%1]").arg(QLatin1String(format));
        if (trimmed.startsWith(marker)) {
            text = trimmed.mid(marker.size());
            return QLatin1String(format);
        }
    }
    return defaultFormat;
}

// A text in its format, escapes read.
QString plainText(const QString &raw, const QString &format)
{
    const QString text = unescape(raw);
    return format == QLatin1String("html") ? htmlToPlainText(text) : trimmedLines(text);
}

// The weight after '~', as in "~%-33.3%": Moodle's grades are percentages.
bool takeWeight(QStringView &answer, double &grade)
{
    if (answer.isEmpty() || answer[0] != u'%')
        return false;
    qsizetype i = 1;
    while (i < answer.size() && answer[i] == u'-')
        ++i;
    const qsizetype digits = i;
    while (i < answer.size() && (answer[i].isDigit() || answer[i] == u'.'))
        ++i;
    if (i == digits || i == answer.size() || answer[i] != u'%')
        return false;
    bool ok = false;
    const double value = answer.mid(digits, i - digits).toDouble(&ok);
    if (!ok)
        return false;
    grade = digits > 1 ? -value : value;
    answer = answer.mid(i + 1);
    return true;
}

// The answers of a multiple-choice question: every unescaped '~' and '=' starts one, and
// text before the first is an answer too (Moodle reads it so).
std::vector<ImportedOption> multipleChoiceAnswers(QStringView body, const QString &format)
{
    std::vector<QStringView> pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body[i] == u'\\') {
            ++i;
            continue;
        }
        if (body[i] == u'~' || body[i] == u'=') {
            pieces.push_back(body.mid(start, i - start));
            start = body[i] == u'~' ? i + 1 : i;   // '=' stays as the mark of a right answer
        }
    }
    pieces.push_back(body.mid(start));

    std::vector<ImportedOption> options;
    options.reserve(pieces.size());
    for (size_t k = 0; k < pieces.size(); ++k) {
        QStringView answer = pieces[k].trimmed();
        if (k == 0 && answer.isEmpty())
            continue;   // nothing stands before the first '~' or '='
        double grade = 0;
        if (!answer.isEmpty() && answer[0] == u'=') {
            grade = 100;
            answer = answer.mid(1);
        } else {
            takeWeight(answer, grade);
        }
        const qsizetype feedback = findUnescaped(answer, u"#", 0);
        if (feedback >= 0)
            answer = answer.left(feedback);   // per-answer feedback has no place in the bank
        QString text = answer.toString();
        const QString answerFormat = takeFormatMarker(text, format);
        options.push_back(ImportedOption{plainText(text, answerFormat), grade, std::nullopt});
    }
    return options;
}

// One question block: its lines without comments, and where each line stands in the file.
struct Block
{
    QString text;
    QStringList comments;   // the "//" lines of the question and just above it
    std::vector<qsizetype> lineStarts;
    std::vector<int> lineNumbers;

    void append(const QString &line, int number)
    {
        if (!lineStarts.empty())
            text += u'\n';
        lineStarts.push_back(text.size());
        lineNumbers.push_back(number);
        text += line;
    }
    int lineAt(qsizetype offset) const
    {
        const auto it = std::upper_bound(lineStarts.begin(), lineStarts.end(), offset);
        return lineNumbers[size_t(std::max<std::ptrdiff_t>(0, it - lineStarts.begin() - 1))];
    }
    bool isEmpty() const { return lineStarts.empty(); }
};

// Moodle reads a question's id number and tags from its comment lines, as its own export
// writes them: "// [id:12] [tag:one] [tag:two]", with "\\]" and "\\\\" escaped inside the brackets.
void readIdAndTags(const QStringList &comments, ImportedQuestion &q)
{
    static const QRegularExpression pattern(QStringLiteral(R"(\[(id|tag):((?:\\.|[^\]\\])+)\])"));
    for (const QString &comment : comments) {
        QRegularExpressionMatchIterator it = pattern.globalMatch(comment);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            QString value = match.captured(2);
            value.replace(QLatin1String("\\]"), QLatin1String("]")).replace(QLatin1String("\\\\"), QLatin1String("\\"));
            value = value.trimmed();
            if (match.captured(1) == QLatin1String("id")) {
                if (q.idNumber.isEmpty())
                    q.idNumber = value;
            } else if (!value.isEmpty() && !q.tags.contains(value)) {
                q.tags << value;
            }
        }
    }
}

void importBlockContent(const Block &block, const QString &category, ImportCollector &collector)
{
    const QString &raw = block.text;
    const int firstLine = block.lineNumbers.front();
    qsizetype pos = 0;
    while (pos < raw.size() && raw.at(pos).isSpace())
        ++pos;

    QString title;
    if (QStringView(raw).mid(pos).startsWith(u"::")) {
        const qsizetype end = findUnescaped(raw, u"::", pos + 2);
        if (end < 0) {
            collector.skip(firstLine, raw.mid(pos, 40).trimmed(), QStringLiteral("the title has no closing '::'"));
            return;
        }
        // Moodle keeps a name as text: tags in it are dropped, entities shown as characters.
        title = htmlToPlainText(unescape(QStringView(raw).mid(pos + 2, end - pos - 2)));
        pos = end + 2;
    }

    const qsizetype open = findUnescaped(raw, u"{", pos);
    const qsizetype firstClose = findUnescaped(raw, u"}", pos);
    QString questionRaw = raw.mid(pos, open < 0 ? -1 : open - pos);
    const QString name = title.isEmpty() ? titleFromText(unescape(questionRaw)) : title;
    if (firstClose >= 0 && (open < 0 || firstClose < open)) {
        collector.skip(
            firstLine, name,
            QStringLiteral("a stray '}' on line %1 (no '{' opens answers before it)").arg(block.lineAt(firstClose)));
        return;
    }
    if (open < 0) {
        collector.skip(firstLine, name, QStringLiteral("description items (no answers) are not supported"));
        return;
    }
    const qsizetype close = findUnescaped(raw, u"}", open + 1);
    if (close < 0) {
        collector.skip(firstLine, name,
                       QStringLiteral("the '{' on line %1 has no closing '}' before the blank line "
                                      "that ends the question")
                           .arg(block.lineAt(open)));
        return;
    }
    const QString after = raw.mid(close + 1);
    const qsizetype extra = std::max(findUnescaped(after, u"{", 0), findUnescaped(after, u"}", 0));
    if (extra >= 0) {
        collector.skip(firstLine, name,
                       QStringLiteral("a stray '%1' on line %2 after the answers")
                           .arg(after.at(extra))
                           .arg(block.lineAt(close + 1 + extra)));
        return;
    }
    // A missing-word question: the gap takes the answers' place, and no spaces of its own.
    if (!after.trimmed().isEmpty())
        questionRaw += QStringLiteral("_____") + after;

    QString questionText = questionRaw.trimmed();
    const QString format = takeFormatMarker(questionText, QStringLiteral("moodle"));

    ImportedQuestion q;
    q.title = title;
    readIdAndTags(block.comments, q);
    QStringView body = QStringView(raw).mid(open + 1, close - open - 1);
    const qsizetype general = findUnescaped(body, u"####", 0);
    if (general >= 0) {
        QString feedback = body.mid(general + 4).toString();
        const QString feedbackFormat = takeFormatMarker(feedback, format);
        q.notes = plainText(feedback, feedbackFormat);
        body = body.left(general);
    }

    const QStringView answerText = body.trimmed();
    if (answerText.isEmpty()) {
        collector.skip(firstLine, name, QStringLiteral("essay questions are not supported"));
        return;
    }
    if (answerText[0] == u'#') {
        collector.skip(firstLine, name, QStringLiteral("numerical questions are not supported"));
        return;
    }
    if (findUnescaped(answerText, u"~", 0) >= 0) {
        // As in Moodle: without an '=' answer the question takes several answers.
        q.multiple = findUnescaped(answerText, u"=", 0) < 0;
        q.options = multipleChoiceAnswers(body, format);
    } else if (findUnescaped(answerText, u"=", 0) >= 0 && answerText.contains(u"->")) {
        collector.skip(firstLine, name, QStringLiteral("matching questions are not supported"));
        return;
    } else {
        const qsizetype comment = findUnescaped(answerText, u"#", 0);
        const QStringView truth = (comment < 0 ? answerText : answerText.left(comment)).trimmed();
        if (truth != u"T" && truth != u"TRUE" && truth != u"F" && truth != u"FALSE") {
            collector.skip(firstLine, name, QStringLiteral("short answer questions are not supported"));
            return;
        }
        const bool isTrue = truth.startsWith(u'T');
        q.options = {ImportedOption{QStringLiteral("True"), isTrue ? 100.0 : 0.0, std::nullopt},
                     ImportedOption{QStringLiteral("False"), isTrue ? 0.0 : 100.0, std::nullopt}};
    }

    const QString unescaped = unescape(questionText);
    if (format == QLatin1String("markdown")) {
        const HtmlQuestionText parts = splitMarkdownQuestion(unescaped);
        q.text = parts.text;
        q.code = parts.code;
    } else if (format == QLatin1String("html")) {
        const HtmlQuestionText parts = splitHtmlQuestion(unescaped);
        q.text = parts.text;
        q.code = parts.code;
    } else {
        q.text = trimmedLines(unescaped);
    }
    collector.add(category, q, firstLine);
}

void importBlock(const Block &block, const QString &category, ImportCollector &collector)
{
    try {
        importBlockContent(block, category, collector);
    } catch (const KelvoError &e) {
        // HTML that cannot be read costs its question only; the title is taken as written.
        const QString raw = block.text.trimmed();
        const qsizetype end = raw.startsWith(QLatin1String("::")) ? findUnescaped(raw, u"::", 2) : -1;
        const QString name = end > 2 ? unescape(QStringView(raw).mid(2, end - 2)).simplified() : titleFromText(raw);
        collector.skip(block.lineNumbers.front(), name, e.message());
    }
}

}   // namespace

void importGift(const QString &text, ImportCollector &collector)
{
    QStringView source(text);
    if (source.startsWith(QChar(0xFEFF)))
        source = source.mid(1);

    QString category;
    Block block;
    auto flush = [&]() {
        if (!block.isEmpty())
            importBlock(block, category, collector);
        block = Block();
    };
    QStringList comments;   // since the last blank line
    int lineNumber = 0;
    qsizetype lineStart = 0;
    while (lineStart <= source.size()) {
        qsizetype lineEnd = lineStart;
        while (lineEnd < source.size() && source[lineEnd] != u'\n' && source[lineEnd] != u'\r')
            ++lineEnd;
        const QStringView line = source.mid(lineStart, lineEnd - lineStart);
        ++lineNumber;
        // CR LF, a lone CR and a lone LF each end a line.
        lineStart =
            lineEnd + (lineEnd + 1 < source.size() && source[lineEnd] == u'\r' && source[lineEnd + 1] == u'\n' ? 2 : 1);

        const QStringView trimmed = line.trimmed();
        if (trimmed.startsWith(u"//")) {
            (block.isEmpty() ? comments : block.comments) << trimmed.toString();
            continue;
        }
        if (trimmed.isEmpty()) {
            flush();   // a blank line ends a question, whatever it left open
            comments.clear();
            continue;
        }
        if (trimmed.startsWith(u"$CATEGORY:")) {
            flush();
            comments.clear();
            category = categoryToTestName(categoryEscapes(trimmed.mid(10).toString()));
            continue;
        }
        if (block.isEmpty())
            block.comments = comments;
        comments.clear();
        block.append(line.toString(), lineNumber);
    }
    flush();
}
