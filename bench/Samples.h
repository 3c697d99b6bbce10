#pragma once

#include <vector>

// Timings of repeated runs of one thing, in milliseconds.
class Samples
{
public:
    void add(double milliseconds) { m_values.push_back(milliseconds); }
    int count() const { return int(m_values.size()); }
    bool isEmpty() const { return m_values.empty(); }
    double median() const { return percentile(50); }
    // Nearest-rank percentile: the smallest value with at least p% of the runs at or below it.
    double percentile(double p) const;
    double minimum() const;

private:
    std::vector<double> m_values;
};
