/*
 * Builds deterministic synthetic banks for the benchmark. Seeded std::mt19937 generators drive
 * pick() over fixed word lists to produce C# source and answers text. writeBenchBank and
 * writeCatalogueBank feed those texts, test rows and test-question links to a BankFileWriter and
 * commit once at the end. The same seed always yields the same text, so reruns write identical
 * banks. A KelvoError thrown while building or committing becomes a false return, with the path
 * and message in the optional error string.
 */
#include "BankGenerator.h"

#include <core/KelvoError.h>

#include <bank/BankFileWriter.h>

#include <QStringList>

#include <random>

namespace {

// Word lists for pick(); their lengths enter the modulo, so adding an entry changes every
// generated text for a given seed.
const char *const kTypes[] = {"int", "string", "bool", "double", "List<int>", "Dictionary<string, int>", "T"};
const char *const kNames[] = {"count", "total", "items", "name", "value", "buffer", "index", "result", "cache"};

// Draws exactly one rng value per call and reduces it modulo size, so the order of calls fixes the
// output; size must be non-zero.
QString pick(std::mt19937 &rng, const char *const *list, size_t size)
{
    return QString::fromLatin1(list[rng() % size]);
}

// Takes the array length from the array's type, so callers cannot pass a mismatched size.
template <size_t N> QString pick(std::mt19937 &rng, const char *const (&list)[N])
{
    return pick(rng, list, N);
}

}   // namespace

// Emits lines one step at a time, drawing one of twelve line kinds and tracking brace depth, and
// closes open blocks once the remaining line budget no longer exceeds the depth.
QString generateCSharpCode(int lineCount, unsigned seed)
{
    std::mt19937 rng(seed);
    QStringList lines;
    lines.reserve(lineCount);
    int depth = 0;
    // Four spaces per open block, read at call time, so a closing brace is indented after depth
    // has been decremented.
    const auto indent = [&] { return QString(depth * 4, QLatin1Char(' ')); };
    while (lines.size() < lineCount) {
        const int remaining = lineCount - int(lines.size());
        // Example: with depth 2 and two lines left, this emits "}" at indent 4 and then "}" at
        // indent 0.
        if (remaining <= depth) {   // close what is open
            --depth;
            lines << indent() + QStringLiteral("}");
            continue;
        }
        // Cases 0 and 1 fall through when refused, so a refused class header may become a method
        // header, and a refused method header becomes a line comment.
        switch (rng() % 12) {
        case 0:
            // depth < 3 caps class nesting, and remaining > depth + 2 leaves, after the header and
            // brace, at least one line for every brace then open.
            if (depth < 3 && remaining > depth + 2) {
                lines << indent()
                        + QStringLiteral("public class %1Store<T> where T : class, new()")
                              .arg(pick(rng, kNames).toUpper().left(1) + pick(rng, kNames).mid(1));
                lines << indent() + QStringLiteral("{");
                ++depth;
                break;
            }
            Q_FALLTHROUGH();
        case 1:
            if (depth < 4 && remaining > depth + 2) {
                lines << indent()
                        + QStringLiteral("private static %1 Get%2(%3 %4)")
                              .arg(pick(rng, kTypes), pick(rng, kNames), pick(rng, kTypes), pick(rng, kNames));
                lines << indent() + QStringLiteral("{");
                ++depth;
                break;
            }
            Q_FALLTHROUGH();
        case 2:
            lines << indent()
                    + QStringLiteral("// %1 holds the %2 of the last call, see http://example.com/docs")
                          .arg(pick(rng, kNames), pick(rng, kNames));
            break;
        case 3:
            // This is the only kind that adds two lines in one step, so it can push the count one
            // past lineCount; the loop after the switch trims that line.
            lines << indent() + QStringLiteral("/* a block comment over");
            lines << indent()
                    + QStringLiteral("   two lines, with \"quotes\" inside */ int %1 = %2;")
                          .arg(pick(rng, kNames))
                          .arg(rng() % 1000);
            break;
        case 4:
            lines << indent()
                    + QStringLiteral("string %1 = \"text with %2 and \\\"escapes\\\"\";")
                          .arg(pick(rng, kNames))
                          .arg(rng() % 100);
            break;
        case 5:
            // %1 occurs twice, so the first arg fills both occurrences; the number is formatted in
            // base 16 with no field width.
            lines << indent()
                    + QStringLiteral("if (%1 >= 0x%2 && %3 != null) { %1++; }")
                          .arg(pick(rng, kNames))
                          .arg(rng() % 4096, 0, 16)
                          .arg(pick(rng, kNames));
            break;
        case 6:
            lines << indent()
                    + QStringLiteral("foreach (%1 item in %2) yield return item;")
                          .arg(pick(rng, kTypes), pick(rng, kNames));
            break;
        case 7:
            // Preprocessor lines are written at column zero, and #if or #endif is chosen by a coin
            // flip each time.
            lines << (rng() % 2 ? QStringLiteral("#if DEBUG") : QStringLiteral("#endif"));
            break;
        case 8:
            // The repeated %1 makes the declared type and the default() expression use the same
            // type name.
            lines << indent()
                    + QStringLiteral("%1 %2 = default(%1); char c = 'x'; double d = %3.5e3;")
                          .arg(pick(rng, kTypes), pick(rng, kNames))
                          .arg(rng() % 100);
            break;
        case 9:
            lines << QString();
            break;
        default:
            lines << indent()
                    + QStringLiteral("Console.WriteLine(\"{0}: {1}\", %1, %2[%3]);")
                          .arg(pick(rng, kNames), pick(rng, kNames))
                          .arg(rng() % 10);
            break;
        }
    }
    // Removes the overshoot case 3 can cause on the final step, so the result has exactly
    // lineCount lines.
    while (lines.size() > lineCount)
        lines.removeLast();
    // CR LF separators with no trailing separator.
    return lines.join(QStringLiteral("\r\n"));
}

