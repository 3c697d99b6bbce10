/*
 * Turns the bytes of a Moodle XML quiz into imported questions in an ImportCollector, or throws
 * KelvoError with FILE:LINE:COLUMN when the file is not well-formed XML or has no <quiz> top
 * element. importMoodleXml checks the UTF-8 first, then reads each element directly under <quiz>
 * into a small Element tree with readElement and passes it on. A category question sets the test
 * name for the questions that follow it. importQuestionContent reads `multichoice` and `truefalse`
 * answers with their fractions, and reads embedded-answers texts through clozeParts and readCloze,
 * which repeat Moodle's own regular expressions. A KelvoError raised inside one question becomes a
 * skip message for that question alone.
 */
#include "MoodleXmlImporter.h"

#include "HtmlText.h"
#include "MarkdownText.h"

#include <core/KelvoError.h>

#include <source/Utf8Fault.h>

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <optional>
#include <vector>

namespace {

// Just enough of a tree to look a question's parts up by name.
struct Element
{
    QString name;
    QXmlStreamAttributes attributes;
    QString text;
    std::vector<Element> children;
    // Line of the start tag; skip messages point at it.
    int line = 0;

    // The first child with that name, so a repeated child after it is never seen.
    const Element *child(const QString &childName) const
    {
        for (const Element &c : children)
            if (c.name == childName)
                return &c;
        return nullptr;
    }
    // The content of <childName><text>...</text></childName>, or of <childName> itself.
    QString childText(const QString &childName) const
    {
        const Element *c = child(childName);
        if (!c)
            return QString();
        const Element *t = c->child(QStringLiteral("text"));
        return t ? t->text : c->text;
    }
    QString childFormat(const QString &childName) const
    {
        const Element *c = child(childName);
        // Empty when the child or its format attribute is missing; callers then take the text as
        // HTML.
        return c ? c->attributes.value(QStringLiteral("format")).toString() : QString();
    }
};

// Deeper than any quiz nests (quiz, question, answer, text): a file that goes further is
// refused before its tree can grow without bound.
constexpr int kMaxDepth = 64;

// Reads the element the reader stands on, with everything inside it, without recursion.
// Throws KelvoError at the line where the nesting passes kMaxDepth.
Element readElement(QXmlStreamReader &reader, const QString &fileName, int depth)
{
    // The caller passes `depth` as the depth of this element. Each element started inside it sits
    // at depth + open.size(). For a <question> at depth 1, its <answer> is at 2 and the answer's
    // <text> at 3.
    Element root;
    root.name = reader.name().toString();
    root.attributes = reader.attributes();
    root.line = int(reader.lineNumber());
    std::vector<Element *> open{&root};
    // The loop ends when the root's own end tag pops the last pointer, so the reader stays on that
    // end tag. On an XML error atEnd() becomes true and the caller checks hasError().
    while (!open.empty() && !reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (depth + int(open.size()) >= kMaxDepth)
                throw KelvoError(
                    QStringLiteral("%1:%2:%3: elements nested deeper than %4 levels; not a Moodle XML quiz")
                        .arg(fileName)
                        .arg(reader.lineNumber())
                        .arg(reader.columnNumber())
                        .arg(kMaxDepth));
            Element child;
            child.name = reader.name().toString();
            child.attributes = reader.attributes();
            child.line = int(reader.lineNumber());
            // Only the innermost open element gains children, and an ancestor's vector changes
            // only after all its deeper elements are closed. So the pointers in `open` stay valid
            // even when a push reallocates.
            open.back()->children.push_back(std::move(child));
            open.push_back(&open.back()->children.back());
        } else if (token == QXmlStreamReader::Characters) {
            // Character tokens are appended, so text split by entities or CDATA comes out whole,
            // and whitespace between child elements counts as text too.
            open.back()->text += reader.text();
        } else if (token == QXmlStreamReader::EndElement) {
            open.pop_back();
        }
    }
    return root;
}

