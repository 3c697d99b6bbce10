/*
 * Chooses how a value is written after "key: " in a YAML source, and proves each choice by parsing
 * it back. yamlValue tries null, then integers, then a literal block for multi-line text, then a
 * plain scalar for simple text. It falls back to yamlDoubleQuoted, which can express any text
 * through escapes. The block and plain forms are first screened cheaply by suitsLiteralBlock and
 * looksPlainSafe, and are kept only if readsBackAs finds that yaml-cpp returns exactly the
 * original text.
 */
#include "YamlText.h"

#include <QRegularExpression>
#include <QStringList>

#include <yaml-cpp/yaml.h>

namespace {

// Parses "v: <form>" and tells whether the scalar is the text, byte for byte.
bool readsBackAs(const QString &form, const QString &text)
{
    try {
        // Placing the form as the value of key "v" gives it the context it will have in the real
        // source. Any parse error counts as not reading back.
        const YAML::Node doc = YAML::Load((QStringLiteral("v: ") + form + QLatin1Char('\n')).toStdString());
        const YAML::Node v = doc["v"];
        // A form that parses as a sequence or a map, such as "[a]", is rejected even though it
        // parsed.
        if (!v.IsScalar())
            return false;
        return QString::fromStdString(v.Scalar()) == text;
    } catch (const YAML::Exception &) {
        return false;
    }
}

// A literal block has no escapes, so every character must be able to appear as it is.
bool suitsLiteralBlock(const QString &text)
{
    // Editors strip white space at line ends without a word: keep it visible in quotes.
    for (const QString &line : text.split(u'\n'))
        if (line.endsWith(u' ') || line.endsWith(u'\t'))
            return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\t')
            continue;
        // Control characters, DEL, and characters some readers take as line breaks or marks.
        if (u < 0x20 || u == 0x7f || (u >= 0x80 && u <= 0x9f) || u == 0x2028 || u == 0x2029 || u == 0xfeff)
            return false;
    }
    return true;
}

// The chomping indicator follows the count of trailing newlines: none gives "|-", one gives "|",
// more give "|+" plus extra empty lines. For "a\nb\n\n", trailing is 2, the lines are ["a","b"]
// plus one empty line, the header is "|+", and it reads back with both newlines.
QString literalBlock(const QString &text, int indent)
{
    int trailing = 0;
    while (trailing < text.size() && text.at(text.size() - 1 - trailing) == u'\n')
        ++trailing;
    QString header = QStringLiteral("|");
    QStringList lines = text.left(text.size() - trailing).split(QLatin1Char('\n'));
    const QString firstContent = [&lines]() {
        for (const QString &l : lines)
            if (!l.isEmpty())
                return l;
        return QString();
    }();
    // A leading space on the first content line would be taken as indentation. The indicator fixes
    // the content indentation at two spaces past the key.
    if (firstContent.startsWith(u' '))
        header += QStringLiteral("2");
    if (trailing == 0)
        header += u'-';
    else if (trailing > 1)
        header += u'+';
    for (int i = 1; i < trailing; ++i)
        lines << QString();

    const QString pad(indent + 2, u' ');
    QString out = header;
    for (const QString &line : lines)
        out += QLatin1Char('\n') + (line.isEmpty() ? QString() : pad + line);
    return out;
}

bool looksPlainSafe(const QString &text)
{
    // The first character must be a letter, digit, "_", "(" or non-ASCII, so no plain scalar opens
    // with a YAML indicator such as "-", "[", "&", "*" or "!". No later character may be a control
    // character.
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_(\\x{80}-\\x{ffff}][^\\x{0}-\\x{1f}\\x{7f}]*$"));
    if (text.isEmpty() || text != text.trimmed() || !safe.match(text).hasMatch())
        return false;
    // ": " would start a mapping and " #" a comment inside a plain scalar, and a final ":" would
    // make the text a key.
    if (text.contains(QLatin1String(": ")) || text.contains(QLatin1String(" #")) || text.endsWith(u':'))
        return false;
    // Words and numbers that some YAML reader (1.1 or 1.2) takes for something other than
    // text: "027" is an octal number to one of them, "y" a boolean to another.
    static const QRegularExpression special(
        QStringLiteral("^(?:null|Null|NULL|true|True|TRUE|false|False|FALSE|yes|Yes|YES|no|No|NO|on|On|ON|off|Off|OFF"
                       "|y|Y|n|N|[-+]?\\.?[0-9][0-9_.:eE+-]*|0[xXoObB][0-9a-fA-F_]+"
                       "|[-+]?\\.(?:inf|Inf|INF)|\\.(?:nan|NaN|NAN))$"));
    return !special.match(text).hasMatch();
}

}   // namespace

// Each UTF-16 unit is handled on its own. Surrogate halves are outside the escaped ranges, so
// characters beyond the BMP are copied unchanged.
QString yamlDoubleQuoted(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'"':
            out += QLatin1String("\\\"");
            break;
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        case 0:
            out += QLatin1String("\\0");
            break;
        default:
            if (u < 0x20 || u == 0x7f || (u >= 0x80 && u <= 0x9f) || u == 0x2028 || u == 0x2029 || u == 0xfeff)
                out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

QString yamlValue(const QVariant &value, int indent)
{
    if (value.isNull())
        return QStringLiteral("~");
    // Only Int and LongLong are written as bare numbers. Every other type, doubles included, goes
    // through toString and may end up quoted.
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
        return QString::number(value.toLongLong());
    const QString text = value.toString();
    if (text.contains(u'\n') && suitsLiteralBlock(text)) {
        const QString block = literalBlock(text, indent);
        // The check parses the block at indent 0 with the same relative indentation.
        if (readsBackAs(literalBlock(text, 0), text))
            return block;
    }
    // Both checks are needed. The read-back proves only yaml-cpp's reading, and the pattern screen
    // rejects text that other YAML readers would take as a number or a boolean.
    if (looksPlainSafe(text) && readsBackAs(text, text))
        return text;
    return yamlDoubleQuoted(text);
}
