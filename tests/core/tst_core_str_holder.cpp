/*
 * Checks StrHolder, a list of strings where each string can carry a QVariant object. Indexes come
 * from add and addObject and can be read and changed through get, put and object. Any index
 * outside 0 to count minus 1 raises a KelvoError with a fixed message and leaves the list
 * untouched. setText splits text into lines by the same rules as the line splitter, and text()
 * joins them back with CR LF. After clear, the indexes start again from 0.
 */
#include <core/KelvoError.h>
#include <core/StrHolder.h>

#include <QtTest>

class TestStrHolder : public QObject
{
    Q_OBJECT

private slots:
    void addKeepsOrderAndDuplicates()
    {
        StrHolder h;
        QCOMPARE(h.count(), 0);
        // add returns the new string's index, and an equal string is stored again rather than
        // merged.
        QCOMPARE(h.add("00"), 0);
        QCOMPARE(h.add("00"), 1);
        QCOMPARE(h.addObject("", QVariant(42)), 2);
        QCOMPARE(h.count(), 3);
        QCOMPARE(h.strings(), (QStringList{"00", "00", ""}));
        QCOMPARE(h.object(2).toInt(), 42);
        // A string added without an object gives an invalid QVariant.
        QVERIFY(!h.object(0).isValid());

        h.put(1, "11;1");
        QCOMPARE(h.get(0), QString("00"));
        QCOMPARE(h.get(1), QString("11;1"));
        QCOMPARE(h.object(2).toInt(), 42);   // put changes the text only
    }

    void outOfRange_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("negative") << -1;
        // An index equal to count is already out of range.
        QTest::newRow("count") << 2;
        QTest::newRow("far beyond") << 1000;
    }
    void outOfRange()
    {
        QFETCH(int, index);
        StrHolder h;
        h.add("a");
        h.add("b");
        const QString expected = QStringLiteral("String list index %1 is out of bounds (the list holds 2 items)")
                                     .arg(index);
        // Each accessor must throw a KelvoError carrying the exact message; returning normally
        // fails the test.
        auto check = [&](auto call) {
            try {
                call();
                QFAIL("no error raised");
            } catch (const KelvoError &e) {
                QCOMPARE(e.message(), expected);
            }
        };
        check([&] { h.get(index); });
        check([&] { h.put(index, "x"); });
        check([&] { h.object(index); });
        // The failed put leaves both strings unchanged.
        QCOMPARE(h.strings(), (QStringList{"a", "b"}));
    }

    void setTextCutsLikeTheSplitter()
    {
        StrHolder h;
        h.addObject("old", QVariant(1));
        // CR LF, a lone CR and a lone LF each end a line, the final break adds no empty line, and
        // the old object is dropped along with its string.
        h.setText("# A\r\n\r\n# B\rmore\n");
        QCOMPARE(h.strings(), (QStringList{"# A", "", "# B", "more"}));
        QCOMPARE(h.count(), 4);
        for (int i = 0; i < h.count(); ++i)
            QVERIFY(!h.object(i).isValid());
        // text() writes a CR LF after every line, the last one included.
        QCOMPARE(h.text(), QString("# A\r\n\r\n# B\r\nmore\r\n"));
    }

    void clearDropsEverything()
    {
        StrHolder h;
        h.addObject("x", QVariant(7));
        h.clear();
        QCOMPARE(h.count(), 0);
        QCOMPARE(h.text(), QString());
        QVERIFY_THROWS_EXCEPTION(KelvoError, h.object(0));
        // After clear, add hands out index 0 again.
        QCOMPARE(h.add("y"), 0);
    }
};

QTEST_APPLESS_MAIN(TestStrHolder)
#include "tst_core_str_holder.moc"
