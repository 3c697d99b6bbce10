#include "SourceLoader.h"

#include "YamlFeatureScan.h"

#include <core/KelvoError.h>

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <yaml-cpp/yaml.h>

namespace {

SourceMark markOf(const YAML::Node &node)
{
    const YAML::Mark m = node.Mark();
    if (m.is_null())
        return SourceMark{};
    return SourceMark{m.line + 1, m.column + 1};
}

QString scalarText(const YAML::Node &node)
{
    return QString::fromStdString(node.Scalar());
}

const QStringList kQuestionKeys = {QStringLiteral("id"), QStringLiteral("title"), QStringLiteral("type"),
                                   QStringLiteral("text"), QStringLiteral("code"), QStringLiteral("answers"),
                                   QStringLiteral("notes"), QStringLiteral("verify")};
const QStringList kTestKeys = {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("questions")};
const QStringList kRootKeys = {QStringLiteral("questions"), QStringLiteral("tests"), QStringLiteral("links")};

} // namespace

SourceLoader::Result SourceLoader::loadFile(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        throw KelvoError(QStringLiteral("%1: no such file").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw KelvoError(QStringLiteral("%1: cannot read: %2").arg(path, file.errorString()));
    return loadText(file.readAll(), path);
}

SourceLoader::Result SourceLoader::loadText(const QByteArray &yaml, const QString &fileName)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(yaml);
    if (decoder.hasError()) {
        const qsizetype bad = decoded.indexOf(QChar(QChar::ReplacementCharacter));
        const int line = bad < 0 ? 1 : int(decoded.left(bad).count(u'\n')) + 1;
        throw KelvoError(QStringLiteral("%1:%2: the file is not UTF-8 text").arg(fileName).arg(line));
    }

    YAML::Node root;
    try {
        root = YAML::Load(yaml.toStdString());
    } catch (const YAML::ParserException &e) {
        throw KelvoError(QStringLiteral("%1:%2:%3: not valid YAML: %4")
                             .arg(fileName).arg(e.mark.line + 1).arg(e.mark.column + 1)
                             .arg(QString::fromStdString(e.msg)));
    } catch (const YAML::Exception &e) {
        throw KelvoError(QStringLiteral("%1: not valid YAML: %2").arg(fileName, QString::fromStdString(e.what())));
    }

    SourceLoader loader(fileName);
    for (const YamlFeature &feature : findYamlFeatures(yaml.toStdString()))
        loader.error(SourceMark{feature.line, feature.column},
                     QStringLiteral("%1: anchors, aliases and tags are not read in a source; quote the text")
                         .arg(feature.what));
    loader.loadRoot(root);
    return loader.m_result;
}

void SourceLoader::error(const YAML::Node &node, const QString &message)
{
    error(markOf(node), message);
}

void SourceLoader::error(const SourceMark &mark, const QString &message)
{
    Finding f;
    f.severity = Finding::Error;
    f.message = message;
    f.mark = mark;
    m_result.errors.push_back(f);
}

bool SourceLoader::readInteger(const YAML::Node &node, const QString &what, qint64 &value)
{
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    if (node.IsScalar() && digits.match(scalarText(node)).hasMatch()) {
        bool ok = false;
        value = scalarText(node).toLongLong(&ok);
        if (ok)
            return true;
    }
    const QString shown = node.IsScalar() ? QStringLiteral("'%1'").arg(scalarText(node)) : QStringLiteral("a list or mapping");
    error(node, QStringLiteral("%1 must be an integer, not %2").arg(what, shown));
    return false;
}

QVariant SourceLoader::readText(const YAML::Node &node, const QString &what)
{
    if (node.IsNull())
        return QVariant();
    if (!node.IsScalar()) {
        error(node, QStringLiteral("%1 must be text, not a list or mapping").arg(what));
        return QVariant();
    }
    return QVariant(scalarText(node));
}

