/*
 * Measures the throughput of the tokenizer and of a plain character scan over the same lines. Both
 * go through bestMBps, which times each pass and keeps the fastest. Each pass writes its result to
 * a volatile sink so the compiler cannot drop the work.
 */
#include "TokenizerBench.h"

#include <core/CSharpTokenizer.h>

#include <QElapsedTimer>

#include <algorithm>
#include <array>

namespace {

qint64 utf8Bytes(const QStringList &lines)
{
    qint64 bytes = 0;
    for (const QString &line : lines)
        bytes += line.toUtf8().size() + 2;   // the CR LF the bank stores between lines
    return bytes;
}

template <class Pass> double bestMBps(const QStringList &lines, int runs, Pass pass)
{
    const double megabytes = double(utf8Bytes(lines)) / 1e6;
    // Starts far above any real pass time so the first pass replaces it.
    double bestSeconds = 1e9;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer clock;
        clock.start();
        pass();
        bestSeconds = std::min(bestSeconds, double(clock.nsecsElapsed()) / 1e9);
    }
    return megabytes / bestSeconds;
}

volatile qint64 g_sink;   // keeps the passes' results alive

}   // namespace

double tokenizerMBps(const QStringList &lines, int runs)
{
    return bestMBps(lines, runs, [&] {
        // Reset for every pass so each pass tokenizes the same state sequence.
        CSharpLineState state = CSharpLineState::Normal;
        qint64 tokens = 0;
        for (const QString &line : lines)
            tokens += qint64(tokenizeCSharpLine(line, state).size());
        g_sink = tokens;
    });
}

double characterScanMBps(const QStringList &lines, int runs)
{
    std::array<quint8, 128> classOf{};
    for (int c = 0; c < 128; ++c)
        classOf[size_t(c)] = quint8((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ? 1
                                        : (c >= '0' && c <= '9')                     ? 2
                                                                                     : 3);
    return bestMBps(lines, runs, [&] {
        std::array<qint64, 4> counts{};
        for (const QString &line : lines)
            for (const QChar ch : line)
                ++counts[ch.unicode() < 128 ? classOf[ch.unicode()] : 0];
        g_sink = counts[1] + counts[2] + counts[3];
    });
}
