// install, list and uninstall: a bank (or a source, built first) goes into the user's data
// folder with a link to the program and a menu entry; a refused install or uninstall
// leaves every file as it was.

#include "FixtureBank.h"
#include "ToolRun.h"

#include <install/DesktopEntry.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include <memory>
#include <unistd.h>

namespace {

// A clean source with one test per name, each holding `perTest` questions of its own.
QByteArray source(const QStringList &testNames, int perTest)
{
    // Builds YAML text with testNames.size() * perTest questions numbered from 1, then one test
    // per name taking its own consecutive block of ids. For example, names {"A","B"} with perTest
    // 2 give questions 1 to 4, test 1 with [1, 2] and test 2 with [3, 4]. Each question is single
    // choice with one answer marked right, so a source built here passes check.
    QByteArray yaml = "questions:\n";
    // With no names or perTest 0 this loop adds nothing, leaving a "questions:" key with no items.
    for (int i = 1; i <= testNames.size() * perTest; ++i)
        yaml += QByteArray("  - id: ") + QByteArray::number(i) + "\n    title: Q" + QByteArray::number(i)
            + "\n    type: single\n    text: Which one?\n    code: int x;\n"
              "    answers: |\n      # right<%RA%>\n      # wrong\n    notes: Because.\n";
    yaml += "tests:\n";
    for (int t = 0; t < testNames.size(); ++t) {
        QStringList ids;
        // Test t gets ids t*perTest+1 through t*perTest+perTest, so no two tests share a question.
        // For t = 1 and perTest 3, that is 4, 5, 6.
        for (int i = 1; i <= perTest; ++i)
            ids << QString::number(t * perTest + i);
        // The test id is t + 1 and the name goes in unquoted as UTF-8, so callers pass plain words
        // such as "Algebra".
        yaml += QByteArray("  - id: ") + QByteArray::number(t + 1) + "\n    name: " + testNames[t].toUtf8()
            + "\n    questions: [" + ids.join(QStringLiteral(", ")).toUtf8() + "]\n";
    }
    return yaml;
}

// Every file, folder and link under `root` with its content or target: equal snapshots
// mean nothing was changed.
QStringList snapshot(const QString &root)
{
    // Each entry is a path relative to root, so two snapshots of the same folder compare equal
    // whatever its absolute location.
    QStringList entries;
    // Hidden and System make dot files and dangling links count. NoDotAndDotDot drops "." and
    // "..". Without FollowSymlinks, a link to a folder is recorded as a link and not walked.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = QDir(root).relativeFilePath(info.filePath());
        // Links are tested first because isDir and isFile look through a link. A link records its
        // target path, so a retargeted or dangling link changes the snapshot even though it has no
        // content of its own.
        if (info.isSymLink())
            entries << relative + QStringLiteral(" -> ") + info.symLinkTarget();
        else if (info.isDir())
            entries << relative + QLatin1Char('/');
        else
            entries << relative + QLatin1Char(' ') + QString::fromLatin1(fileSha256(info.filePath()));
    }
    // Sorting removes any dependence on directory iteration order, so equal trees give equal
    // lists.
    entries.sort();
    return entries;
}

// Uses lstat, so for a link this is the link's own inode and not its target's. A failed lstat,
// such as a missing path, gives 0. Comparing inodes tells a file renamed into place apart from one
// rewritten in place.
ino_t inodeOf(const QString &path)
{
    // Zero-initialised so that no field holds garbage when lstat fails.
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

}   // namespace

// Runs the bank tool as a child process with XDG_DATA_HOME pointed into a fresh temporary folder,
// then checks its output, exit code and the files it leaves. Most checks compare snapshot() before
// and after a refused command to prove nothing changed.
class TestBankInstall : public QObject
{
    Q_OBJECT

private:
    // Recreated by init() and dropped by cleanup(), so every test function and every data row
    // starts from an empty folder. The before and after snapshots rely on that.
    std::unique_ptr<QTemporaryDir> m_dir;

    QString path(const QString &relative) const { return m_dir->filePath(relative); }
    QString dataHome() const { return path(QStringLiteral("data")); }
    // Banks live at data/kelvo/banks/NAME under the test's data folder, one folder per name.
    QString bankFolder(const QString &name) const { return dataHome() + QStringLiteral("/kelvo/banks/") + name; }
    // One desktop file per bank name, in data/applications, named after the bank.
    QString entryFile(const QString &name) const
    {
        return dataHome() + QStringLiteral("/applications/io.github.kelvo.Kelvo.bank-") + name
            + QStringLiteral(".desktop");
    }
    // The program the tool is expected to link when it runs from the build folder: a file named
    // kelvo beside the tool's own executable. programToLink copies this file wherever a row needs
    // a real executable.
    QString builtProgram() const { return QFileInfo(ToolRun::toolPath()).absolutePath() + QStringLiteral("/kelvo"); }

