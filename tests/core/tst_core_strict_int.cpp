/*
 * Checks the strict integer parsers strToIntStrict and tryStrToIntStrict on the same inputs. Only
 * an optional single sign followed by ASCII decimal digits is accepted, and the value must fit in
 * an int. The throwing form raises a KelvoError quoting the text, and the try form returns false
 * and leaves its output untouched. Both forms must agree row by row.
 */
#include <core/KelvoError.h>
#include <core/StrictInt.h>

#include <QtTest>

class TestStrictInt : public QObject
{
    Q_OBJECT

private slots:
    void valid_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("digits") << "42" << 42;
        QTest::newRow("minus") << "-7" << -7;
        QTest::newRow("plus") << "+7" << 7;
        QTest::newRow("minus zero") << "-0" << 0;
        // Leading zeros are accepted and read as decimal, not as octal.
        QTest::newRow("leading zeros") << "007" << 7;
        QTest::newRow("int max") << "2147483647" << 2147483647;
        // The literal 2147483648 does not fit in an int, so int min is written as -2147483647 - 1.
        QTest::newRow("int min") << "-2147483648" << int(-2147483647 - 1);
        // The digit count alone is no limit; only the value has to fit in an int.
        QTest::newRow("many leading zeros") << "0000000000000000000012" << 12;
    }
    void valid()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(strToIntStrict(text), value);
        // Presetting the output to -1 shows that the try form actually writes the value.
        int out = -1;
        QVERIFY(tryStrToIntStrict(text, out));
        QCOMPARE(out, value);
    }

    void invalid_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("sign alone") << "-";
        QTest::newRow("plus alone") << "+";
        QTest::newRow("two signs") << "--1";
        // Surrounding whitespace of any kind makes the text invalid.
        QTest::newRow("leading space") << " 1";
        QTest::newRow("trailing space") << "1 ";
        QTest::newRow("leading tab") << "\t5";
        QTest::newRow("trailing letter") << "12a";
        // Neither the 0x nor the $ hex prefix is understood.
        QTest::newRow("hex 0x") << "0x1F";
        QTest::newRow("hex dollar") << "$1F";
        QTest::newRow("decimal point") << "1.0";
        QTest::newRow("exponent") << "1e3";
        // 2147483648 and -2147483649 lie one past each end of the int range.
        QTest::newRow("above int max") << "2147483648";
        QTest::newRow("below int min") << "-2147483649";
        QTest::newRow("far too long") << "99999999999999999999999";
        // Digits from other scripts, such as Arabic-Indic or fullwidth digits, are rejected, so
        // only ASCII 0 to 9 count.
        QTest::newRow("arabic-indic digits") << QString::fromUtf8("\u0661\u0662");
        QTest::newRow("fullwidth digit") << QString::fromUtf8("\uFF15");
        QTest::newRow("embedded NUL") << QString(QStringLiteral("1") + QChar(0) + QStringLiteral("2"));
    }
    void invalid()
    {
        QFETCH(QString, text);
        // 12345 serves as a marker: it must survive a failed parse.
        int out = 12345;
        QVERIFY(!tryStrToIntStrict(text, out));
        QCOMPARE(out, 12345);   // left alone on failure
        try {
            strToIntStrict(text);
            QFAIL("no error raised");
        } catch (const KelvoError &e) {
            // The message quotes the text exactly as given, an empty string included.
            QCOMPARE(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
        }
    }

    void messageQuotesTheText()
    {
        QVERIFY_THROWS_EXCEPTION(KelvoError, strToIntStrict(QStringLiteral("12a")));
        try {
            strToIntStrict(QStringLiteral("12a"));
        } catch (const KelvoError &e) {
            QCOMPARE(e.message(), QStringLiteral("'12a' is not a valid integer value"));
            // what() carries the same text as message().
            QCOMPARE(QString::fromStdString(e.what()), e.message());
        }
    }
};

QTEST_APPLESS_MAIN(TestStrictInt)
#include "tst_core_strict_int.moc"