// Readable kind names for the skip message; any other type is shown as it is written.
QString kindName(const QString &type)
{
    if (type == QLatin1String("shortanswer"))
        return QStringLiteral("short answer");
    if (type == QLatin1String("multianswer"))
        return QStringLiteral("embedded answers (Cloze)");
    if (type == QLatin1String("ddwtos") || type == QLatin1String("gapselect"))
        return QStringLiteral("drag and drop or gap select");
    return type;
}

// Moodle's own format is HTML in which a line break of the text is one on the page too.
QString autoFormatHtml(const QString &text)
{
    // Line ends are made "\n" before each one becomes "<br>". For example "a\r\nb\rc" becomes
    // "a<br>b<br>c", and no "\r" is left behind.
    QString html = text.trimmed();
    html.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    return html.replace(u'\n', QLatin1String("<br>"));
}

HtmlQuestionText questionParts(const QString &text, const QString &format)
{
    // Markdown and HTML are split into text and code blocks. Plain text is taken whole, with no
    // code.
    if (format == QLatin1String("markdown"))
        return splitMarkdownQuestion(text);
    if (format == QLatin1String("plain_text")) {
        HtmlQuestionText parts;
        parts.text = text.trimmed();
        return parts;
    }
    if (format == QLatin1String("moodle_auto_format"))
        return splitHtmlQuestion(autoFormatHtml(text));
    return splitHtmlQuestion(text);
}

QString plainText(const QString &text, const QString &format)
{
    // Markdown is kept as trimmed source here, not converted.
    if (format == QLatin1String("markdown") || format == QLatin1String("plain_text"))
        return text.trimmed();
    if (format == QLatin1String("moodle_auto_format"))
        return htmlToPlainText(autoFormatHtml(text));
    return htmlToPlainText(text);
}

void readIdAndTags(const Element &q, ImportedQuestion &imported)
{
    // Tags without text are dropped, and a tag that repeats is kept once, in the order it first
    // appears.
    imported.idNumber = q.childText(QStringLiteral("idnumber")).trimmed();
    if (const Element *tags = q.child(QStringLiteral("tags"))) {
        for (const Element &tag : tags->children) {
            if (tag.name != QLatin1String("tag"))
                continue;
            const Element *t = tag.child(QStringLiteral("text"));
            const QString value = (t ? t->text : tag.text).trimmed();
            if (!value.isEmpty() && !imported.tags.contains(value))
                imported.tags << value;
        }
    }
}

// An embedded-answers (Cloze) text read as Moodle's qtype_multianswer_extract_question()
// reads it, with its regular expressions: a part is "{NORM:TYPE:ALTERNATIVES}", an
// alternative "[=|%n%]ANSWER[#FEEDBACK]", separated by "~". An answer ends before a "~",
// "#" or "}" that does not follow "\", "&" or "&amp;"; it is decoded with
// html_entity_decode() and its "\}" and "\#" become "}" and "#".
const QString kClozeFraction = QStringLiteral(R"(=|%(-?[0-9]+(?:[.,][0-9]*)?)%)");
// The answer is lazy and stops at the first "~", "#" or "}" not escaped by "\", "&" or "&amp;". In
// "a\}b}" it runs up to the final brace.
const QString kClozeAnswer = QStringLiteral(R"(.+?(?<!\\|&|&amp;)(?=[~#}]|$))");
const QString kClozeFeedback = QStringLiteral(R"(.*?(?<!\\)(?=[~}]|$))");
// Groups of an alternative: 1 is "=" or "%n%", 2 is the percent number with its sign, 3 is the
// answer, 4 is "#feedback" and 5 is the feedback.
const QString kClozeAlternative = QStringLiteral("(%1)?(%2)(#(%3))?").arg(kClozeFraction, kClozeAnswer, kClozeFeedback);
// Moodle's kinds in the order of its ANSWER_TYPE_DEF_REGEX; MULTIRESPONSE_V (MRV) is no
// kind of Moodle's, but earlier exports of this tool wrote it for check boxes.
const QString kClozeTypes =
    QStringLiteral("(NUMERICAL|NM)|(MULTICHOICE|MC)|(MULTICHOICE_V|MCV)|(MULTICHOICE_H|MCH)|"
                   "(SHORTANSWER|SA|MW)|(SHORTANSWER_C|SAC|MWC)|"
                   "(MULTICHOICE_S|MCS)|(MULTICHOICE_VS|MCVS)|(MULTICHOICE_HS|MCHS)|"
                   "(MULTIRESPONSE|MR)|(MULTIRESPONSE_H|MRH)|(MULTIRESPONSE_S|MRS)|(MULTIRESPONSE_HS|MRHS)|"
                   "(MULTIRESPONSE_V|MRV)");
