/*
 * Models, offline, how the PHP question importer turns a GIFT or XML question file into stored
 * questions, so tests can compare exported files against it. XML goes through parseXml, which
 * builds a Node tree whose text fields hold only the character-data pieces keepPiece accepts;
 * moodleReadXml then walks the quiz's question elements and carries the latest category path
 * forward to later questions. GIFT text is cut by moodleReadGift into blank-line-separated blocks,
 * each parsed by readGiftQuestion, which hides backslash escapes with escapedcharPre before
 * splitting and restores them per piece with escapedcharPost. Cloze texts are rewritten by
 * moodleExtractCloze, which swaps each answer part for a numbered placeholder and then validates
 * the result.
 */
#include "MoodleReading.h"

#include <interchange/HtmlText.h>

#include <QHash>
#include <QRegularExpression>

#include <memory>

namespace {

// PHP's trim(): " \t\n\r\0\x0B".
QString phpTrim(const QString &text)
{
    // Only these six characters are trimmed, so other white space such as a no-break space
    // survives, unlike QString::trimmed().
    auto trimmed = [](QChar c) {
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\0' || c == u'\x0B';
    };
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && trimmed(text[from]))
        ++from;
    // The to > from guard lets a string of trim characters come out empty: for " \t", from reaches
    // 2, to stays 2, and mid(2, 0) is empty.
    while (to > from && trimmed(text[to - 1]))
        --to;
    return text.mid(from, to - from);
}

// ---- core\xml_parser -------------------------------------------------------------------

struct Node
{
    // Element name as written, namespace prefix included; the root node parseXml creates has an
    // empty name.
    QString name;
    // Attribute values with references already decoded; a repeated attribute name keeps the last
    // value, since insert replaces.
    QHash<QString, QString> attributes;
    // Owned children in document order, which child() and all() depend on.
    std::vector<std::unique_ptr<Node>> children;
    // Text of child elements is never added here, only this element's own accepted pieces.
    QString text;   // the kept pieces, joined

    // index is decremented only on a name match because of the short-circuit, so index 1 skips the
    // first matching child and returns the second; null when there are fewer matches.
    const Node *child(const QString &childName, int index = 0) const
    {
        for (const auto &c : children)
            if (c->name == childName && index-- == 0)
                return c.get();
        return nullptr;
    }
    // Direct children only; grandchildren with the same name are not collected.
    QList<const Node *> all(const QString &childName) const
    {
        QList<const Node *> out;
        for (const auto &c : children)
            if (c->name == childName)
                out << c.get();
        return out;
    }
};

// Decodes the name between '&' and ';': the five predefined entities, else a decimal (#65) or hex
// (#x41) character reference. Any other name, such as an unknown named entity, gives an empty
// string, which keepPiece then drops.
QString decodeXmlReference(const QString &name)
{
    if (name == QLatin1String("lt"))
        return QStringLiteral("<");
    if (name == QLatin1String("gt"))
        return QStringLiteral(">");
    if (name == QLatin1String("amp"))
        return QStringLiteral("&");
    if (name == QLatin1String("quot"))
        return QStringLiteral("\"");
    if (name == QLatin1String("apos"))
        return QStringLiteral("'");
    const bool hex = name.startsWith(QLatin1String("#x"));
    bool ok = false;
    const uint code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
    const char32_t c = code;
    // The '#' test rejects names like "a5", whose tail "5" would otherwise parse as a number.
    return ok && name.startsWith(u'#') ? QString::fromUcs4(&c, 1) : QString();
}

// characterdata(): a piece is kept when it is "0" or not white space alone.
void keepPiece(Node *node, const QString &piece)
{
    // Accepted pieces are appended untrimmed: "  \n" is dropped, " x " is kept with its spaces,
    // and "0" is kept by name because PHP's empty() counts it as empty.
    if (piece == QLatin1String("0") || (!piece.isEmpty() && !phpTrim(piece).isEmpty()))
        node->text += piece;
}

