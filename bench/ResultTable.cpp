/*
 * Renders the result rows as an aligned plain-text table. Every cell is measured first to get each
 * column's width, then the rows are padded and joined with separators, with a dashed rule under
 * the heading. allPass is true for an empty table.
 */
#include "ResultTable.h"

#include <QStringList>

#include <algorithm>
#include <array>

bool ResultTable::allPass() const
{
    return std::all_of(m_rows.begin(), m_rows.end(), [](const Row &r) { return r.pass; });
}

QString ResultTable::text() const
{
    const std::array<QString, 6> heading = {
        QStringLiteral("Figure"), QStringLiteral("Measured"), QStringLiteral("Reference (same run)"),
        QStringLiteral("Ratio"),  QStringLiteral("Target"),   QStringLiteral("Result")};
    std::vector<std::array<QString, 6>> cells;
    cells.push_back(heading);
    for (const Row &r : m_rows)
        cells.push_back({r.figure, r.measured, r.reference, r.ratio, r.target,
                         r.pass ? QStringLiteral("PASS") : QStringLiteral("MISS")});

    // Each column's width is its longest cell, heading included.
    std::array<int, 6> widths{};
    for (const auto &line : cells)
        for (size_t c = 0; c < line.size(); ++c)
            widths[c] = std::max(widths[c], int(line[c].size()));

    QStringList out;
    const auto rule = [&] {
        QString s;
        for (size_t c = 0; c < widths.size(); ++c)
            s += (c ? QStringLiteral("-+-") : QString()) + QString(widths[c], QLatin1Char('-'));
        return s;
    };
    for (size_t i = 0; i < cells.size(); ++i) {
        QString s;
        for (size_t c = 0; c < widths.size(); ++c) {
            // The Measured and Ratio columns are right-justified in data rows so their numbers
            // line up; heading cells stay left-justified.
            const bool numeric = (c == 1 || c == 3) && i > 0;
            const QString cell = numeric ? cells[i][c].rightJustified(widths[c]) : cells[i][c].leftJustified(widths[c]);
            s += (c ? QStringLiteral(" | ") : QString()) + cell;
        }
        // trimmed() drops the padding after the last column.
        out << s.trimmed();
        if (i == 0)
            out << rule();
    }
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString formatMs(double milliseconds)
{
    // Two decimals below 10 ms and one from 10 up: 3.14159 gives "3.14 ms" and 12.345 gives "12.3
    // ms".
    return QStringLiteral("%1 ms").arg(milliseconds, 0, 'f', milliseconds < 10 ? 2 : 1);
}

QString formatRatio(double ratio)
{
    return QStringLiteral("%1x").arg(ratio, 0, 'f', 2);
}
