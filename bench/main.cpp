// kelvo-bench: measures the program against its own references in one run and prints one
// table. Runs offscreen (it sets QT_QPA_PLATFORM=offscreen for itself and its children).
//   kelvo-bench [--only startup,catalogue,memory,click,largeclick,starttest,next,review,tokenizer,verify]   a subset of
//   the rows kelvo-bench --write-bank FILE                                        writes the bank only
// Exit status 0 when every figure holds its target, 1 when one misses, 2 when a
// measurement could not be made.
#include "BankGenerator.h"
#include "ChildProgram.h"
#include "ResultTable.h"
#include "Samples.h"
#include "SqliteReference.h"
#include "TokenizerBench.h"
#include "VerifyBench.h"
#include "WindowBench.h"

#include <core/TextLines.h>

#include <widgets/Fonts.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

namespace {

// Measured rounds in each start-up series; measureStartup and catalogueRow each run one more round
// first that records nothing.
constexpr int kStartupRuns = 11;
// Moves per test in nextRows, and so the sample count behind its median and 95th percentile.
constexpr int kMoves = 200;
// Seven child processes of six clicks each yield 7 first-click samples and 35 later-click samples.
constexpr int kClickProcesses = 7;
constexpr int kClicksPerProcess = 6;
// The large test gets 3 processes of 3 clicks, 9 samples, and the same number of SQLite reference
// look-ups in the same loop.
constexpr int kLargeClickProcesses = 3;
constexpr int kLargeClicksPerProcess = 3;
// KiB per MiB: resident sets arrive in KiB, so 81,920 KiB divides to 80.0 MiB.
constexpr double kMiB = 1024.0;

// Progress goes to standard error so that standard output carries only the table, the notes and
// the problems.
void say(const QString &line)
{
    std::fprintf(stderr, "%s\n", qPrintable(line));
}

// State shared by every row function: where the child programs and the generated bank are, the
// bank's layout, and what the report will print.
struct Run
{
    QString binDir;
    QString bankFolder;
    QString bankPath;
    BenchBankLayout layout;
    ResultTable table;
    // Measurements that could not be made; any entry makes main exit with 2, whatever the table
    // says.
    QStringList problems;
    QStringList notes;   // printed below the table
};

// All four series come from the same rounds; emptyResidentKiB is the baseline that memoryRow
// subtracts.
struct StartupFigures
{
    Samples program;
    Samples emptyWindow;
    Samples textWindow;
    Samples emptyResidentKiB;
};

// The three programs in the same order every round; one unmeasured round first fills the
// page cache.
std::optional<StartupFigures> measureStartup(Run &run)
{
    const QString program = run.binDir + QStringLiteral("/kelvo-bench-startup");
    const QString empty = run.binDir + QStringLiteral("/kelvo-bench-empty-window");
    const QString text = run.binDir + QStringLiteral("/kelvo-bench-text-window");
    // The start-up programs get no --bank-dir here, so they read the sample bank next to
    // themselves; without it the series is reported as a problem instead of being timed.
    if (!QFileInfo::exists(run.binDir + QStringLiteral("/db.abs"))) {
        run.problems
            << QStringLiteral("the sample bank %1/db.abs is missing: build the sample_bank target").arg(run.binDir);
        return std::nullopt;
    }
    say(QStringLiteral("start-up: %1 rounds of the three programs...").arg(kStartupRuns));
    StartupFigures figures;
    // i starts at -1, so 12 rounds run and the one at i = -1 is dropped by the continue below,
    // leaving 11 samples per series.
    for (int i = -1; i < kStartupRuns; ++i) {
        const ChildRun a = runChildProgram(empty, {}, 30000);
        const ChildRun b = runChildProgram(text, {}, 30000);
        const ChildRun c = runChildProgram(program, {}, 30000);
        // A failure of any of the three children ends the whole series, so a partial set of
        // samples is never reported.
        for (const ChildRun *child : {&a, &b, &c})
            if (!child->ok) {
                run.problems << child->error;
                return std::nullopt;
            }
        if (i < 0)
            continue;
        figures.emptyWindow.add(a.firstPaintMs);
        figures.emptyResidentKiB.add(double(a.residentKiB));
        figures.textWindow.add(b.firstPaintMs);
        figures.program.add(c.firstPaintMs);
    }
    return figures;
}

void startupRow(Run &run, const StartupFigures &startup)
{
    // The target is relative to the text window, timed in the same rounds: 230 ms against 210 ms
    // is about 1.095, within the 1.15x limit.
    const double ratio = startup.program.median() / startup.textWindow.median();
    run.table.add({QStringLiteral("Start-up to the main window's first paint (median of %1)").arg(kStartupRuns),
                   formatMs(startup.program.median()),
                   QStringLiteral("text window %1").arg(formatMs(startup.textWindow.median())), formatRatio(ratio),
                   QStringLiteral("<= 1.15x"), ratio <= 1.15});
    // The empty-window comparison goes to the notes, not the table, so it cannot fail the run.
    run.notes << QStringLiteral("For comparison (no target): the empty Qt window paints after %1; start-up is %2 that, "
                                "the text window %3.")
                     .arg(formatMs(startup.emptyWindow.median()),
                          formatRatio(startup.program.median() / startup.emptyWindow.median()),
                          formatRatio(startup.textWindow.median() / startup.emptyWindow.median()));
}

// Start-up on a catalogue of 1,000 tests against one of 3, the two programs taking turns in
// the same rounds: what the catalogue costs before the first paint must not grow with it.
void catalogueRow(Run &run)
{
    // Two fresh banks that differ only in their number of tests; QTemporaryDir removes both
    // folders when the function returns.
    QTemporaryDir few;
    QTemporaryDir many;
    QString error;
    // The || stops at the first failing write, so `error` holds that write's message.
    if (!writeCatalogueBank(few.filePath(QStringLiteral("db.abs")), 3, &error)
        || !writeCatalogueBank(many.filePath(QStringLiteral("db.abs")), 1000, &error)) {
        run.problems << error;
        return;
    }
    say(QStringLiteral("catalogue: %1 rounds of start-up on 3 and on 1,000 tests...").arg(kStartupRuns));
    const QString program = run.binDir + QStringLiteral("/kelvo-bench-startup");
    Samples onFew;
    Samples onMany;
    // Same warm-up as measureStartup: the round at i = -1 runs both programs but records nothing,
    // and the two alternate so that drift hits both alike.
    for (int i = -1; i < kStartupRuns; ++i) {
        const ChildRun a = runChildProgram(program, {QStringLiteral("--bank-dir"), few.path()}, 30000);
        const ChildRun b = runChildProgram(program, {QStringLiteral("--bank-dir"), many.path()}, 30000);
        for (const ChildRun *child : {&a, &b})
            if (!child->ok) {
                run.problems << child->error;
                return;
            }
        if (i < 0)
            continue;
        onFew.add(a.firstPaintMs);
        onMany.add(b.firstPaintMs);
    }
    // With a 1.1x limit, 200 ms on 3 tests allows up to 220 ms on 1,000 tests.
    const double ratio = onMany.median() / onFew.median();
    run.table.add(
        {QStringLiteral("Start-up to the first paint, catalogue of 1,000 tests (median of %1)").arg(kStartupRuns),
         formatMs(onMany.median()), QStringLiteral("3 tests %1").arg(formatMs(onFew.median())), formatRatio(ratio),
         QStringLiteral("<= 1.1x"), ratio <= 1.1});
}

// A catalogue click to the question window's first frame, in fresh processes: the first
// click after start-up, and the clicks after it in the same process.
void clickRows(Run &run)
{
    say(QStringLiteral("catalogue clicks: %1 processes of %2 clicks...").arg(kClickProcesses).arg(kClicksPerProcess));
    Samples first;
    Samples later;
    for (int i = 0; i < kClickProcesses; ++i) {
        const ChildRun child =
            runChildProgram(run.binDir + QStringLiteral("/kelvo-bench-startup"),
                            {QStringLiteral("--bank-dir"), run.bankFolder, QStringLiteral("--clicks"),
                             QString::number(run.layout.clickTestId), QString::number(kClicksPerProcess)},
                            60000);
        // Each process must report exactly kClicksPerProcess times; a shorter list aborts both
        // rows rather than skew the medians.
        if (!child.ok || child.clickMs.size() != kClicksPerProcess) {
            run.problems << (child.ok ? QStringLiteral("the click run reported %1 clicks").arg(child.clickMs.size())
                                      : child.error);
            return;
        }
        // Only the first click of each process counts as a first click, since only it follows
        // start-up; clicks two to six go to the later set.
        first.add(child.clickMs.first());
        for (int k = 1; k < child.clickMs.size(); ++k)
            later.add(child.clickMs.at(k));
    }
    // Both click rows have an absolute 16 ms target; their ratio column only compares first and
    // later medians and decides nothing.
    run.table.add({QStringLiteral("Catalogue click to the question window's first paint, 14 questions: first click "
                                  "after start-up (median of %1)")
                       .arg(kClickProcesses),
                   formatMs(first.median()), QStringLiteral("later clicks %1").arg(formatMs(later.median())),
                   formatRatio(first.median() / later.median()), QStringLiteral("<= 16 ms"), first.median() <= 16});
    run.table.add({QStringLiteral("Catalogue click to the question window's first paint, 14 questions: later clicks "
                                  "(median of %1)")
                       .arg(later.count()),
                   formatMs(later.median()), QStringLiteral("first click %1").arg(formatMs(first.median())),
                   formatRatio(later.median() / first.median()), QStringLiteral("<= 16 ms"), later.median() <= 16});
}

// A catalogue click on the 5,000-question test to the question window's first paint, against
// the id look-ups the click needs done straight through SQLite's C API, the two taking turns
// in the same rounds. Every click reads the test's ids and each question's title and type
// for the review grid: the bank layer must stay close to the plain C API on that path.
void largeClickRow(Run &run)
{
    say(QStringLiteral("catalogue clicks on %1 questions: %2 processes of %3 clicks...")
            .arg(run.layout.largeTestSize)
            .arg(kLargeClickProcesses)
            .arg(kLargeClicksPerProcess));
    Samples clicks;
    Samples reference;
    for (int i = 0; i < kLargeClickProcesses; ++i) {
        const ChildRun child =
            runChildProgram(run.binDir + QStringLiteral("/kelvo-bench-startup"),
                            {QStringLiteral("--bank-dir"), run.bankFolder, QStringLiteral("--clicks"),
                             QString::number(run.layout.largeTestId), QString::number(kLargeClicksPerProcess)},
                            120000);
        if (!child.ok || child.clickMs.size() != kLargeClicksPerProcess) {
            run.problems << (child.ok ? QStringLiteral("the click run reported %1 clicks").arg(child.clickMs.size())
                                      : child.error);
            return;
        }
        for (const double ms : child.clickMs)
            clicks.add(ms);
        // The reference look-ups are timed after each child process, three per process, so clicks
        // and C API look-ups alternate within the same rounds.
        for (int k = 0; k < kLargeClicksPerProcess; ++k) {
            int found = 0;
            QString error;
            const double ms = sqliteStartTestLookups(run.bankPath, run.layout.largeTestId, &found, &error);
            // A negative time marks a failed reference and a count other than the test's size
            // means not every question was found; either stops the row.
            if (ms < 0 || found != run.layout.largeTestSize) {
                run.problems << QStringLiteral("SQLite reference: %1 (%2 ids found)").arg(error).arg(found);
                return;
            }
            reference.add(ms);
        }
    }
    // With a 1.2x limit, a 40 ms reference lets the median click take up to 48 ms.
    const double ratio = clicks.median() / reference.median();
    run.table.add(
        {QStringLiteral("Catalogue click to the question window's first paint, 5,000 questions (median of %1)")
             .arg(clicks.count()),
         formatMs(clicks.median()), QStringLiteral("SQLite C API, same lookups %1").arg(formatMs(reference.median())),
         formatRatio(ratio), QStringLiteral("<= 1.2x"), ratio <= 1.2});
}

// A whole 5,000-question attempt run to review mode in a child process.
void memoryRow(Run &run, const StartupFigures &startup)
{
    say(QStringLiteral("memory: a %1-question attempt to review mode...").arg(run.layout.largeTestSize));
    // A single child runs the whole attempt, with a ten-minute limit, and reports its resident set
    // in review mode.
    const ChildRun attempt = runChildProgram(run.binDir + QStringLiteral("/kelvo-bench-startup"),
                                             {QStringLiteral("--bank-dir"), run.bankFolder, QStringLiteral("--attempt"),
                                              QString::number(run.layout.largeTestId)},
                                             600000);
    if (!attempt.ok) {
        run.problems << attempt.error;
        return;
    }
    // The baseline is the empty Qt window's median resident set from the start-up rounds, which is
    // why main only calls this row after measureStartup succeeded.
    const double emptyMiB = startup.emptyResidentKiB.median() / kMiB;
    // For example 120,000 KiB against an empty window of 40,960 KiB gives 117.2 - 40.0 = +77.2
    // MiB, which misses the 40 MiB target.
    const double aboveMiB = double(attempt.residentKiB) / kMiB - emptyMiB;
    run.table.add({QStringLiteral("Memory after a 5,000-question attempt in review mode (above the empty window)"),
                   QStringLiteral("+%1 MiB").arg(aboveMiB, 0, 'f', 1),
                   QStringLiteral("empty Qt window %1 MiB").arg(emptyMiB, 0, 'f', 1),
                   formatRatio(double(attempt.residentKiB) / kMiB / emptyMiB), QStringLiteral("<= +40 MiB"),
                   aboveMiB <= 40});
}

void startTestRow(Run &run, WindowBench &bench)
{
    say(QStringLiteral("StartTest on %1 questions...").arg(run.layout.largeTestSize));
    // StartTest runs in this process through the shared WindowBench; an empty result means it
    // failed, and main collects the reason from bench.errors.
    const Samples start = bench.startTest(run.layout.largeTestId, 7);
    Samples reference;
    // Seven reference look-ups match the seven StartTest runs; they are taken even when StartTest
    // failed, so a broken reference is still reported.
    for (int i = 0; i < 7; ++i) {
        int found = 0;
        QString error;
        const double ms = sqliteStartTestLookups(run.bankPath, run.layout.largeTestId, &found, &error);
        if (ms < 0 || found != run.layout.largeTestSize) {
            run.problems << QStringLiteral("SQLite reference: %1 (%2 ids found)").arg(error).arg(found);
            return;
        }
        reference.add(ms);
    }
    if (start.isEmpty())
        return;
    // Both limits must hold: 30 ms against a 10 ms reference meets the 50 ms limit but fails at
    // 3.0x.
    const double ratio = start.median() / reference.median();
    run.table.add({QStringLiteral("StartTest, 5,000 questions (median of 7)"), formatMs(start.median()),
                   QStringLiteral("SQLite C API, same lookups %1").arg(formatMs(reference.median())),
                   formatRatio(ratio), QStringLiteral("<= 50 ms and <= 2.5x"), start.median() <= 50 && ratio <= 2.5});
}

void nextRows(Run &run, WindowBench &bench)
{
    say(QStringLiteral("Next with save: %1 moves on each kind of question...").arg(kMoves));
    // The heavy test and the ordinary large test each get 200 moves from question 1; if either
    // comes back empty both rows are skipped, the failure already being in bench.errors.
    const Samples heavy = bench.nextMoves(run.layout.heavyTestId, kMoves);
    const Samples ordinary = bench.nextMoves(run.layout.largeTestId, kMoves);
    if (heavy.isEmpty() || ordinary.isEmpty())
        return;
    run.table.add({QStringLiteral("Next with save, 1,000 lines + 20 options: median of %1").arg(kMoves),
                   formatMs(heavy.median()), QStringLiteral("20 lines + 4 options %1").arg(formatMs(ordinary.median())),
                   formatRatio(heavy.median() / ordinary.median()), QStringLiteral("<= 8 ms"), heavy.median() <= 8});
    // The 95th percentile catches occasional slow moves that the median of 200 hides; its limit is
    // twice the median's.
    run.table.add({QStringLiteral("Next with save, 1,000 lines + 20 options: 95th percentile"),
                   formatMs(heavy.percentile(95)),
                   QStringLiteral("20 lines + 4 options %1").arg(formatMs(ordinary.percentile(95))),
                   formatRatio(heavy.percentile(95) / ordinary.percentile(95)), QStringLiteral("<= 16 ms"),
                   heavy.percentile(95) <= 16});
}

void reviewRows(Run &run, WindowBench &bench)
{
    say(QStringLiteral("review page..."));
    // Review and End testing are checked separately, so a failure on one series drops only its own
    // row.
    const Samples review = bench.reviewEntries(run.layout.largeTestId, 15);
    const Samples reviewSmall = bench.reviewEntries(run.layout.smallTestId, 15);
    if (!review.isEmpty() && !reviewSmall.isEmpty())
        run.table.add({QStringLiteral("Review page entered (Review), 5,000 questions: median of 15"),
                       formatMs(review.median()), QStringLiteral("20 questions %1").arg(formatMs(reviewSmall.median())),
                       formatRatio(review.median() / reviewSmall.median()), QStringLiteral("<= 30 ms"),
                       review.median() <= 30});
    // End testing gets 5 runs on each test, against 15 for Review.
    const Samples ending = bench.endTestingEntries(run.layout.largeTestId, 5);
    const Samples endingSmall = bench.endTestingEntries(run.layout.smallTestId, 5);
    if (!ending.isEmpty() && !endingSmall.isEmpty())
        run.table.add({QStringLiteral("Review page entered (End testing), 5,000 questions: median of 5"),
                       formatMs(ending.median()), QStringLiteral("20 questions %1").arg(formatMs(endingSmall.median())),
                       formatRatio(ending.median() / endingSmall.median()), QStringLiteral("<= 30 ms"),
                       ending.median() <= 30});
}

void verifyRow(Run &run)
{
    // Passed to measureVerify and shown in the row's label.
    const int jobs = 2;
    say(QStringLiteral("verify of the sample and its floor..."));
    const VerifyBenchFigures f =
        measureVerify(run.binDir + QStringLiteral("/kelvo-bank"), QStringLiteral(KELVO_SAMPLE_SOURCE), jobs);
    if (!f.error.isEmpty()) {
        run.problems << f.error;
        return;
    }
    // The floor is one compile of all units plus every program's start: 3,000 ms + 1,200 ms gives
    // 4,200 ms, so verify passes up to 8,400 ms.
    const double floor = f.compileMs + f.startsMs;
    run.table.add(
        {QStringLiteral("verify --strict --jobs %1 of the sample (%2 programs run)").arg(jobs).arg(f.programs),
         formatMs(f.verifyMs),
         QStringLiteral("floor %1: one mcs of all %2 units %3 + %4 mono starts %5")
             .arg(formatMs(floor))
             .arg(f.units)
             .arg(formatMs(f.compileMs))
             .arg(f.programs)
             .arg(formatMs(f.startsMs)),
         formatRatio(f.verifyMs / floor), QStringLiteral("<= 2x"), f.verifyMs <= 2 * floor});
}

void tokenizerRow(Run &run)
{
    say(QStringLiteral("tokenizer..."));
    // The code is generated and split once, outside both timings, so the tokenizer and the scan
    // read the same lines.
    const QStringList lines = splitTextLines(generateCSharpCode(200000, 7));
    // The ratio column is scan over tokenizer, so 400 against 200 MB/s reads 2; only the
    // tokenizer's own 100 MB/s decides the row.
    const double tokenizer = tokenizerMBps(lines, 5);
    const double scan = characterScanMBps(lines, 5);
    run.table.add({QStringLiteral("C# tokenizer on generated code (best of 5, 200,000 lines)"),
                   QStringLiteral("%1 MB/s").arg(tokenizer, 0, 'f', 0),
                   QStringLiteral("character scan %1 MB/s").arg(scan, 0, 'f', 0), formatRatio(scan / tokenizer),
                   QStringLiteral(">= 100 MB/s"), tokenizer >= 100});
}

}   // namespace