// A small XML reader for what the exports write: elements, attributes, character data
// split into the pieces the PHP parser hands over (a run of text between markup and
// references, each reference, each CDATA section).
std::unique_ptr<Node> parseXml(const QString &xml)
{
    // The nameless root collects top-level elements as its children.
    auto root = std::make_unique<Node>();
    // Stack of open elements; back() receives text and new children. A closing tag pops without
    // comparing names.
    std::vector<Node *> open{root.get()};
    qsizetype i = 0;
    const qsizetype n = xml.size();
    while (i < n) {
        if (xml.mid(i, 4) == QLatin1String("<!--")) {
            i = xml.indexOf(QLatin1String("-->"), i) + 3;
        } else if (xml.mid(i, 2) == QLatin1String("<?")) {
            i = xml.indexOf(QLatin1String("?>"), i) + 2;
        } else if (xml.mid(i, 9) == QLatin1String("<![CDATA[")) {
            // CDATA content is one piece, taken verbatim with no reference decoding.
            const qsizetype end = xml.indexOf(QLatin1String("]]>"), i + 9);
            keepPiece(open.back(), xml.mid(i + 9, end - i - 9));
            i = end + 3;
        } else if (xml.mid(i, 2) == QLatin1String("</")) {
            i = xml.indexOf(u'>', i) + 1;
            open.pop_back();
        } else if (xml[i] == u'<') {
            const qsizetype end = xml.indexOf(u'>', i);
            QString tag = xml.mid(i + 1, end - i - 1);
            // A self-closing tag such as <a/> becomes a child but is not pushed, so text after it
            // belongs to the parent.
            const bool empty = tag.endsWith(u'/');
            if (empty)
                tag.chop(1);
            auto node = std::make_unique<Node>();
            // Only double-quoted attribute values are recognised.
            static const QRegularExpression attribute(QStringLiteral(R"re(([\w:-]+)\s*=\s*"([^"]*)")re"));
            // The element name is the tag text up to the first white space.
            node->name = tag.section(QRegularExpression(QStringLiteral("\\s")), 0, 0);
            auto it = attribute.globalMatch(tag);
            while (it.hasNext()) {
                const auto m = it.next();
                QString value = m.captured(2);
                static const QRegularExpression reference(QStringLiteral("&(#?\\w+);"));
                // References in the value are decoded piece by piece: "a&lt;b" becomes "a" + "<" +
                // "b".
                QString decoded;
                qsizetype from = 0;
                auto refs = reference.globalMatch(value);
                while (refs.hasNext()) {
                    const auto r = refs.next();
                    decoded += value.mid(from, r.capturedStart() - from) + decodeXmlReference(r.captured(1));
                    from = r.capturedEnd();
                }
                node->attributes.insert(m.captured(1), decoded + value.mid(from));
            }
            Node *raw = node.get();
            open.back()->children.push_back(std::move(node));
            if (!empty)
                open.push_back(raw);
            i = end + 1;
        } else if (xml[i] == u'&') {
            const qsizetype end = xml.indexOf(u';', i);
            // A reference outside markup is its own piece, so "&#32;" decodes to a space that
            // keepPiece drops as white space alone.
            keepPiece(open.back(), decodeXmlReference(xml.mid(i + 1, end - i - 1)));
            i = end + 1;
        } else {
            // A text run stops at the next '<' or '&', so "x &amp; y" hands over three pieces: "x
            // ", "&" and " y".
            qsizetype end = i;
            while (end < n && xml[end] != u'<' && xml[end] != u'&')
                ++end;
            // The parser reports line ends as they are normalised to LF.
            QString run = xml.mid(i, end - i);
            keepPiece(open.back(), run.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n'));
            i = end;
        }
    }
    return root;
}

// getpath(..., $istext = true): the text, trimmed.
QString textOf(const Node *node, const QString &childName)
{
    // Follows the first child named childName, then its first <text>; a missing node at either
    // step yields a null string, not an error.
    const Node *c = node ? node->child(childName) : nullptr;
    const Node *t = c ? c->child(QStringLiteral("text")) : nullptr;
    return t ? phpTrim(t->text) : QString();
}

// ---- question/format.php --------------------------------------------------------------

QStringList splitCategoryPath(const QString &path)
{
    // Splits on a slash not adjacent to another, then turns each "//" back into "/" and strips
    // tags: "$course$/top/First//one" gives "$course$", "top", "First/one".
    QStringList names;
    static const QRegularExpression separator(QStringLiteral("(?<!/)/(?!/)"));
    for (const QString &raw : path.split(separator))
        names << moodleCleanText(QString(raw).replace(QLatin1String("//"), QLatin1String("/")));
    return names;
}

QString cleanQuestionName(const QString &name)
{
    // Tags are stripped and the result trimmed before the cut to 255 UTF-16 units.
    return moodleCleanText(name).left(255);
}

// ---- question/format/gift/format.php --------------------------------------------------

QString escapedcharPre(QString s)
{
    // A doubled backslash is parked first so that in the GIFT text \\= the '=' stays a real
    // separator instead of being read as an escaped '='; the park is undone at the end as one
    // backslash.
    s.replace(QLatin1String("\\\\"), QLatin1String("&&092;"));
    const char *const from[] = {"\\:", "\\#", "\\=", "\\{", "\\}", "\\~", "\\n"};
    const char *const to[] = {"&&058;", "&&035;", "&&061;", "&&123;", "&&125;", "&&126;", "&&010"};
    // from and to pair up by index; the count 7 must match both array lengths.
    for (int k = 0; k < 7; ++k)
        s.replace(QLatin1String(from[k]), QLatin1String(to[k]));
    return s.replace(QLatin1String("&&092;"), QLatin1String("\\"));
}

QString escapedcharPost(QString s)
{
    // Runs on each piece after splitting, so the hidden specials return as plain characters: "a
    // &&061; b" becomes "a = b".
    const char *const from[] = {"&&058;", "&&035;", "&&061;", "&&123;", "&&125;", "&&126;", "&&010"};
    const char *const to[] = {":", "#", "=", "{", "}", "~", "\n"};
    for (int k = 0; k < 7; ++k)
        s.replace(QLatin1String(from[k]), QLatin1String(to[k]));
    return s;
}

// parse_text_with_format(): a leading "[format]" names the format.
QString parseTextWithFormat(const QString &text, const QString &defaultFormat, QString *format)
{
    // A bracketed prefix counts only when it is one of the four names: "[html]<p>x</p>" gives
    // format html and text "<p>x</p>", while "[b] x" keeps its brackets and the default format.
    QString result = text;
    *format = defaultFormat;
    if (text.startsWith(u'[')) {
        const qsizetype end = text.indexOf(u']');
        const QString name = text.mid(1, end - 1);
        if (name == QLatin1String("moodle") || name == QLatin1String("html") || name == QLatin1String("plain")
            || name == QLatin1String("markdown")) {
            *format = name;
            result = text.mid(end + 1);
        }
    }
    return phpTrim(escapedcharPost(result));
}

// Parses one block of lines. A block of only comments or a $CATEGORY line is reported through
// isCategory, and category is written only for the latter.
MoodleQuestion readGiftQuestion(QStringList lines, bool &isCategory, QString &category)
{
    MoodleQuestion q;
    isCategory = false;
    QString comments;
    // Comment lines are saved for the id and tag search below and blanked to one space, so they
    // vanish when the block is trimmed.
    for (QString &line : lines) {
        const QString trimmed = phpTrim(line);
        if (trimmed.startsWith(QLatin1String("//"))) {
            comments += trimmed + u'\n';
            line = QStringLiteral(" ");
        }
    }
    QString text = phpTrim(lines.join(u'\n'));
    if (text.isEmpty()) {
        isCategory = true;   // no question: a block of comments
        return q;
    }
    text = escapedcharPre(text);
    if (text.startsWith(QLatin1String("$CATEGORY:"))) {
        isCategory = true;
        // Everything after the 10-character prefix, trimmed, and still carrying escapedcharPre's
        // placeholders.
        category = phpTrim(text.mid(10));
        return q;
    }
    bool named = false;
    // The leading "::" is dropped even when no closing "::" follows; named then stays false and
    // the name comes from the text.
    if (text.startsWith(QLatin1String("::"))) {
        text = text.mid(2);
        const qsizetype finish = text.indexOf(QLatin1String("::"));
        if (finish >= 0) {
            q.name = cleanQuestionName(escapedcharPost(text.left(finish)));
            text = phpTrim(text.mid(finish + 2));
            named = true;
        }
    }
    const qsizetype start = text.indexOf(u'{');
    const qsizetype finish = text.indexOf(u'}');
    // Only the first '{' and first '}' count: with neither the block is a description, with just
    // one it is an error.
    if (start < 0 || finish < 0) {
        q.qtype = start < 0 && finish < 0 ? QStringLiteral("description") : QStringLiteral("error");
        return q;
    }
    QString answerText = phpTrim(text.mid(start + 1, finish - start - 1));
    // An answer block at the end is removed, elsewhere it becomes a blank: "Paris is {=France
    // ~Spain} capital" leaves "Paris is _____ capital".
    QString questionText = text.endsWith(u'}')
        ? QString(text).replace(start, finish - start + 1, QString())
        : QString(text).replace(start, finish - start + 1, QStringLiteral("_____"));
    // General feedback after the last "####" is dropped.
    const qsizetype general = answerText.lastIndexOf(QLatin1String("####"));
    if (general >= 0)
        answerText = phpTrim(answerText.left(general));
    q.text = parseTextWithFormat(questionText, QStringLiteral("moodle"), &q.format);
    if (!named)
        q.name = cleanQuestionName(q.text.left(80));
    // Only blocks with a '~' and no leading '#' are read as multiple choice; {T}, {=a} or an empty
    // block become "other" with no answers.
    if (answerText.isEmpty() || answerText[0] == u'#' || !answerText.contains(u'~')) {
        q.qtype = QStringLiteral("other");
        return q;
    }
    q.qtype = QStringLiteral("multichoice");
    q.single = answerText.contains(u'=');
    // Prefixing each '=' with '~' makes every answer start a piece: "=a ~b" becomes "~=a ~b",
    // splitting to "", "=a " and "b", and the empty first piece is removed.
    QStringList answers = answerText.replace(u'=', QLatin1String("~=")).split(u'~');
    answers[0] = phpTrim(answers[0]);
    if (answers[0].isEmpty())
        answers.removeFirst();
    // A %weight% prefix: "%33.33333%a" yields fraction 0.3333333 and answer "a".
    static const QRegularExpression weight(QStringLiteral(R"(^%\-*([0-9]{1,2})\.?([0-9]*)%)"));
    for (QString answer : answers) {
        answer = phpTrim(answer);
        double fraction = 0;
        if (answer.startsWith(u'=')) {
            fraction = 1;
            answer = answer.mid(1);
        } else if (weight.match(answer).hasMatch()) {
            // answerweightparser()
            answer = answer.mid(1);
            const qsizetype end = answer.indexOf(u'%');
            fraction = answer.left(end).toDouble() / 100;
            answer = answer.mid(end + 1);
        }
        // commentparser(): the feedback after the first "#".
        const QString bits = answer.section(u'#', 0, 0);
        QString format;
        q.answers.push_back(MoodleAnswer{parseTextWithFormat(phpTrim(bits), q.format, &format), fraction});
    }
    // extract_idnumber_and_tags_from_comment()
    static const QRegularExpression id(QStringLiteral(R"(\[id:((?:\\]|[^]\x00-\x1f\x7f])+)])"));
    static const QRegularExpression tag(QStringLiteral(R"(\[tag:((?:\\]|[^]<>\x00-\x1f\x7f]|)+)])"));
    const auto idMatch = id.match(comments);
    if (idMatch.hasMatch())
        q.idNumber = phpTrim(idMatch.captured(1)).replace(QLatin1String("\\\\]"), QLatin1String("]"));
    auto tags = tag.globalMatch(comments);
    while (tags.hasNext())
        q.tags << phpTrim(tags.next().captured(1)).replace(QLatin1String("\\]"), QLatin1String("]"));
    return q;
}

}   // namespace

QString moodleCleanText(const QString &text)
{
    // strip_tags(): "<" followed by anything but white space opens a tag that runs to the
    // next ">" (or the end).
    QString out;
    // "a<b>c" gives "ac"; "a < b" is kept because white space follows '<'; "x<y" with no later '>'
    // cuts the output to "x".
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool space = i + 1 < text.size()
            && (text[i + 1] == u' ' || text[i + 1] == u'\t' || text[i + 1] == u'\n' || text[i + 1] == u'\r'
                || text[i + 1] == u'\v' || text[i + 1] == u'\f');
        if (c == u'<' && !space) {
            const qsizetype end = text.indexOf(u'>', i);
            if (end < 0)
                break;
            i = end;
            continue;
        }
        out += c;
    }
    return phpTrim(out);
}

// Repeatedly matches the first remaining {n:TYPE:alternatives} part, turns it into a subquestion,
// and replaces it with {#position} counting from 1, until none is left; errors then receives the
// validation codes.
MoodleQuestion moodleExtractCloze(const QString &text)
{
    // The regular expressions as questiontype.php defines them.
    const QString fractionRegex = QStringLiteral(R"(=|%(-?[0-9]+(?:[.,][0-9]*)?)%)");
    const QString answerRegex = QStringLiteral(R"(.+?(?<!\\|&|&amp;)(?=[~#}]|$))");
    const QString feedbackRegex = QStringLiteral(R"(.*?(?<!\\)(?=[~}]|$))");
    const QString alternativeRegex = QStringLiteral("(%1)?(%2)(#(%3))?").arg(fractionRegex, answerRegex, feedbackRegex);
    const QString typeRegex =
        QStringLiteral("(NUMERICAL|NM)|(MULTICHOICE|MC)|(MULTICHOICE_V|MCV)|(MULTICHOICE_H|MCH)|"
                       "(SHORTANSWER|SA|MW)|(SHORTANSWER_C|SAC|MWC)|"
                       "(MULTICHOICE_S|MCS)|(MULTICHOICE_VS|MCVS)|(MULTICHOICE_HS|MCHS)|"
                       "(MULTIRESPONSE|MR)|(MULTIRESPONSE_H|MRH)|(MULTIRESPONSE_S|MRS)|(MULTIRESPONSE_HS|MRHS)");
    // Group 1 is the weight digits, group 2 the whole type, groups 3 to 15 each one type
    // alternative in the order of typeRegex, and group 16 the alternatives block.
    const QRegularExpression answerPart(
        QStringLiteral(R"(\{([0-9]*):(%1):(%2(~%2)*)\})").arg(typeRegex, alternativeRegex),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression alternative(QStringLiteral("~?") + alternativeRegex,
                                         QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression numerical(
        QStringLiteral(
            R"(^(-?(([0-9]+[.,]?[0-9]*|[.,][0-9]+)([eE][-+]?[0-9]+)?))(:(-?(([0-9]+[.,]?[0-9]*|[.,][0-9]+)([eE][-+]?[0-9]+)?)))?$)"),
        QRegularExpression::DotMatchesEverythingOption);

    MoodleQuestion q;
    q.qtype = QStringLiteral("multianswer");
    q.text = text;
    for (int position = 1;; ++position) {
        const QRegularExpressionMatch regs = answerPart.match(q.text);
        if (!regs.hasMatch())
            break;
        MoodleSubquestion wrapped;
        // Group 3 is NUMERICAL/NM, groups 7 and 8 the short-answer forms; every other type is
        // multiple choice, single unless a MULTIRESPONSE form (12-15) matched, shuffled for the _S
        // forms (9, 10, 11, 14, 15).
        if (!regs.captured(3).isEmpty()) {
            wrapped.qtype = QStringLiteral("numerical");
        } else if (!regs.captured(7).isEmpty() || !regs.captured(8).isEmpty()) {
            wrapped.qtype = QStringLiteral("shortanswer");
        } else {
            wrapped.qtype = QStringLiteral("multichoice");
            wrapped.single = regs.captured(12).isEmpty() && regs.captured(13).isEmpty() && regs.captured(14).isEmpty()
                && regs.captured(15).isEmpty();
            wrapped.shuffle = !regs.captured(9).isEmpty() || !regs.captured(10).isEmpty()
                || !regs.captured(11).isEmpty() || !regs.captured(14).isEmpty() || !regs.captured(15).isEmpty();
        }
        bool specificFraction = false;
        QString remaining = regs.captured(16);
        for (;;) {
            // In an alternative, group 1 is the whole grade mark, group 2 the percentage number,
            // group 3 the answer, group 5 the feedback.
            const QRegularExpressionMatch alt = alternative.match(remaining);
            if (!alt.hasMatch())
                break;
            MoodleAnswer answer;
            const QString percentile = alt.captured(2);
            // '=' is full grade; a non-zero %n% gives n/100 with a comma read as decimal point, so
            // %33,5% gives 0.335; %0% or no mark leaves 0.
            if (alt.captured(1) == QLatin1String("=")) {
                answer.fraction = 1;
            } else if (!percentile.isEmpty() && percentile != QLatin1String("0")) {
                answer.fraction = 0.01 * QString(percentile).replace(u',', u'.').toDouble();
                specificFraction = true;
            }
            const QRegularExpressionMatch number = numerical.match(alt.captured(3));
            // "3.14:0.01" gives answer "3.14" with tolerance "0.01"; without a colon the tolerance
            // is "0".
            if (wrapped.qtype == QLatin1String("numerical") && number.hasMatch()) {
                answer.text = number.captured(1);
                wrapped.tolerances << (number.captured(6).isEmpty() ? QStringLiteral("0") : number.captured(6));
            } else {
                answer.text = htmlEntityDecode(alt.captured(3))
                                  .replace(QLatin1String("\\}"), QLatin1String("}"))
                                  .replace(QLatin1String("\\#"), QLatin1String("#"));
            }
            wrapped.answers.push_back(answer);
            // explode($altregs[0], $remainingalts, 2)
            remaining = remaining.mid(remaining.indexOf(alt.captured(0)) + alt.capturedLength(0));
        }
        // Multiple responses: the positive fractions are scaled to add up to 1.
        if (wrapped.qtype == QLatin1String("multichoice") && !wrapped.single) {
            double total = 0;
            for (const MoodleAnswer &a : wrapped.answers)
                total += a.fraction > 0 ? a.fraction : 0;
            if (total > 0)
                for (MoodleAnswer &a : wrapped.answers)
                    a.fraction = a.fraction > 0 ? a.fraction / total : specificFraction ? a.fraction : -1.0 / total;
        }
        q.subquestions.push_back(wrapped);
        // implode("{#$positionkey}", explode($answerregs[0], $text, 2))
        const qsizetype at = q.text.indexOf(regs.captured(0));
        q.text.replace(at, regs.capturedLength(0), QStringLiteral("{#%1}").arg(position));
    }
    // qtype_multianswer_validate_question()
    if (q.subquestions.empty())
        q.errors << QStringLiteral("questionsmissing");
    // Only answers with non-blank text count; multiple choice needs two, other types one, and some
    // answer must reach full grade (any positive one for multi-response). A failing part appends
    // its code, so codes can repeat.
    for (const MoodleSubquestion &sub : q.subquestions) {
        int count = 0;
        bool maxGrade = false;
        for (const MoodleAnswer &a : sub.answers) {
            if (phpTrim(a.text).isEmpty())
                continue;
            ++count;
            maxGrade = maxGrade || a.fraction == 1
                || (sub.qtype == QLatin1String("multichoice") && !sub.single && a.fraction > 0);
        }
        if ((sub.qtype == QLatin1String("multichoice") && count < 2) || count == 0)
            q.errors << QStringLiteral("notenoughanswers");
        if (!maxGrade)
            q.errors << QStringLiteral("fractionsnomax");
    }
    return q;
}

QStringList moodleXmlTexts(const QByteArray &xml)
{
    // The whole file is trimmed before parsing.
    const std::unique_ptr<Node> root = parseXml(phpTrim(QString::fromUtf8(xml)));
    QStringList out;
    std::vector<const Node *> stack{root.get()};
    while (!stack.empty()) {
        const Node *node = stack.back();
        stack.pop_back();
        if (node->name == QLatin1String("text"))
            out << node->text;
        // Children are pushed in reverse so they pop in document order, giving a pre-order walk
        // that lists texts as they appear in the file, nested ones included.
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
            stack.push_back(it->get());
    }
    return out;
}

std::vector<MoodleQuestion> moodleReadXml(const QByteArray &xml)
{
    const std::unique_ptr<Node> root = parseXml(phpTrim(QString::fromUtf8(xml)));
    std::vector<MoodleQuestion> questions;
    // Only the first quiz element is read.
    const Node *quiz = root->child(QStringLiteral("quiz"));
    if (!quiz)
        return questions;
    QStringList category;
    // The path of the latest category question applies to every later question until the next one.
    for (const Node *question : quiz->all(QStringLiteral("question"))) {
        const QString type = question->attributes.value(QStringLiteral("type"));
        if (type == QLatin1String("category")) {
            category = splitCategoryPath(textOf(question, QStringLiteral("category")));
            continue;
        }
        MoodleQuestion q;
        if (type == QLatin1String("cloze")) {
            q = moodleExtractCloze(textOf(question, QStringLiteral("questiontext")));
        } else {
            q.qtype = type;
            q.text = textOf(question, QStringLiteral("questiontext"));
            const Node *single = question->child(QStringLiteral("single"));
            const Node *shuffle = question->child(QStringLiteral("shuffleanswers"));
            // trans_single(): "false" or anything empty is 0.
            auto transSingle = [](const QString &v) {
                return !(phpTrim(v) == QLatin1String("false") || phpTrim(v).isEmpty()
                         || phpTrim(v) == QLatin1String("0"));
            };
            // A missing <single> counts as true and a missing <shuffleanswers> as false; "0",
            // "false" or empty text give false.
            q.single = transSingle(single ? single->text : QStringLiteral("true"));
            q.shuffle = transSingle(shuffle ? shuffle->text : QStringLiteral("false"));
            // Fractions are stored as percentages in the attribute: "33.33333" becomes 0.3333333,
            // and a missing attribute converts to 0.
            for (const Node *answer : question->all(QStringLiteral("answer"))) {
                const Node *t = answer->child(QStringLiteral("text"));
                q.answers.push_back(
                    MoodleAnswer{t ? phpTrim(t->text) : QString(),
                                 answer->attributes.value(QStringLiteral("fraction")).toDouble() / 100});
            }
        }
        q.name = cleanQuestionName(textOf(question, QStringLiteral("name")));
        q.format = question->child(QStringLiteral("questiontext"))
            ? question->child(QStringLiteral("questiontext"))->attributes.value(QStringLiteral("format"))
            : QString();
        q.category = category;
        const Node *id = question->child(QStringLiteral("idnumber"));
        // Kept untrimmed, unlike names and tags.
        q.idNumber = id ? id->text : QString();
        if (const Node *tags = question->child(QStringLiteral("tags")))
            for (const Node *tag : tags->all(QStringLiteral("tag")))
                q.tags << (tag->child(QStringLiteral("text")) ? phpTrim(tag->child(QStringLiteral("text"))->text)
                                                              : QString());
        questions.push_back(q);
    }
    return questions;
}

std::vector<MoodleQuestion> moodleReadGift(const QString &text)
{
    // qformat_default::readquestions(): blank lines (empty() after trim(), "0" too) end a question.
    std::vector<MoodleQuestion> questions;
    QStringList current;
    QString category;
    QStringList categoryNames;
    // A category block replaces the path for all later questions; a comment-only block leaves
    // category null, so the current path stays.
    auto flush = [&]() {
        if (current.isEmpty())
            return;
        bool isCategory = false;
        MoodleQuestion q = readGiftQuestion(current, isCategory, category);
        current.clear();
        if (isCategory) {
            if (!category.isNull())
                categoryNames = splitCategoryPath(category);
            category = QString();
            return;
        }
        q.category = categoryNames;
        questions.push_back(q);
    };
    for (const QString &raw : text.split(u'\n')) {
        // Lines are trimmed before collection, so indentation never reaches readGiftQuestion.
        const QString line = phpTrim(raw);
        if (line.isEmpty() || line == QLatin1String("0"))
            flush();
        else
            current << line;
    }
    flush();
    return questions;
}
