/*
 * Checks ErrorReporter. guard runs a callable, catches anything it throws, hands one message to
 * the sink and returns whether the callable ran to its end. report writes a single-line form of
 * the message to stderr and gives the sink the text unchanged.
 */
#include <widgets/ErrorReporter.h>

#include <QTemporaryFile>
#include <QtTest>

#include <stdexcept>
#include <unistd.h>

class TestErrorReporter : public QObject
{
    Q_OBJECT
private slots:
    // The sinks set in these tests capture a local list by reference, so the sink is reset after
    // each test function and data row.
    void cleanup() { ErrorReporter::resetSink(); }

    void guardReportsAndReturns_data();
    void guardReportsAndReturns();
    void reportWritesOneStderrLine();
};

void TestErrorReporter::guardReportsAndReturns_data()
{
    QTest::addColumn<int>("thrown");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("reported");

    QTest::newRow("nothing thrown") << 0 << true << QStringList();
    QTest::newRow("KelvoError") << 1 << false << QStringList{"db.abs: table Test: no such table"};
    QTest::newRow("std::exception") << 2 << false << QStringList{"out of range"};
    QTest::newRow("anything else") << 3 << false << QStringList{"unexpected error"};
}

void TestErrorReporter::guardReportsAndReturns()
{
    QFETCH(int, thrown);
    QFETCH(bool, result);
    QFETCH(QStringList, reported);

    QStringList messages;
    ErrorReporter::setSink([&](const QString &m) { messages << m; });
    bool ranToEnd = false;
    // thrown picks the case: 1 throws a KelvoError, 2 a standard exception whose text is expected
    // in the sink, 3 an int, for which the fixed "unexpected error" is expected, and 0 throws
    // nothing.
    const bool ok = ErrorReporter::guard([&] {
        switch (thrown) {
        case 1:
            throw KelvoError(QStringLiteral("db.abs: table Test: no such table"));
        case 2:
            throw std::out_of_range("out of range");
        case 3:
            throw 42;
        default:
            break;
        }
        ranToEnd = true;
    });
    QCOMPARE(ok, result);
    QCOMPARE(ranToEnd, result);
    QCOMPARE(messages, reported);
}

void TestErrorReporter::reportWritesOneStderrLine()
{
    QTemporaryFile capture;
    QVERIFY(capture.open());
    // stderr is flushed before the descriptor is swapped and again before it is restored, so
    // earlier output stays out of the capture and the report's buffered output lands in it.
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    QVERIFY(saved >= 0);
    QVERIFY(dup2(capture.handle(), STDERR_FILENO) >= 0);

    QStringList messages;
    ErrorReporter::setSink([&](const QString &m) { messages << m; });
    ErrorReporter::report(QStringLiteral("question 42:\r\nline 3\nbroken"));

    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);

    capture.seek(0);
    QCOMPARE(capture.readAll(), QByteArray("kelvo: error: question 42: line 3 broken\n"));
    // The sink gets the message as it was.
    QCOMPARE(messages, QStringList{"question 42:\r\nline 3\nbroken"});
}

QTEST_MAIN(TestErrorReporter)
#include "tst_errorreporter.moc"
