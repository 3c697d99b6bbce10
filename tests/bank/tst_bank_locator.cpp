// Which folder the bank is read from: the real program's, or that of a link it was
// started through when the link has a bank of its own beside it.
#include <bank/BankLocator.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestBankLocator : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString at(const QString &relative) const
    {
        return relative.isEmpty() ? QString() : m_dir.path() + QLatin1Char('/') + relative;
    }

    bool makeFile(const QString &relative, bool executable) const
    {
        QFile file(at(relative));
        if (!QDir().mkpath(QFileInfo(file).absolutePath()) || !file.open(QIODevice::WriteOnly))
            return false;
        file.write("x");
        file.close();
        return !executable || file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    }

    bool makeLink(const QString &target, const QString &relative) const
    {
        return QDir().mkpath(QFileInfo(at(relative)).absolutePath()) && QFile::link(target, at(relative));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // real/        the program and its own bank
        // withbank/    a link to the program and a bank of its own
        // nobank/      a link to the program, no bank
        // brokenbank/  a link to the program and a db.abs that points nowhere
        // chain/       a link to nobank's link, with a bank beside it
        // plain/       a bank beside a file that is not a link
        // notexec/     a file of the program's name that may not be run
        QVERIFY(makeFile(QStringLiteral("real/kelvo"), true));
        QVERIFY(makeFile(QStringLiteral("real/db.abs"), false));
        QVERIFY(makeLink(at(QStringLiteral("real/kelvo")), QStringLiteral("withbank/kelvo")));
        QVERIFY(makeFile(QStringLiteral("withbank/db.abs"), false));
        QVERIFY(makeLink(QStringLiteral("../real/kelvo"), QStringLiteral("nobank/kelvo")));
        QVERIFY(makeLink(at(QStringLiteral("real/kelvo")), QStringLiteral("brokenbank/kelvo")));
        QVERIFY(makeLink(at(QStringLiteral("gone/db.abs")), QStringLiteral("brokenbank/db.abs")));
        QVERIFY(makeLink(at(QStringLiteral("nobank/kelvo")), QStringLiteral("chain/kelvo")));
        QVERIFY(makeFile(QStringLiteral("chain/db.abs"), false));
        QVERIFY(makeFile(QStringLiteral("plain/kelvo"), true));
        QVERIFY(makeFile(QStringLiteral("plain/db.abs"), false));
        QVERIFY(makeFile(QStringLiteral("notexec/kelvo"), false));
    }

    void programPathForBank_data()
    {
        QTest::addColumn<QString>("started");   // relative to the test folder; empty: unknown
        QTest::addColumn<QString>("expected");
        QTest::newRow("the real program") << "real/kelvo"
                                          << "real/kelvo";
        QTest::newRow("a link with a bank beside it") << "withbank/kelvo"
                                                      << "withbank/kelvo";
        QTest::newRow("a link whose folder holds no bank") << "nobank/kelvo"
                                                           << "real/kelvo";
        QTest::newRow("a link beside a broken db.abs link") << "brokenbank/kelvo"
                                                            << "brokenbank/kelvo";
        QTest::newRow("a link to a link, bank beside the first") << "chain/kelvo"
                                                                 << "chain/kelvo";
        QTest::newRow("a file that is not a link") << "plain/kelvo"
                                                   << "real/kelvo";
        QTest::newRow("started path unknown") << ""
                                              << "real/kelvo";
        QTest::newRow("started path that does not exist") << "missing/kelvo"
                                                          << "real/kelvo";
    }

    void programPathForBank()
    {
        QFETCH(QString, started);
        QFETCH(QString, expected);
        const QString program = BankLocator::programPathForBank(at(started), at(QStringLiteral("real/kelvo")));
        QCOMPARE(program, at(expected));
        // The bank path, and so every error message about it, names the folder chosen.
        QCOMPARE(BankLocator::bankPathBeside(program), at(QFileInfo(expected).path() + QStringLiteral("/db.abs")));
    }

    void startedPath_data()
    {
        QTest::addColumn<QString>("argv0");
        QTest::addColumn<QString>("searchPath");      // ':'-separated, folders relative to the test folder
        QTest::addColumn<QString>("currentFolder");   // relative to the test folder
        QTest::addColumn<QString>("expected");        // relative to the test folder; empty: not found

        QTest::newRow("absolute path kept as given") << "@/withbank/kelvo"
                                                     << "real"
                                                     << ""
                                                     << "withbank/kelvo";
        QTest::newRow("relative path against the current folder") << "./kelvo"
                                                                  << "real"
                                                                  << "nobank"
                                                                  << "nobank/kelvo";
        QTest::newRow("dot-dot path cleaned, link kept") << "../withbank/kelvo"
                                                         << ""
                                                         << "real"
                                                         << "withbank/kelvo";
        QTest::newRow("bare name, first match on the path") << "kelvo"
                                                            << "@/empty:@/withbank:@/real"
                                                            << ""
                                                            << "withbank/kelvo";
        QTest::newRow("bare name skips a file that may not be run") << "kelvo"
                                                                    << "@/notexec:@/nobank"
                                                                    << ""
                                                                    << "nobank/kelvo";
        QTest::newRow("bare name, empty entry is the current folder") << "kelvo"
                                                                      << "@/empty::@/real"
                                                                      << "chain"
                                                                      << "chain/kelvo";
        QTest::newRow("bare name, relative entry") << "kelvo"
                                                   << "nobank"
                                                   << ""
                                                   << "nobank/kelvo";
        QTest::newRow("bare name not on the path") << "kelvo"
                                                   << "@/empty"
                                                   << ""
                                                   << "";
        QTest::newRow("bare name, no path") << "kelvo"
                                            << "@/gone"
                                            << ""
                                            << "";
        QTest::newRow("empty argv0") << ""
                                     << "@/real"
                                     << ""
                                     << "";
    }

    void startedPath()
    {
        QFETCH(QString, argv0);
        QFETCH(QString, searchPath);
        QFETCH(QString, currentFolder);
        QFETCH(QString, expected);
        // "@" stands for the test folder, which is only known at run time.
        argv0.replace(QLatin1Char('@'), m_dir.path());
        searchPath.replace(QLatin1Char('@'), m_dir.path());
        const QString current = currentFolder.isEmpty() ? m_dir.path() : at(currentFolder);
        QCOMPARE(BankLocator::startedPath(argv0, searchPath, current), at(expected));
    }
};

QTEST_GUILESS_MAIN(TestBankLocator)
#include "tst_bank_locator.moc"