int main(int argc, char *argv[])
{
    // Set before QApplication exists, so this process itself starts offscreen, and every child
    // program inherits the variable through the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvo"));
    installFontSubstitutions();

    const QStringList args = QCoreApplication::arguments();
    // --write-bank takes exactly one path and writes a bank of the default layout without
    // measuring; a failed write exits 2 like any measurement that could not be made.
    if (args.size() == 3 && args.at(1) == QLatin1String("--write-bank")) {
        QString error;
        if (!writeBenchBank(args.at(2), BenchBankLayout(), &error)) {
            say(QStringLiteral("kelvo-bench: ") + error);
            return 2;
        }
        return 0;
    }
    QStringList only;
    // Names are split on commas and matched exactly; unknown names select nothing and raise no
    // error, and an empty list after --only selects no row.
    if (args.size() == 3 && args.at(1) == QLatin1String("--only"))
        only = args.at(2).split(QLatin1Char(','));
    else if (args.size() != 1) {
        say(QStringLiteral("usage: kelvo-bench [--only "
                           "startup,catalogue,memory,click,largeclick,starttest,next,review,tokenizer,verify] | "
                           "--write-bank FILE"));
        return 2;
    }
    // Without --only every row is selected.
    const auto selected = [&only](const char *row) { return only.isEmpty() || only.contains(QLatin1String(row)); };

    // The bench bank lives in a temporary folder for the whole run; the click, memory and window
    // rows read it, while the start-up rounds read the sample bank in binDir.
    QTemporaryDir folder;
    Run run;
    run.binDir = QCoreApplication::applicationDirPath();
    run.bankFolder = folder.path();
    run.bankPath = folder.filePath(QStringLiteral("db.abs"));
    {
        QElapsedTimer clock;
        clock.start();
        QString error;
        // The bank is written before any row; its size and write time are reported on standard
        // error but belong to no figure.
        if (!writeBenchBank(run.bankPath, run.layout, &error)) {
            say(QStringLiteral("kelvo-bench: cannot write the benchmark bank: ") + error);
            return 2;
        }
        say(QStringLiteral(
                "bench bank: %1 MB written in %2 s (%3 ordinary questions, %4 with 1,000 lines and 20 options)")
                .arg(double(QFileInfo(run.bankPath).size()) / 1e6, 0, 'f', 1)
                .arg(double(clock.elapsed()) / 1000, 0, 'f', 1)
                .arg(run.layout.largeTestSize + run.layout.smallTestSize)
                .arg(run.layout.heavyTestSize));
    }

    // The start-up rounds run once when either startup or memory is selected, since memory needs
    // the empty window's resident set from them.
    if (selected("startup") || selected("memory")) {
        const std::optional<StartupFigures> startup = measureStartup(run);
        if (startup && selected("startup"))
            startupRow(run, *startup);
        if (startup && selected("memory"))
            memoryRow(run, *startup);
    }
    if (selected("catalogue"))
        catalogueRow(run);
    if (selected("click"))
        clickRows(run);
    if (selected("largeclick"))
        largeClickRow(run);
    // One WindowBench, built only when one of its rows is selected, serves all three in this
    // order; its collected errors become problems afterwards, so any error from the windows exits
    // with 2.
    if (selected("starttest") || selected("next") || selected("review")) {
        WindowBench bench(run.bankFolder);
        if (selected("starttest"))
            startTestRow(run, bench);
        if (selected("next"))
            nextRows(run, bench);
        if (selected("review"))
            reviewRows(run, bench);
        run.problems << bench.errors;
    }
    if (selected("tokenizer"))
        tokenizerRow(run);
    if (selected("verify"))
        verifyRow(run);

    // Table first, then notes, then problems, all on standard output.
    std::fputs(qPrintable(run.table.text()), stdout);
    for (const QString &note : run.notes)
        std::printf("%s\n", qPrintable(note));
    for (const QString &problem : run.problems)
        std::printf("problem: %s\n", qPrintable(problem));
    // Problems outrank misses: 2 when anything could not be measured, else 1 when any row missed
    // its target, else 0.
    if (!run.problems.isEmpty())
        return 2;
    return run.table.allPass() ? 0 : 1;
}