    // Takes the whole system environment and overrides only XDG_DATA_HOME, so everything the tool
    // writes under the user's data folder lands inside m_dir.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
        return env;
    }

    // Every run through here shares the current test's data folder, so successive installs, lists
    // and uninstalls see each other's results.
    ToolRun tool(const QStringList &arguments) const { return ToolRun::run(arguments, QString(), environment()); }

    // Writes a source file and returns its path.
    QString writeSource(const QString &name, const QByteArray &yaml) const
    {
        // QFile does not create folders, which is why callers mkpath a subfolder before writing
        // into it. An empty result means the open failed or fewer bytes than given were written;
        // callers that wrap the call in !isEmpty() check exactly that.
        QFile file(path(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(yaml) != yaml.size())
            return QString();
        return file.fileName();
    }

    // Runs a copy of the tool placed at `toolCopy` (so that it finds the program from there).
    ToolRun runCopy(const QString &toolCopy, const QStringList &arguments) const
    {
        // Runs the executable at toolCopy rather than the built tool, so the tool's own location,
        // and therefore where it looks for the program, is set by the copy's path.
        return ToolRun::runAt(toolCopy, arguments, QString(), environment());
    }

    bool copyTool(const QString &destination) const
    {
        // The parent folder is made first because QFile::copy does not create it. QFile::copy also
        // returns false when the destination already exists, which is why each row needs a fresh
        // m_dir.
        return QDir().mkpath(QFileInfo(destination).absolutePath()) && QFile::copy(ToolRun::toolPath(), destination);
    }

private slots:
    void init()
    {
        // QVERIFY fails the test function at once if the temporary folder could not be created.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    // Resetting deletes the QTemporaryDir, which by default removes the folder and everything
    // under it.
    void cleanup() { m_dir.reset(); }

    // A source is built, checked and installed with its link and entry; the same name
    // again replaces the bank in place and keeps the folder to the two files.
    void installThenReinstall()
    {
        // One test of 2 questions, installed under the name maths.
        const QString first = writeSource(QStringLiteral("first.yaml"), source({QStringLiteral("Algebra")}, 2));
        ToolRun run = tool({QStringLiteral("install"), first, QStringLiteral("--name"), QStringLiteral("maths")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // The counts come from the source: 1 test times 2 questions per test gives 2 questions.
        QVERIFY2(run.out.contains(QStringLiteral("Installed 'maths': 1 tests, 2 questions")), qPrintable(run.out));
        // A successful install writes nothing to stderr.
        QCOMPARE(run.err, QString());

        const QString folder = bankFolder(QStringLiteral("maths"));
        const QFileInfo link(folder + QStringLiteral("/kelvo"));
        // The bank folder holds a symbolic link named kelvo, not a copy of the program.
        QVERIFY(link.isSymLink());
        // The tool of a build folder links the program built beside it.
        QCOMPARE(link.symLinkTarget(), QFileInfo(builtProgram()).absoluteFilePath());

        // Building the same source with the build command and comparing rows shows install builds
        // a source the same way build does.
        const QString built = path(QStringLiteral("first.abs"));
        QCOMPARE(ToolRun::run({QStringLiteral("build"), first, QStringLiteral("-o"), built}).exitCode, 0);
        QCOMPARE(bankRows(folder + QStringLiteral("/db.abs")), bankRows(built));

        // The desktop file is read as an INI file; its keys sit under the group "Desktop Entry".
        QSettings entry(entryFile(QStringLiteral("maths")), QSettings::IniFormat);
        entry.beginGroup(QStringLiteral("Desktop Entry"));
        QCOMPARE(entry.value(QStringLiteral("Name")).toString(), QStringLiteral("Kelvo: maths"));
        // Exec names the link in the bank folder rather than the program the link points to.
        QCOMPARE(entry.value(QStringLiteral("Exec")).toString(), link.filePath());
        QCOMPARE(entry.value(QStringLiteral("Type")).toString(), QStringLiteral("Application"));

        // A bank file the second time, with other tests: the new rows, a new file renamed
        // into place, nothing left beside it.
        const QString second = path(QStringLiteral("second.abs"));
        // The second source has 2 tests of 3 questions each, so the reinstall must report 2 tests
        // and 6 questions.
        QCOMPARE(ToolRun::run({QStringLiteral("build"),
                               writeSource(QStringLiteral("second.yaml"),
                                           source({QStringLiteral("Geometry"), QStringLiteral("Logic")}, 3)),
                               QStringLiteral("-o"), second})
                     .exitCode,
                 0);
        // Recorded so that the check after the reinstall can tell whether db.abs was replaced or
        // rewritten in place.
        const ino_t before = inodeOf(folder + QStringLiteral("/db.abs"));
        // The input is now a built .abs file rather than a source. The name maths already holds a
        // bank, so the tool says "Reinstalled".
        run = tool({QStringLiteral("install"), second, QStringLiteral("--name"), QStringLiteral("maths")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains(QStringLiteral("Reinstalled 'maths': 2 tests, 6 questions")), qPrintable(run.out));
        // Given a bank file, install puts the same bytes in place.
        QCOMPARE(fileSha256(folder + QStringLiteral("/db.abs")), fileSha256(second));
        // A different inode means a new file was renamed over the old one instead of the old file
        // being written over.
        QVERIFY(inodeOf(folder + QStringLiteral("/db.abs")) != before);
        // Hidden and System are included so that any temporary file left beside db.abs would make
        // this comparison fail.
        QCOMPARE(
            QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
            (QStringList{QStringLiteral("db.abs"), QStringLiteral("kelvo")}));
        // The reinstall rewrites the one entry for maths and adds no second desktop file.
        QCOMPARE(QDir(dataHome() + QStringLiteral("/applications")).entryList(QDir::Files),
                 QStringList{QFileInfo(entryFile(QStringLiteral("maths"))).fileName()});
    }

    // --title names the menu entry in any script, while the folder keeps the safe name; a
    // reinstall without --title keeps it. A first install into a folder already there (empty)
    // is "Installed", not "Reinstalled".
    void titleAndFirstInstall()
    {
        // One test of one question.
        const QString yaml = writeSource(QStringLiteral("s.yaml"), source({QStringLiteral("T")}, 1));
        // Creates the bank folder empty beforehand. Because it holds no bank yet, install still
        // reports "Installed", not "Reinstalled".
        QVERIFY(QDir().mkpath(bankFolder(QStringLiteral("klasse10b"))));
        // The title mixes punctuation, a backslash and characters outside ASCII, to show it is
        // stored and read back unchanged.
        const QString title = QStringLiteral("Kelvo: C# Klasse 10b \u2013 \u00dcbung \u65e5\u672c\\\u0420");
        ToolRun run = tool({QStringLiteral("install"), yaml, QStringLiteral("--name"), QStringLiteral("klasse10b"),
                            QStringLiteral("--title"), title});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // Matching with the trailing newline pins the whole first line of output.
        QVERIFY2(run.out.startsWith(QStringLiteral("Installed 'klasse10b': 1 tests, 1 questions\n")),
                 qPrintable(run.out));
        // The report line has the title in double quotes and the entry's path in parentheses.
        QVERIFY2(run.out.contains(
                     QStringLiteral("  menu:    \"%1\" (%2)").arg(title, entryFile(QStringLiteral("klasse10b")))),
                 qPrintable(run.out));
        // Rereads the file on every call, so the second call sees the file as the reinstall left
        // it.
        const auto entryName = [this] {
            QSettings entry(entryFile(QStringLiteral("klasse10b")), QSettings::IniFormat);
            entry.beginGroup(QStringLiteral("Desktop Entry"));
            return entry.value(QStringLiteral("Name")).toString();
        };
        QCOMPARE(entryName(), title);
        QVERIFY(QFileInfo(bankFolder(QStringLiteral("klasse10b")) + QStringLiteral("/db.abs")).isFile());

        // A reinstall without --title must keep the title set earlier rather than fall back to a
        // default.
        run = tool({QStringLiteral("install"), yaml, QStringLiteral("--name"), QStringLiteral("klasse10b")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY2(run.out.startsWith(QStringLiteral("Reinstalled 'klasse10b'")), qPrintable(run.out));
        QCOMPARE(entryName(), title);

        // A title a menu cannot show is bad usage, and nothing changes.
        const QStringList before = snapshot(m_dir->path());
        // A newline in the title is refused with exit 2 before anything is written; the snapshot
        // covers the bank installed above as well.
        run = tool({QStringLiteral("install"), yaml, QStringLiteral("--name"), QStringLiteral("klasse10b"),
                    QStringLiteral("--title"), QStringLiteral("two\nlines")});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.startsWith(QStringLiteral("kelvo-bank install: --title: the title holds a control character")),
                 qPrintable(run.err));
        QCOMPARE(snapshot(m_dir->path()), before);
    }

    // An entry under the bank's file name that install did not write is never replaced, and
    // uninstall leaves it alone too.
    void foreignEntryIsNotReplaced()
    {
        const QString yaml = writeSource(QStringLiteral("s.yaml"), source({QStringLiteral("T")}, 1));
        // The applications folder must exist before writeSource can put a file into it.
        QVERIFY(QDir().mkpath(dataHome() + QStringLiteral("/applications")));
        // A desktop file at exactly the path install would use for the name mine, with content
        // install did not write.
        QVERIFY(!writeSource(QStringLiteral("data/applications/io.github.kelvo.Kelvo.bank-mine.desktop"),
                             "[Desktop Entry]\nType=Application\nName=Mine\nExec=/usr/bin/true\n")
                     .isEmpty());
        // Snapshot taken after the foreign entry is in place, so only changes made by the tool can
        // make the comparisons fail.
        const QStringList before = snapshot(m_dir->path());
        ToolRun run = tool({QStringLiteral("install"), yaml, QStringLiteral("--name"), QStringLiteral("mine")});
        // The refusal leaves no bank folder for mine as well as leaving the entry unchanged.
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(
            run.err.contains(QStringLiteral("%1: a menu entry that install did not write is there already; nothing "
                                            "installed (move it away, or choose another --name)")
                                 .arg(entryFile(QStringLiteral("mine")))),
            qPrintable(run.err));
        QCOMPARE(snapshot(m_dir->path()), before);

        // Uninstall of the same name also exits 2 and names the entry as one it will not remove.
        run = tool({QStringLiteral("uninstall"), QStringLiteral("mine")});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(QStringLiteral("is not one install wrote, and stays")), qPrintable(run.err));
        QCOMPARE(snapshot(m_dir->path()), before);
    }

    // The menu finds Kelvo's icon in the user's icon theme folder, also for a program run from
    // a build folder; it goes with the last bank, and an icon install did not put there stays.
    void iconComesAndGoes()
    {
        // Icons go into the hicolor theme under the data folder: one scalable SVG and PNGs at two
        // sizes.
        const QString icons = dataHome() + QStringLiteral("/icons/hicolor");
        const QString svg = icons + QStringLiteral("/scalable/apps/io.github.kelvo.Kelvo.svg");
        // Reference icons come from the packaging folder of the source tree, found through
        // KELVO_SOURCE_DIR, so that variable must be set for the comparisons to hold.
        const QString packaged = QDir(qEnvironmentVariable("KELVO_SOURCE_DIR")).filePath(QStringLiteral("packaging/"));
        const QString yaml = writeSource(QStringLiteral("s.yaml"), source({QStringLiteral("T")}, 1));
        // Taken before any install, so the final comparison shows uninstalling the last bank takes
        // the icons away again.
        const QStringList before = snapshot(m_dir->path());
        for (const QString &name : {QStringLiteral("one"), QStringLiteral("two")})
            QCOMPARE(tool({QStringLiteral("install"), yaml, QStringLiteral("--name"), name}).exitCode, 0);
        // Both installs share one icon file, and it matches the packaged SVG byte for byte.
        QCOMPARE(fileSha256(svg), fileSha256(packaged + QStringLiteral("io.github.kelvo.Kelvo.svg")));
        for (const QString &size : {QStringLiteral("48x48"), QStringLiteral("256x256")})
            QCOMPARE(fileSha256(icons + QStringLiteral("/%1/apps/io.github.kelvo.Kelvo.png").arg(size)),
                     fileSha256(packaged + QStringLiteral("icons/%1.png").arg(size)));
        // "Desktop Entry/Icon" reads the key inside the group without beginGroup; the entry names
        // the icon by theme name, not by path.
        QSettings entry(entryFile(QStringLiteral("one")), QSettings::IniFormat);
        QCOMPARE(entry.value(QStringLiteral("Desktop Entry/Icon")).toString(), QStringLiteral("io.github.kelvo.Kelvo"));

        // Bank two still uses the icon, so removing one leaves it.
        QCOMPARE(tool({QStringLiteral("uninstall"), QStringLiteral("one")}).exitCode, 0);
        QVERIFY(QFileInfo::exists(svg));
        // Once the last bank is gone, the whole icons folder under the data folder goes too,
        // including the folders install created for it.
        QCOMPARE(tool({QStringLiteral("uninstall"), QStringLiteral("two")}).exitCode, 0);
        QVERIFY(!QFileInfo::exists(dataHome() + QStringLiteral("/icons")));
        // Uninstall keeps the folders data/, data/kelvo/, banks/ and applications/. These exact
        // entries, each marked with a trailing '/', are dropped before comparing, so any other
        // leftover still shows.
        QStringList after = snapshot(m_dir->path());
        after.removeAll(QStringLiteral("data/kelvo/"));
        after.removeAll(QStringLiteral("data/kelvo/banks/"));
        after.removeAll(QStringLiteral("data/applications/"));
        after.removeAll(QStringLiteral("data/"));
        QCOMPARE(after, before);

        // Someone else's icon file under the same name is neither replaced nor removed.
        QVERIFY(QDir().mkpath(QFileInfo(svg).path()));
        QVERIFY(!writeSource(QStringLiteral("data/icons/hicolor/scalable/apps/io.github.kelvo.Kelvo.svg"), "<svg/>\n")
                     .isEmpty());
        // Installing and uninstalling with that file present both succeed, and the file's content
        // is untouched.
        QCOMPARE(tool({QStringLiteral("install"), yaml, QStringLiteral("--name"), QStringLiteral("one")}).exitCode, 0);
        QCOMPARE(tool({QStringLiteral("uninstall"), QStringLiteral("one")}).exitCode, 0);
        QFile own(svg);
        QVERIFY(own.open(QIODevice::ReadOnly));
        QCOMPARE(own.readAll(), QByteArray("<svg/>\n"));
    }

    // The entry is in Kelvo's own categories and passes desktop-file-validate, also when
    // the data folder's path needs quoting in the Exec line.
    void entryIsValid_data()
    {
        // The second row's folder holds a space, quotes, a dollar sign and a percent sign, so the
        // Exec line must quote and escape the link path.
        QTest::addColumn<QString>("dataFolder");
        QTest::newRow("plain path") << "data";
        QTest::newRow("spaces, quotes, dollar, percent") << "my data/it's \"$HOME\" 100%";
    }

    void entryIsValid()
    {
        // The first check below compares with the packaged desktop file and does not depend on the
        // row.
        QFETCH(QString, dataFolder);
        // QSettings would cut the value at its first ';': read the line itself.
        QFile own(QDir(qEnvironmentVariable("KELVO_SOURCE_DIR"))
                      .filePath(QStringLiteral("packaging/io.github.kelvo.Kelvo.desktop")));
        QVERIFY(own.open(QIODevice::ReadOnly));
        // MultilineOption makes ^ and $ match at each line, so captured(1) is the rest of the
        // Categories line.
        const QRegularExpressionMatch categories =
            QRegularExpression(QStringLiteral("^Categories=(.*)$"), QRegularExpression::MultilineOption)
                .match(QString::fromUtf8(own.readAll()));
        QVERIFY(categories.hasMatch());
        // The entries install writes and the packaged entry must agree on categories.
        QCOMPARE(DesktopEntry::categories(), categories.captured(1));

        // This row's data folder does not exist yet; install creates it.
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(dataFolder));
        const QString yaml = writeSource(QStringLiteral("s.yaml"), source({QStringLiteral("T")}, 1));
        const ToolRun run = ToolRun::run(
            {QStringLiteral("install"), yaml, QStringLiteral("--name"), QStringLiteral("b")}, QString(), env);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const QString entry = path(dataFolder) + QStringLiteral("/applications/io.github.kelvo.Kelvo.bank-b.desktop");
        QVERIFY(QFileInfo::exists(entry));
        // The validator is optional. Skipping comes after the install checks, so those still run
        // without it.
        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (validator.isEmpty())
            QSKIP("desktop-file-validate is not installed");
        QProcess validate;
        validate.start(validator, {entry});
        // Fails if the validator did not start or did not finish within waitForFinished's default
        // time.
        QVERIFY(validate.waitForFinished());
        // The validator may report problems with exit 0, so its output is also searched for
        // "error:".
        const QString said = QString::fromUtf8(validate.readAllStandardOutput() + validate.readAllStandardError());
        QVERIFY2(validate.exitCode() == 0 && !said.contains(QStringLiteral("error:")), qPrintable(said));
    }

    // The Exec argument of the entry, unquoted as a launcher does, is the link's path.
    void execArgument_data()
    {
        // Rows show the quoting rule as C++ literals, so each backslash in the Exec text appears
        // doubled in the source.
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("expected");   // the text of the Exec line
        // A path with no reserved character is written as it is, unquoted.
        QTest::newRow("plain") << "/home/a/.local/share/kelvo/banks/x/kelvo"
                               << "/home/a/.local/share/kelvo/banks/x/kelvo";
        // A space alone is enough to put the path in double quotes.
        QTest::newRow("space") << "/home/a b/kelvo"
                               << "\"/home/a b/kelvo\"";
        // Inside quotes, $ and ` each get two backslashes: the literal "\\\\$" is the text \\$.
        // One backslash belongs to the quoting, and that backslash is itself escaped as part of
        // the string value.
        QTest::newRow("dollar and backtick") << "/h/$x`y`/kelvo"
                                             << "\"/h/\\\\$x\\\\`y\\\\`/kelvo\"";
        // A double quote inside the path is escaped the same way, with two backslashes before it.
        QTest::newRow("double quote") << "/h/\"q\"/kelvo"
                                      << "\"/h/\\\\\"q\\\\\"/kelvo\"";
        // One backslash in the path becomes four in the Exec text, since both layers escape it.
        QTest::newRow("backslash") << "/h/a\\b/kelvo"
                                   << "\"/h/a\\\\\\\\b/kelvo\"";
        // A percent sign is doubled, and because it is not reserved for quoting the path stays
        // unquoted.
        QTest::newRow("percent, no other reserved") << "/h/100%/kelvo"
                                                    << "/h/100%%/kelvo";
        // A single quote makes the path quoted but is not itself escaped.
        QTest::newRow("single quote") << "/h/it's/kelvo"
                                      << "\"/h/it's/kelvo\"";
    }

    void execArgument()
    {
        QFETCH(QString, argument);
        QFETCH(QString, expected);
        // Calls the function directly, with no tool run, and requires the exact text.
        QCOMPARE(DesktopEntry::execArgument(argument), expected);
    }

    // From an installed tree (bin/kelvo-bank, lib/kelvo/kelvo) the tool links lib/kelvo/kelvo;
    // --program names another; without any, nothing is installed and the paths tried are named.
    void programToLink_data()
    {
        QTest::addColumn<QString>("toolCopy");        // where the tool runs from, in the test folder
        QTest::addColumn<QString>("programFile");     // an executable made in the test folder, or empty
        QTest::addColumn<QString>("programOption");   // --program, or empty
        QTest::addColumn<QString>("linked");          // expected link target; empty: refused
        QTest::addColumn<QString>("error");

        // The tool sits in prefix/bin, and the program is found at prefix/lib/kelvo/kelvo, one
        // level up from the tool's folder.
        QTest::newRow("installed tree") << "prefix/bin/kelvo-bank"
                                        << "prefix/lib/kelvo/kelvo"
                                        << ""
                                        << "prefix/lib/kelvo/kelvo"
                                        << "";
        // With no lib/kelvo/kelvo, the program beside the tool is linked.
        QTest::newRow("build folder") << "build/bin/kelvo-bank"
                                      << "build/bin/kelvo"
                                      << ""
                                      << "build/bin/kelvo"
                                      << "";
        // With neither place holding a program, --program supplies it.
        QTest::newRow("given with --program") << "alone/kelvo-bank"
                                              << "elsewhere/kelvo"
                                              << "elsewhere/kelvo"
                                              << "elsewhere/kelvo"
                                              << "";
        // Both places tried are named in the error. The backslashes escape the parentheses, since
        // error is a regular expression.
        QTest::newRow("no program") << "alone/kelvo-bank"
                                    << ""
                                    << ""
                                    << ""
                                    << "no installed Kelvo program to link \\(.*/lib/kelvo/kelvo does not exist; "
                                       ".*/alone/kelvo does not exist\\)";
        // A program does exist at prefix/lib/kelvo/kelvo, yet a missing --program is refused
        // rather than replaced by it.
        QTest::newRow("--program missing")
            << "prefix/bin/kelvo-bank"
            << "prefix/lib/kelvo/kelvo"
            << "nothing/kelvo"
            << ""
            << "the program given with --program cannot be linked: .*/nothing/kelvo does not exist";
        // s.yaml is the source written before the run, so it exists but is not executable.
        QTest::newRow("--program not executable") << "alone/kelvo-bank"
                                                  << ""
                                                  << "s.yaml"
                                                  << ""
                                                  << "--program cannot be linked: .*/s.yaml is not executable";
    }

    void programToLink()
    {
        QFETCH(QString, toolCopy);
        QFETCH(QString, programFile);
        QFETCH(QString, programOption);
        QFETCH(QString, linked);
        QFETCH(QString, error);

        // Copies the tool to the row's path; copyTool creates the folders on the way.
        QVERIFY(copyTool(path(toolCopy)));
        if (!programFile.isEmpty()) {
            QVERIFY(QDir().mkpath(QFileInfo(path(programFile)).absolutePath()));
            // A copy of the real built program, so the file is executable.
            QVERIFY(QFile::copy(builtProgram(), path(programFile)));
        }
        const QString yaml = writeSource(QStringLiteral("s.yaml"), source({QStringLiteral("T")}, 1));
        QStringList arguments{QStringLiteral("install"), yaml, QStringLiteral("--name"), QStringLiteral("b")};
        // --program is given as an absolute path inside the test folder.
        if (!programOption.isEmpty())
            arguments << QStringLiteral("--program") << path(programOption);
        // Taken after the tool, program and source are in place, so only the tool's own writes are
        // compared.
        const QStringList before = snapshot(m_dir->path());
        const ToolRun run = runCopy(path(toolCopy), arguments);
        // An empty linked column marks a refusal. The error pattern is searched anywhere in
        // stderr, and "nothing installed" must also appear.
        if (linked.isEmpty()) {
            QCOMPARE(run.exitCode, 2);
            QVERIFY2(QRegularExpression(error).match(run.err).hasMatch(), qPrintable(run.err));
            QVERIFY2(run.err.contains(QStringLiteral("nothing installed")), qPrintable(run.err));
            QCOMPARE(snapshot(m_dir->path()), before);
        } else {
            QVERIFY2(run.exitCode == 0, qPrintable(run.err));
            // symLinkTarget gives an absolute path, compared with the row's path inside the test
            // folder.
            QCOMPARE(QFileInfo(bankFolder(QStringLiteral("b")) + QStringLiteral("/kelvo")).symLinkTarget(),
                     path(linked));
        }
    }

    // Bad input: a clear error naming what is wrong, and an earlier bank of the same name,
    // its entry and everything else stay as they were.
    void refusedInstallChangesNothing_data()
    {
        QTest::addColumn<QString>("input");   // a file name in the test folder
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("damage");   // what to do to the data folder first
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error");   // a pattern

        // Shared by every row that refuses a name, so each of them also checks the list of allowed
        // characters.
        const QString allowed = QStringLiteral("allowed are letters A-Z and a-z, digits 0-9, '-' and '_'");
        // Check errors end with exit 1. The (.*\n)* part lets any number of lines sit between the
        // first error and the summary.
        QTest::newRow("source with errors") << "broken.yaml"
                                            << "keep"
                                            << "" << 1
                                            << "broken.yaml:\\d+:\\d+: error: .*\n(.*\n)*.*broken.yaml: 1 error\\(s\\) "
                                               "found by check; nothing installed";
        // A bank whose second question fails check is refused with exit 1, and the error names
        // question 2.
        QTest::newRow("bank that check rejects")
            << "rejected.abs"
            << "keep"
            << "" << 1
            << "rejected.abs: error: question 2: .*\n(.*\n)*.*rejected.abs: \\d+ error\\(s\\) found by check";
        QTest::newRow("not a bank nor a source") << "notes.txt"
                                                 << "keep"
                                                 << "" << 2 << "notes.txt: neither an SQLite bank nor a YAML source";
        QTest::newRow("missing input") << "missing.yaml"
                                       << "keep"
                                       << "" << 2 << "missing.yaml: no such file";
        QTest::newRow("name with a space") << "good.yaml"
                                           << "my bank"
                                           << "" << 2 << "'my bank' holds ' ', which is not allowed; " + allowed;
        QTest::newRow("name with a slash") << "good.yaml"
                                           << "a/b"
                                           << "" << 2 << "'a/b' holds '/'.*; " + allowed;
        QTest::newRow("name with a dot") << "good.yaml"
                                         << ".."
                                         << "" << 2 << "'\\.\\.' holds '\\.'.*; " + allowed;
        QTest::newRow("name with a letter outside ASCII") << "good.yaml"
                                                          << "caf\u00e9"
                                                          << "" << 2 << "holds '\u00e9'.*; " + allowed;
        QTest::newRow("name starting with '-'") << "good.yaml"
                                                << "-x"
                                                << "" << 2 << "'-x' starts with '-'; " + allowed;
        // 65 characters is one more than the 64 the message names.
        QTest::newRow("name too long") << "good.yaml" << QString(65, QLatin1Char('n')) << "" << 2
                                       << "longer than 64 characters; " + allowed;
        QTest::newRow("empty name") << "good.yaml"
                                    << ""
                                    << "" << 2 << "the name is empty; " + allowed;
        // "other" is a new name, so install must create a folder inside the read-only banks
        // folder.
        QTest::newRow("read-only data folder")
            << "good.yaml"
            << "other"
            << "read-only" << 2
            << "the folder .*/data/kelvo/banks cannot be written \\(Permission denied\\); nothing installed";
        // "keep" already exists, so a reinstall must write inside its read-only folder.
        QTest::newRow("read-only bank folder")
            << "good.yaml"
            << "keep"
            << "read-only-bank" << 2 << "the folder .*/banks/keep cannot be written .*; nothing installed";
        // The applications path is made a regular file, so the entry has nowhere to go.
        QTest::newRow("applications folder is a file")
            << "good.yaml"
            << "other"
            << "applications-file" << 2 << "/data/applications is not a folder; nothing installed";
        // db.abs becomes a folder, which install will not replace.
        QTest::newRow("bank path taken by a folder")
            << "good.yaml"
            << "keep"
            << "db.abs-folder" << 2 << "/banks/keep/db.abs: exists and is not a regular file";
    }

    void refusedInstallChangesNothing()
    {
        QFETCH(QString, input);
        QFETCH(QString, name);
        QFETCH(QString, damage);
        QFETCH(int, exitCode);
        QFETCH(QString, error);

        // Every input is written for every row, used or not, so the before and after snapshots
        // both include them all.
        writeSource(QStringLiteral("good.yaml"), source({QStringLiteral("Good")}, 1));
        // Replaces every "type: single" with "type: several"; with one question that is one
        // change, which check then reports.
        writeSource(QStringLiteral("broken.yaml"),
                    source({QStringLiteral("Broken")}, 1).replace("type: single", "type: several"));
        writeSource(QStringLiteral("notes.txt"), "questions: []\n");
        FixtureBank rejected;
        rejected.tests = {{1, QStringLiteral("T")}};
        // Question 2 differs from question 1 in its answer text, which lacks the "# ..." option
        // lines, and this is the question the row's error names.
        rejected.questions = {
            FixtureQuestion{1, QStringLiteral("int a;"), 0, QStringLiteral("# a<%RA%>\n# b\n"), {}, {}, {}},
            FixtureQuestion{2, QStringLiteral("int b;"), 0, QStringLiteral("no option line"), {}, {}, {}}};
        // Both questions are linked to test 1.
        rejected.links = {{1, 1}, {1, 2}};
        QString written;
        // On failure, write() leaves its report in `written`, which becomes the failure message.
        QVERIFY2(rejected.write(path(QStringLiteral("rejected.abs")), &written), qPrintable(written));

        // An earlier install that a refused one must leave alone.
        const ToolRun earlier = tool({QStringLiteral("install"), path(QStringLiteral("good.yaml")),
                                      QStringLiteral("--name"), QStringLiteral("keep")});
        QVERIFY2(earlier.exitCode == 0, qPrintable(earlier.err));

        QStringList prefix;
        // Read and execute for the owner only: the folder can still be listed and entered, so
        // snapshot() works, but nothing can be created in it.
        if (damage == QLatin1String("read-only") || damage == QLatin1String("read-only-bank")) {
            const QString folder = damage == QLatin1String("read-only") ? dataHome() + QStringLiteral("/kelvo/banks")
                                                                        : bankFolder(QStringLiteral("keep"));
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            // Root writes anywhere: run the tool without the capabilities that allow that.
            if (::geteuid() == 0) {
                const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
                if (setpriv.isEmpty())
                    QSKIP("running as root without setpriv: a read-only folder cannot be made");
                prefix << setpriv << QStringLiteral("--inh-caps=-all")
                       << QStringLiteral("--bounding-set=-dac_override,-dac_read_search") << QStringLiteral("--");
            }
        } else if (damage == QLatin1String("applications-file")) {
            // Removes the applications folder the earlier install made and puts a regular file at
            // its path.
            QVERIFY(QDir(dataHome() + QStringLiteral("/applications")).removeRecursively());
            QVERIFY(writeSource(QStringLiteral("data/applications"), "not a folder\n").size() > 0);
        } else if (damage == QLatin1String("db.abs-folder")) {
            // Swaps keep's bank file for an empty folder of the same name.
            QVERIFY(QFile::remove(bankFolder(QStringLiteral("keep")) + QStringLiteral("/db.abs")));
            QVERIFY(QDir().mkpath(bankFolder(QStringLiteral("keep")) + QStringLiteral("/db.abs")));
        }

        // Taken after the damage, so only the refused run's own changes can make the final
        // comparison fail.
        const QStringList before = snapshot(m_dir->path());
        const QStringList arguments{QStringLiteral("install"), path(input), QStringLiteral("--name"), name};
        ToolRun run;
        // Without setpriv the usual helper runs the tool. Otherwise setpriv is started directly,
        // taken off the front of prefix, with its options, then the tool's path, then the tool's
        // arguments.
        if (prefix.isEmpty()) {
            run = tool(arguments);
        } else {
            QProcess process;
            // The same environment as tool(), so the read-only folders under this test's data
            // folder are the ones the tool meets.
            process.setProcessEnvironment(environment());
            process.start(prefix.takeFirst(), prefix + QStringList{ToolRun::toolPath()} + arguments);
            // Waits up to 120000 ms, that is two minutes. Only the exit code and stderr are kept,
            // as only those are checked.
            QVERIFY(process.waitForFinished(120000));
            run.exitCode = process.exitCode();
            run.err = QString::fromUtf8(process.readAllStandardError());
        }
        // Write permission is restored on both folders for every row, whether or not the row
        // removed it, so that the final snapshot and cleanup() can work in them. Permissions are
        // not part of a snapshot.
        QFile::setPermissions(dataHome() + QStringLiteral("/kelvo/banks"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile::setPermissions(bankFolder(QStringLiteral("keep")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        QCOMPARE(run.exitCode, exitCode);
        // A search, not a full match, so the pattern may sit anywhere in stderr.
        QVERIFY2(QRegularExpression(error).match(run.err).hasMatch(), qPrintable(run.err));
        QCOMPARE(snapshot(m_dir->path()), before);
    }

    // Usage errors of the three commands: exit 2, the command named, nothing written.
    void usage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        // s.yaml exists in the working folder, so the refusal is for the missing --name alone.
        QTest::newRow("install without --name") << QStringList{QStringLiteral("install"), QStringLiteral("s.yaml")}
                                                << "kelvo-bank install: no name given (--name NAME)";
        QTest::newRow("install without a file")
            << QStringList{QStringLiteral("install"), QStringLiteral("--name"), QStringLiteral("x")}
            << "kelvo-bank install: no input file given";
        QTest::newRow("list with a file") << QStringList{QStringLiteral("list"), QStringLiteral("s.yaml")}
                                          << "kelvo-bank list: takes no file, got: s.yaml";
        QTest::newRow("uninstall without a name")
            << QStringList{QStringLiteral("uninstall")} << "kelvo-bank uninstall: no name given";
        // uninstall takes the name as an argument and has no --name option.
        QTest::newRow("uninstall with --name")
            << QStringList{QStringLiteral("uninstall"), QStringLiteral("--name"), QStringLiteral("x")}
            << "kelvo-bank uninstall: Unknown option 'name'.";
    }

    void usage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        // Written so that rows naming s.yaml point at a real file.
        writeSource(QStringLiteral("s.yaml"), source({QStringLiteral("T")}, 1));
        const QStringList before = snapshot(m_dir->path());
        // The working folder is the test folder, so the relative name s.yaml resolves to the file
        // just written.
        const ToolRun run = ToolRun::run(arguments, m_dir->path(), environment());
        QCOMPARE(run.exitCode, 2);
        // The usage message must be the very start of stderr, after "kelvo-bank" and the command.
        QVERIFY2(run.err.startsWith(error), qPrintable(run.err));
        QCOMPARE(snapshot(m_dir->path()), before);
    }

    // list: name, tests, questions and folder of each bank; a bank that cannot be read is
    // named on stderr and the others are still listed.
    void list()
    {
        // With no banks, list still exits 0 and names the banks folder it looked in, even though
        // that folder does not exist yet.
        ToolRun run = tool({QStringLiteral("list")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.startsWith(QStringLiteral("No banks installed (looked in %1/kelvo/banks").arg(dataHome())),
                 qPrintable(run.out));

        // alpha has 2 tests of 2 questions, 4 in all; beta_2 has 1 test of 3 questions.
        const QString a =
            writeSource(QStringLiteral("a.yaml"), source({QStringLiteral("A1"), QStringLiteral("A2")}, 2));
        const QString b = writeSource(QStringLiteral("b.yaml"), source({QStringLiteral("B1")}, 3));
        QCOMPARE(tool({QStringLiteral("install"), a, QStringLiteral("--name"), QStringLiteral("alpha")}).exitCode, 0);
        QCOMPARE(tool({QStringLiteral("install"), b, QStringLiteral("--name"), QStringLiteral("beta_2")}).exitCode, 0);
        run = tool({QStringLiteral("list")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(run.err, QString());
        // One header line followed by one line per bank.
        const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        // Splitting on runs of whitespace makes the comparison independent of column widths.
        const QRegularExpression spaces(QStringLiteral("\\s+"));
        QCOMPARE(lines[0].split(spaces),
                 (QStringList{QStringLiteral("NAME"), QStringLiteral("TESTS"), QStringLiteral("QUESTIONS"),
                              QStringLiteral("WHERE")}));
        QCOMPARE(lines[1].split(spaces),
                 (QStringList{QStringLiteral("alpha"), QStringLiteral("2"), QStringLiteral("4"),
                              bankFolder(QStringLiteral("alpha"))}));
        QCOMPARE(lines[2].split(spaces),
                 (QStringList{QStringLiteral("beta_2"), QStringLiteral("1"), QStringLiteral("3"),
                              bankFolder(QStringLiteral("beta_2"))}));

        // Cutting db.abs to 10 bytes leaves a file that cannot be read as a bank.
        QVERIFY(QFile::resize(bankFolder(QStringLiteral("alpha")) + QStringLiteral("/db.abs"), 10));
        // The link is replaced by one pointing at gone/kelvo, a path that does not exist.
        QVERIFY(QFile::remove(bankFolder(QStringLiteral("beta_2")) + QStringLiteral("/kelvo")));
        QVERIFY(QFile::link(path(QStringLiteral("gone/kelvo")),
                            bankFolder(QStringLiteral("beta_2")) + QStringLiteral("/kelvo")));
        run = tool({QStringLiteral("list")});
        // Exit 1 when a bank has a fault, yet both banks are still listed on stdout.
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(bankFolder(QStringLiteral("alpha")) + QStringLiteral("/db.abs")),
                 qPrintable(run.err));
        QVERIFY2(run.err.contains(
                     QStringLiteral("points to %1, which does not exist").arg(path(QStringLiteral("gone/kelvo")))),
                 qPrintable(run.err));
        // The unreadable bank shows "-" for tests and questions but still shows its folder. The
        // folder path is escaped for use inside the pattern.
        QVERIFY2(run.out.contains(
                     QRegularExpression(QStringLiteral("\nalpha +- +- +%1\n")
                                            .arg(QRegularExpression::escape(bankFolder(QStringLiteral("alpha")))))),
                 qPrintable(run.out));
        // beta_2's bank is intact, so its counts still show; the broken link is reported on stderr
        // only.
        QVERIFY2(run.out.contains(QRegularExpression(QStringLiteral("\nbeta_2 +1 +3 "))), qPrintable(run.out));
    }

    // uninstall removes the bank's folder and entry and nothing else; what it cannot remove
    // cleanly it refuses, changing nothing.
    void uninstall_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("extra");   // a file put into the bank's folder first
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");   // on stdout when removed, else on stderr

        // On success the message names the removed folder and the removed entry.
        QTest::newRow("installed bank") << "alpha"
                                        << "" << 0 << "Removed 'alpha': .*/banks/alpha, .*bank-alpha.desktop";
        // The $ anchors the message to the end of its line, because uninstall() matches with
        // MultilineOption.
        QTest::newRow("not installed") << "gamma"
                                       << "" << 2 << "no bank named 'gamma' is installed in .*/data/kelvo/banks$";
        // The refusal names the foreign file and offers two ways forward; uninstallForce checks
        // both of them.
        QTest::newRow("foreign file in the folder")
            << "alpha"
            << "notes.txt" << 2
            << "banks/alpha holds what install did not put there \\(notes.txt\\); nothing removed. "
               "Move it out of the folder and run 'kelvo-bank uninstall alpha' again, or run "
               "'kelvo-bank uninstall alpha --force' to remove only what install made \\(db.abs, "
               "the link kelvo and the menu entry\\) and keep the folder with the rest$";
        // The name rule also covers uninstall, so a path such as ../alpha is refused before
        // anything is touched.
        QTest::newRow("name not allowed") << "../alpha"
                                          << "" << 2 << "'\\.\\./alpha' holds '\\.'.*allowed are letters";
    }

    // --force removes what install made and keeps the folder with the rest; the advice of the
    // refusal works.
    void uninstallForce()
    {
        const QString yaml = writeSource(QStringLiteral("s.yaml"), source({QStringLiteral("T")}, 1));
        QCOMPARE(tool({QStringLiteral("install"), yaml, QStringLiteral("--name"), QStringLiteral("alpha")}).exitCode,
                 0);
        // The bank folder exists after the install, so writeSource can put a foreign file straight
        // into it.
        QVERIFY(!writeSource(QStringLiteral("data/kelvo/banks/alpha/notes.txt"), "mine\n").isEmpty());
        QVERIFY(QDir().mkpath(bankFolder(QStringLiteral("alpha")) + QStringLiteral("/results")));
        // --force removes only what install made, even though the folder holds a file and a
        // subfolder install did not put there.
        const ToolRun run = tool({QStringLiteral("uninstall"), QStringLiteral("alpha"), QStringLiteral("--force")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(run.err, QString());
        const QString folder = bankFolder(QStringLiteral("alpha"));
        // The exact stdout: the three removed paths, then the kept folder with its remaining
        // entries. Here %1 is the bank folder and %2 the entry file.
        const QString said =
            QStringLiteral("Removed 'alpha': %1/db.abs, %1/kelvo, %2; kept %1, which holds notes.txt, results\n")
                .arg(folder, entryFile(QStringLiteral("alpha")));
        QCOMPARE(run.out, said);
        // Only the foreign file and folder are left.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
                 (QStringList{QStringLiteral("notes.txt"), QStringLiteral("results")}));
        QVERIFY(!QFileInfo::exists(entryFile(QStringLiteral("alpha"))));

        // Moved away as the refusal says, the rest goes without --force.
        QCOMPARE(tool({QStringLiteral("install"), yaml, QStringLiteral("--name"), QStringLiteral("alpha")}).exitCode,
                 0);
        // Moves the foreign file out and removes the subfolder, leaving only install's own files.
        QVERIFY(QFile::rename(folder + QStringLiteral("/notes.txt"), path(QStringLiteral("notes.txt"))));
        QVERIFY(QDir(folder + QStringLiteral("/results")).removeRecursively());
        // Without foreign content, a plain uninstall removes the folder itself.
        QCOMPARE(tool({QStringLiteral("uninstall"), QStringLiteral("alpha")}).exitCode, 0);
        QVERIFY(!QFileInfo::exists(folder));
    }

    // list names each fault with a step that mends it, and install takes that step.
    void listAdvisesStepsInstallTakes_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("advice");   // a pattern for stderr
        // The $ after \n makes the advice the last line of stderr.
        QTest::newRow("db.abs is a folder")
            << "db.abs-folder"
            << "banks/alpha/db.abs: is not what install put there \\(a bank file and a link to the program\\); move it "
               "away, then install the bank again \\(kelvo-bank install BANK --name alpha\\)\n$";
        QTest::newRow("link is a file")
            << "kelvo-file"
            << "banks/alpha/kelvo: is not what install put there .*; move it away, then install the bank again";
        // A missing link needs no moving away; install simply makes it again.
        QTest::newRow("link is gone")
            << "no-link"
            << "banks/alpha/kelvo: the link to the program is missing; install the bank again \\(kelvo-bank install "
               "BANK --name alpha\\)\n$";
        QTest::newRow("bank is gone") << "no-bank"
                                      << "banks/alpha/db.abs.*; install the bank again";
    }

    void listAdvisesStepsInstallTakes()
    {
        QFETCH(QString, damage);
        QFETCH(QString, advice);
        const QString yaml = writeSource(QStringLiteral("s.yaml"), source({QStringLiteral("T")}, 1));
        QCOMPARE(tool({QStringLiteral("install"), yaml, QStringLiteral("--name"), QStringLiteral("alpha")}).exitCode,
                 0);
        const QString folder = bankFolder(QStringLiteral("alpha"));
        // The path install refuses to replace, where the row creates one. It stays empty when the
        // row only deletes a file, since install then just fills the gap.
        QString blocker;
        if (damage == QLatin1String("db.abs-folder")) {
            blocker = folder + QStringLiteral("/db.abs");
            // db.abs is swapped for a folder of the same name.
            QVERIFY(QFile::remove(blocker));
            QVERIFY(QDir().mkpath(blocker));
        } else if (damage == QLatin1String("kelvo-file")) {
            blocker = folder + QStringLiteral("/kelvo");
            QVERIFY(QFile::remove(blocker));
            // The link is swapped for a regular file; the bank folder exists, so writeSource can
            // write there.
            QVERIFY(!writeSource(QStringLiteral("data/kelvo/banks/alpha/kelvo"), "#!/bin/sh\n").isEmpty());
        } else {
            // Deletes the link or the bank file, whichever the row names.
            QVERIFY(QFile::remove(
                folder + (damage == QLatin1String("no-link") ? QStringLiteral("/kelvo") : QStringLiteral("/db.abs"))));
        }
        const ToolRun run = tool({QStringLiteral("list")});
        // The faulty bank still appears in the listing, with exit 1.
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(QRegularExpression(advice).match(run.err).hasMatch(), qPrintable(run.err));
        QVERIFY2(run.out.contains(QStringLiteral("alpha")), qPrintable(run.out));

        // Install refuses while the blocker is there; once it is moved away, install mends it.
        if (!blocker.isEmpty()) {
            QCOMPARE(
                tool({QStringLiteral("install"), yaml, QStringLiteral("--name"), QStringLiteral("alpha")}).exitCode, 2);
            QVERIFY(QFile::rename(blocker, path(QStringLiteral("moved"))));
        }
        // The advised step, install again, must mend every fault, after which list reports nothing
        // on stderr and exits 0.
        const ToolRun again =
            tool({QStringLiteral("install"), yaml, QStringLiteral("--name"), QStringLiteral("alpha")});
        QVERIFY2(again.exitCode == 0, qPrintable(again.err));
        const ToolRun listed = tool({QStringLiteral("list")});
        QCOMPARE(listed.err, QString());
        QCOMPARE(listed.exitCode, 0);
    }

    void uninstall()
    {
        QFETCH(QString, name);
        QFETCH(QString, extra);
        QFETCH(int, exitCode);
        QFETCH(QString, message);

        const QString yaml = writeSource(QStringLiteral("s.yaml"), source({QStringLiteral("T")}, 1));
        // Two banks, so the check below can show that removing alpha leaves beta whole.
        for (const QString &n : {QStringLiteral("alpha"), QStringLiteral("beta")})
            QCOMPARE(tool({QStringLiteral("install"), yaml, QStringLiteral("--name"), n}).exitCode, 0);
        // Someone else's entry in the same folder.
        QVERIFY(!writeSource(QStringLiteral("data/applications/other.desktop"), "[Desktop Entry]\n").isEmpty());
        // The bank folder exists after the install, so the extra file can be written straight into
        // it.
        if (!extra.isEmpty())
            QVERIFY(!writeSource(QStringLiteral("data/kelvo/banks/alpha/") + extra, "mine\n").isEmpty());

        const QStringList before = snapshot(m_dir->path());
        const ToolRun run = tool({QStringLiteral("uninstall"), name});
        QCOMPARE(run.exitCode, exitCode);
        // Refusal messages are on stderr and matched line by line. The tree must be exactly as
        // before.
        if (exitCode != 0) {
            QVERIFY2(QRegularExpression(message, QRegularExpression::MultilineOption).match(run.err).hasMatch(),
                     qPrintable(run.err));
            QCOMPARE(snapshot(m_dir->path()), before);
            return;
        }
        QVERIFY2(QRegularExpression(message).match(run.out).hasMatch(), qPrintable(run.out));
        QStringList expected;
        // Expected is the before snapshot minus alpha's folder and alpha's entry. The icons stay
        // in it because beta still uses them.
        for (const QString &entry : before)
            if (!entry.startsWith(QStringLiteral("data/kelvo/banks/alpha"))
                && !entry.contains(QStringLiteral("bank-alpha.desktop")))
                expected << entry;
        QCOMPARE(snapshot(m_dir->path()), expected);
        // beta's folder is still there after alpha's removal.
        QVERIFY(QFileInfo(bankFolder(QStringLiteral("beta"))).isDir());
    }
};

// Runs the test object with a core application, with no GUI.
QTEST_GUILESS_MAIN(TestBankInstall)
#include "tst_tool_install.moc"