// The whole part regex has these groups: 1 is the number before the type, 2 is the type as
// written, 3 to 16 are the fourteen kinds of kClozeTypes in order, and 17 is the alternatives.
constexpr int kClozeGroupNumerical = 3;
constexpr int kClozeGroupFirstChoice = 4;      // MULTICHOICE .. MULTICHOICE_H
constexpr int kClozeGroupShortAnswer = 7;      // SHORTANSWER, SHORTANSWER_C
constexpr int kClozeGroupFirstResponse = 12;   // MULTIRESPONSE ..
constexpr int kClozeGroupAlternatives = 17;

struct ClozeAlternative
{
    double grade = 0;   // percent
    QString answer;     // as Moodle stores it: decoded once, "\}" and "\#" undone
    QString raw;        // as written
};

struct ClozePart
{
    qsizetype start = 0;
    qsizetype end = 0;   // after the closing brace
    QString type;
    bool numerical = false;
    bool choice = false;     // radio buttons or a drop-down menu
    bool response = false;   // check boxes
    QString written;         // the alternatives as written
    std::vector<ClozeAlternative> alternatives;
};

std::vector<ClozePart> clozeParts(const QString &html)
{
    // A kind written "MCV" first tries "MC" of group 4. The ":" that must follow fails on "V", so
    // the match backtracks into group 5 and the part counts as a choice.
    static const QRegularExpression part(
        QStringLiteral(R"(\{([0-9]*):(%1):(%2(~%2)*)\})").arg(kClozeTypes, kClozeAlternative),
        QRegularExpression::DotMatchesEverythingOption);
    // Not anchored: each search may skip text it cannot read before the next alternative.
    static const QRegularExpression alternative(QStringLiteral("~?") + kClozeAlternative,
                                                QRegularExpression::DotMatchesEverythingOption);
    std::vector<ClozePart> parts;
    QRegularExpressionMatchIterator it = part.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        ClozePart p;
        p.start = match.capturedStart();
        p.end = match.capturedEnd();
        p.type = match.captured(2);
        p.numerical = !match.captured(kClozeGroupNumerical).isEmpty();
        // Groups 4 to 6 and 9 to 11 are the radio-button and menu kinds. Groups 7 and 8, short
        // answer, set neither flag.
        for (int g = kClozeGroupFirstChoice; g < kClozeGroupShortAnswer; ++g)
            p.choice = p.choice || !match.captured(g).isEmpty();
        for (int g = kClozeGroupShortAnswer + 2; g < kClozeGroupFirstResponse; ++g)
            p.choice = p.choice || !match.captured(g).isEmpty();
        for (int g = kClozeGroupFirstResponse; g < kClozeGroupAlternatives; ++g)
            p.response = p.response || !match.captured(g).isEmpty();
        // As Moodle walks the alternatives: match, then go on after the first occurrence of
        // the matched text.
        p.written = match.captured(kClozeGroupAlternatives);
        QString remaining = p.written;
        for (;;) {
            const QRegularExpressionMatch alt = alternative.match(remaining);
            if (!alt.hasMatch())
                break;
            ClozeAlternative a;
            const QString percent = alt.captured(2);
            // "=" is full marks. "%50%" gives 50 and "%-33,3%" gives -33.3. A missing fraction or
            // "%0%" leaves 0.
            if (alt.captured(1) == QLatin1String("="))
                a.grade = 100;
            else if (!percent.isEmpty() && percent != QLatin1String("0"))
                a.grade = QString(percent).replace(u',', u'.').toDouble();
            a.raw = alt.captured(3);
            // Entities are decoded before the escapes are undone. For example "a\}b&amp;c" becomes
            // "a}b&c".
            a.answer = htmlEntityDecode(a.raw)
                           .replace(QLatin1String("\\}"), QLatin1String("}"))
                           .replace(QLatin1String("\\#"), QLatin1String("#"));
            p.alternatives.push_back(a);
            const qsizetype at = remaining.indexOf(alt.captured(0));
            remaining = remaining.mid(at + alt.capturedLength(0));
        }
        parts.push_back(p);
    }
    return parts;
}