// Walks a mapping's pairs in order, refusing unknown and repeated keys.
template <typename Handler>
static void forEachKey(const YAML::Node &map, const QStringList &allowed, const QString &what,
                       const std::function<void(const SourceMark &, const QString &)> &fail, Handler handle)
{
    QSet<QString> seen;
    for (auto it = map.begin(); it != map.end(); ++it) {
        const YAML::Node key = it->first;
        const QString name = key.IsScalar() ? scalarText(key) : QString();
        if (!allowed.contains(name)) {
            fail(markOf(key), QStringLiteral("unknown key '%1' in %2 (expected %3)")
                                  .arg(name, what, allowed.join(QStringLiteral(", "))));
            continue;
        }
        if (seen.contains(name)) {
            fail(markOf(key), QStringLiteral("key '%1' given twice in %2").arg(name, what));
            continue;
        }
        seen.insert(name);
        handle(name, it->second);
    }
}

void SourceLoader::loadRoot(const YAML::Node &root)
{
    if (root.IsNull()) {
        error(SourceMark{1, 1}, QStringLiteral("the source is empty; expected a mapping with 'questions:' and 'tests:'"));
        return;
    }
    if (!root.IsMap()) {
        error(root, QStringLiteral("the source must be a mapping with 'questions:' and 'tests:'"));
        return;
    }
    const auto fail = [this](const SourceMark &m, const QString &msg) { error(m, msg); };
    YAML::Node questions, tests, links;
    forEachKey(root, kRootKeys, QStringLiteral("the source"), fail, [&](const QString &name, const YAML::Node &value) {
        if (name == QLatin1String("questions"))
            questions = value;
        else if (name == QLatin1String("tests"))
            tests = value;
        else
            links = value;
    });

    auto requireList = [this](const YAML::Node &node, const QString &key) {
        if (!node || node.IsNull())
            return false;
        if (!node.IsSequence()) {
            error(node, QStringLiteral("'%1' must be a list").arg(key));
            return false;
        }
        return true;
    };

    m_linksGiven = links && !links.IsNull();
    if (requireList(questions, QStringLiteral("questions")))
        for (const YAML::Node &q : questions)
            loadQuestion(q);
    if (requireList(tests, QStringLiteral("tests")))
        for (const YAML::Node &t : tests)
            loadTest(t, m_linksGiven);
    if (requireList(links, QStringLiteral("links")))
        loadLinks(links);

    assignIds();
    resolveItems();
}

void SourceLoader::loadQuestion(const YAML::Node &node)
{
    QuestionRow row;
    row.mark = markOf(node);
    if (!node.IsMap()) {
        error(node, QStringLiteral("a question must be a mapping with the keys %1").arg(kQuestionKeys.join(QStringLiteral(", "))));
        return;
    }
    bool hasType = false;
    const auto fail = [this](const SourceMark &m, const QString &msg) { error(m, msg); };
    forEachKey(node, kQuestionKeys, QStringLiteral("a question"), fail, [&](const QString &name, const YAML::Node &value) {
        if (name == QLatin1String("id")) {
            qint64 id = 0;
            if (!value.IsNull() && readInteger(value, QStringLiteral("a question id"), id))
                row.id = id;
        } else if (name == QLatin1String("type")) {
            hasType = true;
            qint64 type = 0;
            if (value.IsNull())
                row.qType = QVariant();
            else if (value.IsScalar() && scalarText(value) == QLatin1String("single"))
                row.qType = qint64(0);
            else if (value.IsScalar() && scalarText(value) == QLatin1String("multiple"))
                row.qType = qint64(1);
            else if (readInteger(value, QStringLiteral("type (single, multiple or a number)"), type))
                row.qType = type;
        } else if (name == QLatin1String("title")) {
            row.title = readText(value, name);
        } else if (name == QLatin1String("text")) {
            row.text = readText(value, name);
        } else if (name == QLatin1String("code")) {
            row.code = readText(value, name);
        } else if (name == QLatin1String("verify")) {
            // What the code must do, for `kelvo-bank verify`; the bank has no column for it.
        } else if (name == QLatin1String("answers")) {
            row.answers = readText(value, name);
        } else {
            row.notes = readText(value, name);
        }
    });
    if (!hasType)
        error(node, QStringLiteral("the question has no type (single or multiple)"));
    m_result.content.questions.push_back(row);
}

