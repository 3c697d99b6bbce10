#include "BankGenerator.h"

#include <QFile>
#include <QStringList>

#include <sqlite3.h>

#include <memory>
#include <random>

namespace {

const char *const kSchema[] = {
    "CREATE TABLE Test (id INTEGER NOT NULL UNIQUE, name VARCHAR(60))",
    "CREATE TABLE Questions (id INTEGER NOT NULL UNIQUE, question TEXT, qType INTEGER, answers TEXT,"
    " notes TEXT, title VARCHAR(255), textQuestion TEXT)",
    "CREATE TABLE tests (testId INTEGER, questionId INTEGER)",
    "CREATE INDEX tests_testId ON tests(testId)",
};

const char *const kTypes[] = {"int", "string", "bool", "double", "List<int>", "Dictionary<string, int>", "T"};
const char *const kNames[] = {"count", "total", "items", "name", "value", "buffer", "index", "result", "cache"};

QString pick(std::mt19937 &rng, const char *const *list, size_t size)
{
    return QString::fromLatin1(list[rng() % size]);
}

template <size_t N>
QString pick(std::mt19937 &rng, const char *const (&list)[N])
{
    return pick(rng, list, N);
}

struct Statement
{
    sqlite3_stmt *handle = nullptr;
    ~Statement() { sqlite3_finalize(handle); }
};

struct Connection
{
    sqlite3 *handle = nullptr;
    ~Connection() { sqlite3_close(handle); }
};

bool bindText(sqlite3_stmt *statement, int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

} // namespace

QString generateCSharpCode(int lineCount, unsigned seed)
{
    std::mt19937 rng(seed);
    QStringList lines;
    lines.reserve(lineCount);
    int depth = 0;
    const auto indent = [&] { return QString(depth * 4, QLatin1Char(' ')); };
    while (lines.size() < lineCount) {
        const int remaining = lineCount - int(lines.size());
        if (remaining <= depth) {                      // close what is open
            --depth;
            lines << indent() + QStringLiteral("}");
            continue;
        }
        switch (rng() % 12) {
        case 0:
            if (depth < 3 && remaining > depth + 2) {
                lines << indent() + QStringLiteral("public class %1Store<T> where T : class, new()")
                                        .arg(pick(rng, kNames).toUpper().left(1) + pick(rng, kNames).mid(1));
                lines << indent() + QStringLiteral("{");
                ++depth;
                break;
            }
            Q_FALLTHROUGH();
        case 1:
            if (depth < 4 && remaining > depth + 2) {
                lines << indent() + QStringLiteral("private static %1 Get%2(%3 %4)")
                                        .arg(pick(rng, kTypes), pick(rng, kNames), pick(rng, kTypes), pick(rng, kNames));
                lines << indent() + QStringLiteral("{");
                ++depth;
                break;
            }
            Q_FALLTHROUGH();
        case 2:
            lines << indent() + QStringLiteral("// %1 holds the %2 of the last call, see http://example.com/docs")
                                    .arg(pick(rng, kNames), pick(rng, kNames));
            break;
        case 3:
            lines << indent() + QStringLiteral("/* a block comment over");
            lines << indent() + QStringLiteral("   two lines, with \"quotes\" inside */ int %1 = %2;")
                                    .arg(pick(rng, kNames)).arg(rng() % 1000);
            break;
        case 4:
            lines << indent() + QStringLiteral("string %1 = \"text with %2 and \\\"escapes\\\"\";")
                                    .arg(pick(rng, kNames)).arg(rng() % 100);
            break;
        case 5:
            lines << indent() + QStringLiteral("if (%1 >= 0x%2 && %3 != null) { %1++; }")
                                    .arg(pick(rng, kNames)).arg(rng() % 4096, 0, 16).arg(pick(rng, kNames));
            break;
        case 6:
            lines << indent() + QStringLiteral("foreach (%1 item in %2) yield return item;")
                                    .arg(pick(rng, kTypes), pick(rng, kNames));
            break;
        case 7:
            lines << (rng() % 2 ? QStringLiteral("#if DEBUG") : QStringLiteral("#endif"));
            break;
        case 8:
            lines << indent() + QStringLiteral("%1 %2 = default(%1); char c = 'x'; double d = %3.5e3;")
                                    .arg(pick(rng, kTypes), pick(rng, kNames)).arg(rng() % 100);
            break;
        case 9:
            lines << QString();
            break;
        default:
            lines << indent() + QStringLiteral("Console.WriteLine(\"{0}: {1}\", %1, %2[%3]);")
                                    .arg(pick(rng, kNames), pick(rng, kNames)).arg(rng() % 10);
            break;
        }
    }
    while (lines.size() > lineCount)
        lines.removeLast();
    return lines.join(QStringLiteral("\r\n"));
}

QString generateAnswersText(int optionCount, unsigned seed)
{
    std::mt19937 rng(seed);
    QStringList lines;
    for (int k = 1; k <= optionCount; ++k) {
        QString line = QStringLiteral("# Option %1: %2 %3 returns %4").arg(k).arg(pick(rng, kTypes), pick(rng, kNames)).arg(rng() % 100);
        if (k % 3 == 1)
            line += QStringLiteral("<%RA%>");
        if (k % 5 == 0)
            line += QStringLiteral("<%ENL=%1%>").arg(k);
        lines << line;
        if (k % 4 == 0)
            lines << QStringLiteral("  and a second line for option %1").arg(k);
    }
    return lines.join(QStringLiteral("\r\n"));
}

bool writeBenchBank(const QString &path, const BenchBankLayout &layout, QString *error)
{
    const auto fail = [&](const QString &what, sqlite3 *db) {
        if (error)
            *error = QStringLiteral("%1: %2: %3").arg(path, what, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString());
        return false;
    };
    QFile::remove(path);
    Connection db;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db.handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK)
        return fail(QStringLiteral("cannot create"), db.handle);
    for (const char *sql : kSchema)
        if (sqlite3_exec(db.handle, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            return fail(QString::fromLatin1(sql), db.handle);
    sqlite3_exec(db.handle, "BEGIN", nullptr, nullptr, nullptr);

    Statement test, question, link;
    if (sqlite3_prepare_v2(db.handle, "INSERT INTO Test VALUES (?, ?)", -1, &test.handle, nullptr) != SQLITE_OK
        || sqlite3_prepare_v2(db.handle, "INSERT INTO Questions VALUES (?, ?, ?, ?, ?, ?, ?)", -1, &question.handle, nullptr) != SQLITE_OK
        || sqlite3_prepare_v2(db.handle, "INSERT INTO tests VALUES (?, ?)", -1, &link.handle, nullptr) != SQLITE_OK)
        return fail(QStringLiteral("prepare"), db.handle);

    int nextQuestionId = 1;
    const auto addQuestion = [&](int codeLines, int options, unsigned seed) {
        const int id = nextQuestionId++;
        sqlite3_reset(question.handle);
        sqlite3_bind_int(question.handle, 1, id);
        bindText(question.handle, 2, generateCSharpCode(codeLines, seed));
        sqlite3_bind_int(question.handle, 3, options % 2 == 0 ? int(seed % 2) : 1);
        bindText(question.handle, 4, generateAnswersText(options, seed));
        bindText(question.handle, 5, QStringLiteral("The explanation of question %1: the right options are every third one.").arg(id));
        bindText(question.handle, 6, QStringLiteral("Question %1 on generics and iterators").arg(id));
        bindText(question.handle, 7, QStringLiteral("  What does the code of question %1 print?  ").arg(id));
        return sqlite3_step(question.handle) == SQLITE_DONE ? id : -1;
    };
    const auto addTest = [&](int testId, const QString &name, int size, int codeLines, int options) {
        sqlite3_reset(test.handle);
        sqlite3_bind_int(test.handle, 1, testId);
        bindText(test.handle, 2, name);
        if (sqlite3_step(test.handle) != SQLITE_DONE)
            return false;
        for (int i = 0; i < size; ++i) {
            const int id = addQuestion(codeLines, options, unsigned(testId * 100000 + i));
            if (id < 0)
                return false;
            sqlite3_reset(link.handle);
            sqlite3_bind_int(link.handle, 1, testId);
            sqlite3_bind_int(link.handle, 2, id);
            if (sqlite3_step(link.handle) != SQLITE_DONE)
                return false;
        }
        return true;
    };
    if (!addTest(layout.largeTestId, QStringLiteral("Five thousand questions"), layout.largeTestSize, 20, 4)
        || !addTest(layout.heavyTestId, QStringLiteral("Long code, many options"), layout.heavyTestSize, 1000, 20)
        || !addTest(layout.smallTestId, QStringLiteral("Twenty questions"), layout.smallTestSize, 20, 4)
        || !addTest(layout.clickTestId, QStringLiteral("Fourteen questions"), layout.clickTestSize, 20, 4))
        return fail(QStringLiteral("insert"), db.handle);
    if (sqlite3_exec(db.handle, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(QStringLiteral("commit"), db.handle);
    return true;
}