// Reads an embedded-answers question of the shape a Kelvo question with number boxes takes:
// the question's text, one multiple-choice or multiple-response part with the options,
// then numerical parts, each after the caption of the option whose number box it is, each
// expecting one whole number. Returns the reason when the text has another shape.
std::optional<QString> readCloze(const QString &html, ImportedQuestion &q)
{
    const std::vector<ClozePart> parts = clozeParts(html);
    if (parts.empty())
        return QStringLiteral("embedded answers (Cloze) without any part that Moodle reads");
    // Only the first part may be the choice part. Every later part must be numerical, and that is
    // checked below.
    const ClozePart &choice = parts.front();
    if (!choice.choice && !choice.response)
        return QStringLiteral("embedded answers (Cloze) whose first part is %1, not a multiple-choice part")
            .arg(choice.type);
    q.multiple = choice.response;
    for (const ClozeAlternative &alternative : choice.alternatives) {
        ImportedOption option;
        option.grade = alternative.grade;
        option.text = htmlToPlainText(alternative.answer);
        q.options.push_back(option);
    }
    QString before = html.left(choice.start);
    // Drops the opening paragraph tag that would stay unclosed once the part is cut off after it.
    if (before.endsWith(QLatin1String("<p>")))
        before.chop(3);
    const HtmlQuestionText questionText = splitHtmlQuestion(before);
    q.text = questionText.text;
    q.code = questionText.code;

    // NUMERICAL_ALTERNATIVE_REGEX: a number, then an optional ":tolerance".
    static const QRegularExpression numberAnswer(
        QStringLiteral(
            R"(^(-?(([0-9]+[.,]?[0-9]*|[.,][0-9]+)([eE][-+]?[0-9]+)?))(:(-?(([0-9]+[.,]?[0-9]*|[.,][0-9]+)([eE][-+]?[0-9]+)?)))?$)"),
        QRegularExpression::DotMatchesEverythingOption);
    // Each option owns at most one number box.
    std::vector<bool> boxed(q.options.size(), false);
    for (size_t k = 1; k < parts.size(); ++k) {
        const ClozePart &part = parts[k];
        if (!part.numerical)
            return QStringLiteral("embedded answers (Cloze) with a %1 part besides the multiple-choice one")
                .arg(part.type);
        // A part with two or more alternatives gets an empty match, so `ok` stays false and the
        // part is refused.
        const QRegularExpressionMatch number = part.alternatives.size() == 1
            ? numberAnswer.match(part.alternatives.front().raw)
            : QRegularExpressionMatch();
        bool ok = false;
        // toInt takes only whole numbers. "5" gives 5, while "5.0", "5,5" and "1e3" fail and the
        // part is refused.
        const int expected = number.hasMatch() ? number.captured(1).toInt(&ok) : 0;
        const QString tolerance = number.hasMatch() ? number.captured(6) : QString();
        // The grade must be full ("=" or "%100%", within rounding). A tolerance is allowed only
        // when it is absent or zero, so "5:0" passes and "5:1" is refused.
        if (!ok || part.alternatives.front().grade < 100 - 1e-4
            || !(tolerance.isEmpty() || QString(tolerance).replace(u',', u'.').toDouble() == 0))
            return QStringLiteral("embedded answers (Cloze) whose numerical part %1 expects something other than one "
                                  "whole number exactly ('%2')")
                .arg(k + 1)
                .arg(part.written);
        // The caption is the HTML between the previous part's closing brace and this part. For the
        // first number box, that previous part is the choice part.
        QString caption = html.mid(parts[k - 1].end, part.start - parts[k - 1].end);
        // Removes the paragraph break that starts each caption's own paragraph, and the one space
        // before the part.
        caption.remove(QRegularExpression(QStringLiteral(R"(^\s*</p>\s*<p>)")));
        if (caption.endsWith(u' '))
            caption.chop(1);
        const QString captionText = htmlToPlainText(caption);
        size_t owner = 0;
        // Takes the first option with that text that has no box yet. With two options both reading
        // "x", the first box goes to option 0 and the second to option 1.
        while (owner < q.options.size() && (boxed[owner] || q.options[owner].text != captionText))
            ++owner;
        if (owner == q.options.size())
            return QStringLiteral("embedded answers (Cloze) whose numerical part %1 follows '%2', which is no option "
                                  "of the multiple-choice part")
                .arg(k + 1)
                .arg(captionText);
        boxed[owner] = true;
        q.options[owner].expected = expected;
    }
    return std::nullopt;
}

