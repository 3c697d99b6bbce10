// kelvo-bench-import: the import's large flat inputs, each converted once and timed.
// An import that grows with the square of its input shows here first.
#include <interchange/GiftImporter.h>
#include <interchange/HtmlText.h>
#include <interchange/ImportCollector.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QTextStream>

#include <functional>

namespace {

// Times one run of `work` on a monotonic clock and returns seconds; nsecsElapsed counts
// nanoseconds, so 1,500,000 ns comes back as 0.0015.
double secondsFor(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

}   // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);

    // The 80,000 paragraphs, each with one entity, are built before the clock starts, so only
    // splitHtmlQuestion is timed.
    const int paragraphs = 80000;
    QString html;
    for (int i = 0; i < paragraphs; ++i)
        html += QStringLiteral("<p>Paragraph %1 of the question text &amp; more.</p>\n").arg(i);
    qsizetype textSize = 0;
    const double htmlSeconds = secondsFor([&] { textSize = splitHtmlQuestion(html).text.size(); });

    const int options = 100000;
    QString gift = QStringLiteral("::Many:: Which one? {\n=right\n");
    // Odd options carry a "%-10%" weight and even ones none, so i = 1 gives "~%-10%wrong 1" and i
    // = 2 gives "~wrong 2".
    for (int i = 0; i < options; ++i)
        gift += QStringLiteral("~%1wrong %2\n").arg(i % 2 ? QStringLiteral("%-10%") : QString()).arg(i);
    gift += QStringLiteral("}\n");
    int imported = 0;
    const double giftSeconds = secondsFor([&] {
        ImportCollector collector(QStringLiteral("many.gift"), QStringLiteral("many"));
        importGift(gift, collector);
        imported = collector.importedCount();
    });

    out << QStringLiteral("%1  %2\n").arg(QStringLiteral("Import input"), -50).arg(QStringLiteral("seconds"));
    out << QStringLiteral("%1  %2\n")
               .arg(QStringLiteral("HTML text, %1 paragraphs (%2 chars out)").arg(paragraphs).arg(textSize), -50)
               .arg(htmlSeconds, 0, 'f', 3);
    out << QStringLiteral("%1  %2\n")
               .arg(QStringLiteral("GIFT question, %1 options (%2 imported)").arg(options + 1).arg(imported), -50)
               .arg(giftSeconds, 0, 'f', 3);
    // The exit status checks only the results, never the times: the whole GIFT text must come out
    // as exactly one question and the HTML must yield text.
    return imported == 1 && textSize > 0 ? 0 : 1;
}