void SourceLoader::loadTest(const YAML::Node &node, bool linksGiven)
{
    TestRow row;
    row.mark = markOf(node);
    if (!node.IsMap()) {
        error(node, QStringLiteral("a test must be a mapping with the keys %1").arg(kTestKeys.join(QStringLiteral(", "))));
        return;
    }
    const int testIndex = int(m_result.content.tests.size());
    const auto fail = [this](const SourceMark &m, const QString &msg) { error(m, msg); };
    forEachKey(node, kTestKeys, QStringLiteral("a test"), fail, [&](const QString &name, const YAML::Node &value) {
        if (name == QLatin1String("id")) {
            qint64 id = 0;
            if (!value.IsNull() && readInteger(value, QStringLiteral("a test id"), id))
                row.id = id;
        } else if (name == QLatin1String("name")) {
            row.name = readText(value, name);
        } else {
            if (linksGiven) {
                error(value, QStringLiteral("a test has no 'questions:' list when the source gives 'links:'"));
                return;
            }
            if (value.IsNull())
                return;
            if (!value.IsSequence()) {
                error(value, QStringLiteral("'questions' of a test must be a list of question ids or questions"));
                return;
            }
            for (const YAML::Node &item : value) {
                PendingItem pending;
                pending.testIndex = testIndex;
                pending.mark = markOf(item);
                if (item.IsMap()) {
                    pending.questionIndex = int(m_result.content.questions.size());
                    loadQuestion(item);
                    m_items.push_back(pending);
                } else if (item.IsScalar() && !item.IsNull()) {
                    if (readInteger(item, QStringLiteral("a test's question"), pending.referencedId)) {
                        pending.isReference = true;
                        m_items.push_back(pending);
                    }
                } else {
                    error(item, QStringLiteral("a test's question must be a question id or a question mapping"));
                }
            }
        }
    });
    m_result.content.tests.push_back(row);
}

void SourceLoader::loadLinks(const YAML::Node &node)
{
    for (const YAML::Node &pair : node) {
        if (!pair.IsSequence() || pair.size() != 2) {
            error(pair, QStringLiteral("a link must be a pair [test id, question id]"));
            continue;
        }
        LinkRow row;
        row.mark = markOf(pair);
        qint64 value = 0;
        if (!pair[0].IsNull() && readInteger(pair[0], QStringLiteral("a link's test id"), value))
            row.testId = value;
        if (!pair[1].IsNull() && readInteger(pair[1], QStringLiteral("a link's question id"), value))
            row.questionId = value;
        m_givenLinks.push_back(row);
    }
}

void SourceLoader::assignIds()
{
    auto assign = [](auto &rows) {
        qint64 highest = 0;
        bool any = false;
        for (const auto &row : rows) {
            if (!row.id.isNull()) {
                highest = any ? std::max(highest, row.id.toLongLong()) : row.id.toLongLong();
                any = true;
            }
        }
        if (!any || highest < 0)
            highest = 0;
        for (auto &row : rows)
            if (row.id.isNull())
                row.id = ++highest;
    };
    assign(m_result.content.questions);
    assign(m_result.content.tests);
}

void SourceLoader::resolveItems()
{
    BankContent &content = m_result.content;
    if (m_linksGiven) {
        content.links = m_givenLinks;
        return;
    }
    QSet<qint64> questionIds;
    for (const QuestionRow &q : content.questions)
        questionIds.insert(q.id.toLongLong());
    for (const PendingItem &item : m_items) {
        const TestRow &test = content.tests.at(item.testIndex);
        LinkRow link;
        link.testId = test.id;
        link.mark = item.mark;
        if (item.isReference) {
            if (!questionIds.contains(item.referencedId)) {
                error(item.mark, QStringLiteral("test %1: question id %2 is not defined in this source")
                                     .arg(test.id.toLongLong()).arg(item.referencedId));
                continue;
            }
            link.questionId = item.referencedId;
        } else {
            link.questionId = content.questions.at(item.questionIndex).id;
        }
        content.links.push_back(link);
    }
}
