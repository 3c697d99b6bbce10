/*
 * Checks two text helpers through data rows. splitTextLines cuts text into lines, where CR LF, a
 * lone CR and a lone LF each end a line and a NUL ends the whole text. trimControlAndSpace strips
 * characters with codes 0 to 32 from both ends only.
 */
#include <core/TextLines.h>

#include <QtTest>

class TestTextLines : public QObject
{
    Q_OBJECT

private slots:
    void split_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        const QChar nul(0);
        QTest::newRow("empty text") << "" << QStringList();
        QTest::newRow("one line") << "abc" << QStringList{"abc"};
        QTest::newRow("CR LF") << "a\r\nb" << QStringList{"a", "b"};
        QTest::newRow("lone CR") << "a\rb" << QStringList{"a", "b"};
        QTest::newRow("lone LF") << "a\nb" << QStringList{"a", "b"};
        QTest::newRow("mixed breaks") << "a\r\nb\rc\nd" << QStringList{"a", "b", "c", "d"};
        // A break at the very end closes the last line without starting an empty one.
        QTest::newRow("trailing CR LF adds no line") << "a\r\n" << QStringList{"a"};
        QTest::newRow("trailing LF adds no line") << "a\n" << QStringList{"a"};
        QTest::newRow("trailing CR adds no line") << "a\r" << QStringList{"a"};
        // Text made only of one break still yields one empty line.
        QTest::newRow("break alone") << "\r\n" << QStringList{""};
        QTest::newRow("empty lines kept") << "a\r\n\r\nb\n\nc" << QStringList{"a", "", "b", "", "c"};
        QTest::newRow("leading empty line") << "\nx" << QStringList{"", "x"};
        QTest::newRow("two breaks at end") << "a\r\n\r\n" << QStringList{"a", ""};
        // The first CR is a break of its own, and the CR LF after it forms a second break, so an
        // empty line lies between them.
        QTest::newRow("CR CR LF is two breaks") << "a\r\r\nb" << QStringList{"a", "", "b"};
        // LF followed by CR is not a pair, so each counts as a separate break.
        QTest::newRow("LF CR is two breaks") << "a\n\rb" << QStringList{"a", "", "b"};
        QTest::newRow("spaces kept") << "  a  \r\n   " << QStringList{"  a  ", "   "};
        // Everything from the NUL on is ignored, including the line breaks after it.
        QTest::newRow("NUL ends the text") << QString("a\nb" + QString(nul) + "c\nd") << QStringList{"a", "b"};
        // A leading NUL makes the whole text count as empty.
        QTest::newRow("NUL at start") << QString(QString(nul) + "abc") << QStringList();
        // The text is cut at the NUL after "a\n", and that break then adds no trailing empty line,
        // as in the rows above.
        QTest::newRow("NUL after break") << QString("a\n" + QString(nul) + "b") << QStringList{"a"};
    }
    void split()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(splitTextLines(text), lines);
    }

    void trim_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("nothing to trim") << "What is x?"
                                         << "What is x?";
        QTest::newRow("spaces") << "  a b  "
                                << "a b";
        QTest::newRow("line breaks and tabs") << "\r\n\tQuestion\t\r\n"
                                              << "Question";
        // Only the ends are trimmed; inner CR LF breaks stay.
        QTest::newRow("inner breaks stay") << "\nline 1\r\nline 2\n"
                                           << "line 1\r\nline 2";
        QTest::newRow("only controls") << QString("\x01\x1f \t") << "";
        // Every code from 0 to 32 is stripped, NUL and space included.
        QTest::newRow("every code up to 32") << QString(QChar(0)) + QString("\x01\x02\x1f") + "x" + QChar(32) << "x";
        // Code 127 lies just above the range and stays.
        QTest::newRow("code 127 stays") << QString("\x7f"
                                                   "a"
                                                   "\x7f")
                                        << QString("\x7f"
                                                   "a"
                                                   "\x7f");
        // U+00A0 is kept, so the trimming set is the codes up to 32 and not Unicode whitespace.
        QTest::newRow("no-break space stays")
            << QString::fromUtf8("\u00a0a\u00a0") << QString::fromUtf8("\u00a0a\u00a0");
    }
    void trim()
    {
        QFETCH(QString, text);
        QFETCH(QString, trimmed);
        QCOMPARE(trimControlAndSpace(text), trimmed);
    }
};

QTEST_APPLESS_MAIN(TestTextLines)
#include "tst_core_text_lines.moc"
