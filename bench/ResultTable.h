#pragma once

#include <QString>

#include <vector>

// The one table the benchmark prints: each figure beside its reference from the same run,
// their ratio, the target and whether the figure holds it.
class ResultTable
{
public:
    struct Row
    {
        QString figure;
        QString measured;
        QString reference;   // what the reference is and its value
        QString ratio;       // measured / reference, or empty when it means nothing
        QString target;
        bool pass = false;
    };

    void add(const Row &row) { m_rows.push_back(row); }
    bool allPass() const;
    QString text() const;   // a plain-text table, one line per row, with a heading

private:
    std::vector<Row> m_rows;
};

QString formatMs(double milliseconds);
QString formatRatio(double ratio);