// Produces one line per option from the seeded rng; the markers depend only on the option number
// k, not on the rng.
QString generateAnswersText(int optionCount, unsigned seed)
{
    std::mt19937 rng(seed);
    QStringList lines;
    for (int k = 1; k <= optionCount; ++k) {
        QString line = QStringLiteral("# Option %1: %2 %3 returns %4")
                           .arg(k)
                           .arg(pick(rng, kTypes), pick(rng, kNames))
                           .arg(rng() % 100);
        // k % 3 == 1 marks options 1, 4, 7 and so on, and k % 5 == 0 adds the numbered marker to
        // options 5, 10 and so on.
        if (k % 3 == 1)
            line += QStringLiteral("<%RA%>");
        if (k % 5 == 0)
            line += QStringLiteral("<%ENL=%1%>").arg(k);
        lines << line;
        // A continuation line follows options 4, 8 and so on, so four options give five lines.
        if (k % 4 == 0)
            lines << QStringLiteral("  and a second line for option %1").arg(k);
    }
    return lines.join(QStringLiteral("\r\n"));
}

// Writes one test per id, each with a single question of the same id linked to it; the code and
// answers are seeded by id, so questions differ from one another but reruns repeat them.
bool writeCatalogueBank(const QString &path, int testCount, QString *error)
{
    try {
        BankFileWriter writer(path);
        for (int id = 1; id <= testCount; ++id) {
            writer.addTest(id, QStringLiteral("C# 2.0 practice test %1: generics, iterators and delegates").arg(id));
            writer.addQuestion({id, generateCSharpCode(20, unsigned(id)), 0, generateAnswersText(4, unsigned(id)),
                                QStringLiteral("Why question %1 is so.").arg(id), QStringLiteral("Question %1").arg(id),
                                QStringLiteral("What does question %1 print?").arg(id)});
            writer.addLink(id, id);
        }
        // commit runs only after every test has been added; an exception from any add or from
        // commit goes to the catch and returns false.
        writer.commit();
    } catch (const KelvoError &e) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, e.message());
        return false;
    }
    return true;
}

// Writes the four layout tests in call order and numbers questions consecutively across all of
// them, so question ids never repeat between tests.
bool writeBenchBank(const QString &path, const BenchBankLayout &layout, QString *error)
{
    try {
        BankFileWriter writer(path);
        int nextQuestionId = 1;
        const auto addTest = [&](int testId, const QString &name, int size, int codeLines, int options) {
            writer.addTest(testId, name);
            for (int i = 0; i < size; ++i) {
                const int id = nextQuestionId++;
                // Example: test 2, question 7 gets seed 200007; seeds stay distinct per question
                // while i is below 100000.
                const unsigned seed = unsigned(testId * 100000 + i);
                writer.addQuestion(
                    {id, generateCSharpCode(codeLines, seed), options % 2 == 0 ? int(seed % 2) : 1,
                     generateAnswersText(options, seed),
                     QStringLiteral("The explanation of question %1: the right options are every third one.").arg(id),
                     QStringLiteral("Question %1 on generics and iterators").arg(id),
                     QStringLiteral("  What does the code of question %1 print?  ").arg(id)});
                writer.addLink(testId, id);
            }
        };
        // With the default layout, the call order gives the large test ids 1 to 5000, the heavy
        // test 5001 to 5210, then the small and click tests.
        addTest(layout.largeTestId, QStringLiteral("Five thousand questions"), layout.largeTestSize, 20, 4);
        addTest(layout.heavyTestId, QStringLiteral("Long code, many options"), layout.heavyTestSize, 1000, 20);
        addTest(layout.smallTestId, QStringLiteral("Twenty questions"), layout.smallTestSize, 20, 4);
        addTest(layout.clickTestId, QStringLiteral("Fourteen questions"), layout.clickTestSize, 20, 4);
        writer.commit();
    } catch (const KelvoError &e) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, e.message());
        return false;
    }
    return true;
}