void importQuestionContent(const Element &q, const QString &category, ImportCollector &collector)
{
    const QString type = q.attributes.value(QStringLiteral("type")).toString();
    // Moodle shows a name as text: tags that some exports leave in it are no part of it.
    const QString name = htmlToPlainText(q.childText(QStringLiteral("name")));
    // The name that skip messages show: the title, or else a title made from the question text.
    const QString shownName =
        name.isEmpty() ? titleFromText(htmlToPlainText(q.childText(QStringLiteral("questiontext")))) : name;
    if (type == QLatin1String("cloze") || type == QLatin1String("multianswer")) {
        ImportedQuestion imported;
        // The title stays empty when <name> is, unlike `shownName`.
        imported.title = name;
        readIdAndTags(q, imported);
        imported.notes =
            plainText(q.childText(QStringLiteral("generalfeedback")), q.childFormat(QStringLiteral("generalfeedback")));
        QString html = q.childText(QStringLiteral("questiontext"));
        // Only the auto format is converted. Any other format is read as HTML, since a Cloze text
        // is matched on its HTML.
        if (q.childFormat(QStringLiteral("questiontext")) == QLatin1String("moodle_auto_format"))
            html = autoFormatHtml(html);
        if (const std::optional<QString> reason = readCloze(html, imported)) {
            collector.skip(q.line, shownName, *reason);
            return;
        }
        collector.add(category, imported, q.line);
        return;
    }
    // Every other type, `shortanswer` and `ddwtos` among them, is refused with one message.
    if (type != QLatin1String("multichoice") && type != QLatin1String("truefalse")) {
        collector.skip(q.line, shownName, QStringLiteral("%1 questions are not supported").arg(kindName(type)));
        return;
    }

    ImportedQuestion imported;
    imported.title = name;
    readIdAndTags(q, imported);
    const HtmlQuestionText parts =
        questionParts(q.childText(QStringLiteral("questiontext")), q.childFormat(QStringLiteral("questiontext")));
    imported.text = parts.text;
    imported.code = parts.code;
    imported.notes =
        plainText(q.childText(QStringLiteral("generalfeedback")), q.childFormat(QStringLiteral("generalfeedback")));
    if (type == QLatin1String("multichoice")) {
        const QString single = q.childText(QStringLiteral("single")).trimmed().toLower();
        // Only "false" or "0", in any case, makes the question multiple-answer. Any other value,
        // or no <single> element, keeps it single-answer.
        imported.multiple = single == QLatin1String("false") || single == QLatin1String("0");
    }

    // Answers keep the order in which they appear in the file.
    for (const Element &child : q.children) {
        if (child.name != QLatin1String("answer"))
            continue;
        bool ok = false;
        const double fraction = child.attributes.value(QStringLiteral("fraction")).toDouble(&ok);
        if (!ok) {
            collector.skip(child.line, shownName,
                           QStringLiteral("an answer's fraction '%1' is not a number")
                               .arg(child.attributes.value(QStringLiteral("fraction")).toString()));
            // One answer with a bad fraction skips the whole question, at that answer's line, and
            // nothing of it is added.
            return;
        }
        const Element *textElement = child.child(QStringLiteral("text"));
        QString text = textElement ? textElement->text : QString();
        if (type == QLatin1String("truefalse")) {
            const QString t = text.trimmed().toLower();
            // Moodle's true and false answers are written "True" and "False" in any case. Other
            // text is kept, trimmed.
            text = t == QLatin1String("true") ? QStringLiteral("True")
                : t == QLatin1String("false") ? QStringLiteral("False")
                                              : text.trimmed();
        } else {
            text = plainText(text, child.attributes.value(QStringLiteral("format")).toString());
        }
        // No expected number, because these kinds have no number boxes.
        imported.options.push_back(ImportedOption{text, fraction, std::nullopt});
    }
    collector.add(category, imported, q.line);
}

