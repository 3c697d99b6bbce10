// The compile server: many units through one compiler process give what one mcs per unit
// gives, message for message, and a unit never sees another's code.

#include <verify/CompileServer.h>
#include <verify/Sandbox.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestCompileServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameAsAlone_data();
    void sameAsAlone();
    void unitsAreApart();

private:
    // Writes the unit into a new folder under the server's root and compiles it both ways.
    QString unitFolder(const QString &code);
    std::unique_ptr<CompileServer> m_server;
    int m_units = 0;
};

namespace {

QStringList arguments(bool program)
{
    return {QStringLiteral("-langversion:ISO-2"), QStringLiteral("-nologo"),
            program ? QStringLiteral("-target:exe") : QStringLiteral("-target:library"),
            program ? QStringLiteral("-out:Unit.exe") : QStringLiteral("-out:Unit.dll"), QStringLiteral("Unit.cs")};
}

// mcs's own closing line ("Compilation failed: 1 error(s), 0 warnings") is printed by its
// command-line entry only; the messages before it are the compiler's.
QString messages(const Sandbox::Result &r)
{
    QStringList lines = QString::fromUtf8(r.out + r.err).split(u'\n', Qt::SkipEmptyParts);
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const QString &l) { return l.startsWith(QLatin1String("Compilation ")); }),
                lines.end());
    return lines.join(u'\n');
}

}   // namespace

void TestCompileServer::initTestCase()
{
    // The units are this test's own: where bubblewrap cannot start, they compile without it.
    if (!Sandbox::bubblewrapWorks())
        Sandbox::setUnsandboxed(true);
    QString why;
    m_server = CompileServer::create(&why);
    QVERIFY2(m_server, qPrintable(why));
}

QString TestCompileServer::unitFolder(const QString &code)
{
    const QString folder = QDir(m_server->root()).filePath(QStringLiteral("unit%1").arg(m_units++));
    if (!QDir().mkdir(folder))
        return QString();
    QFile file(folder + QStringLiteral("/Unit.cs"));
    if (!file.open(QIODevice::WriteOnly) || file.write(code.toUtf8()) < 0)
        return QString();
    return folder;
}

void TestCompileServer::sameAsAlone_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("program");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("program") << QStringLiteral("class P { static void Main() { System.Console.Write(1); } }") << true
                             << 0;
    QTest::newRow("library") << QStringLiteral("public class L { public int X; }") << false << 0;
    QTest::newRow("type error") << QStringLiteral("class P { static void Main() { int x = \"a\"; } }") << true << 1;
    QTest::newRow("C# 3 feature") << QStringLiteral("class P { static void Main() { var x = 1; } }") << true << 1;
    QTest::newRow("syntax error") << QStringLiteral("class P { static void Main() { int x = ; } }") << true << 1;
    QTest::newRow("warning only") << QStringLiteral("class P { static void Main() { int unused; } }") << true << 0;
}

void TestCompileServer::sameAsAlone()
{
    QFETCH(QString, code);
    QFETCH(bool, program);
    QFETCH(int, exitCode);
    const QString served = unitFolder(code);
    const QString alone = unitFolder(code);
    QVERIFY(!served.isEmpty() && !alone.isEmpty());
    const Sandbox::Result a = m_server->compile(served, arguments(program), 120000);
    const Sandbox::Result b = CompileServer::compileAlone(alone, arguments(program), 120000);
    QVERIFY2(a.started && b.started, qPrintable(a.error + b.error));
    QCOMPARE(a.exitCode, exitCode);
    QCOMPARE(b.exitCode, exitCode);
    QCOMPARE(messages(a), messages(b));
    QCOMPARE(messages(a).contains(QStringLiteral(": error CS")), exitCode != 0);
    QCOMPARE(QFile::exists(served + (program ? QStringLiteral("/Unit.exe") : QStringLiteral("/Unit.dll"))),
             exitCode == 0);
}

void TestCompileServer::unitsAreApart()
{
    // A type compiled before, in the same compiler process, is unknown to the next unit.
    const QString first = unitFolder(QStringLiteral("public class Shared { }"));
    const QString second = unitFolder(QStringLiteral("class P { static void Main() { Shared s = new Shared(); } }"));
    QCOMPARE(m_server->compile(first, arguments(false), 120000).exitCode, 0);
    const Sandbox::Result r = m_server->compile(second, arguments(true), 120000);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(messages(r).contains(QStringLiteral("error CS0246")), qPrintable(messages(r)));
    QCOMPARE(m_server->unitsAlone(), 0);
    QVERIFY(m_server->unitsServed() >= 2);
}

QTEST_GUILESS_MAIN(TestCompileServer)
#include "tst_compile_server.moc"