void importQuestion(const Element &q, const QString &category, ImportCollector &collector)
{
    // A KelvoError from reading a question's HTML is caught here, so the loop in importMoodleXml
    // goes on with the next question.
    try {
        importQuestionContent(q, category, collector);
    } catch (const KelvoError &e) {
        // HTML that cannot be read costs its question only.
        collector.skip(q.line, q.childText(QStringLiteral("name")).simplified(), e.message());
    }
}

}   // namespace

void importMoodleXml(const QByteArray &xml, ImportCollector &collector, const QString &fileName)
{
    QXmlStreamReader reader(xml);
    // Throws with the reader's current line and column, so it must be called where the reader
    // stands on the fault.
    auto fail = [&](const QString &message) {
        throw KelvoError(QStringLiteral("%1:%2:%3: %4")
                             .arg(fileName)
                             .arg(reader.lineNumber())
                             .arg(reader.columnNumber())
                             .arg(message));
    };
    // The reader names the place of a bad byte poorly: find it first. A file that declares
    // another encoding is left to the reader.
    reader.readNext();
    // With no declared encoding the file is taken as UTF-8 and checked byte by byte, so that the
    // error names the exact line and column.
    if (reader.documentEncoding().isEmpty()
        || reader.documentEncoding().compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0) {
        const Utf8Fault fault = findUtf8Fault(xml);
        if (fault.found)
            throw KelvoError(QStringLiteral("%1:%2:%3: not UTF-8 text: %4")
                                 .arg(fileName)
                                 .arg(fault.line)
                                 .arg(fault.column)
                                 .arg(fault.description));
    }
    // The first readNext may already have reached the top element when there is no XML
    // declaration. In that case readNextStartElement must not skip past it.
    if (reader.tokenType() != QXmlStreamReader::StartElement && !reader.readNextStartElement()) {
        if (reader.hasError())
            fail(QStringLiteral("not well-formed XML: %1").arg(reader.errorString()));
        // Reached only without a parse error; `fail` always throws, so it never falls through.
        fail(QStringLiteral("no XML element found"));
    }
    if (reader.name() != QLatin1String("quiz"))
        fail(
            QStringLiteral("not a Moodle XML quiz: the top element is <%1>, not <quiz>").arg(reader.name().toString()));

    // One question at a time: a question is imported once its end tag is read.
    QString category;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // readElement consumes each child's own end tag, so an end tag seen at this level can only
        // be the quiz's.
        if (token == QXmlStreamReader::EndElement)
            break;   // </quiz>
        if (token != QXmlStreamReader::StartElement)
            continue;
        // Depth 1, since <quiz> is depth 0.
        const Element q = readElement(reader, fileName, 1);
        // The XML error is reported below, once the reader has given up.
        if (reader.hasError())
            break;
        if (q.name != QLatin1String("question"))
            continue;
        if (q.attributes.value(QStringLiteral("type")) == QLatin1String("category")) {
            // Applies to every question after it, until the next category question.
            category = categoryToTestName(q.childText(QStringLiteral("category")));
            continue;
        }
        importQuestion(q, category, collector);
    }
    // Reads past </quiz> so that malformed text after it is still reported. Questions already
    // passed to the collector remain there.
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        fail(QStringLiteral("not well-formed XML: %1").arg(reader.errorString()));
}
