/*
 * Computes nearest-rank percentiles on a sorted copy, plus the minimum; both return 0 when there
 * are no samples.
 */
#include "Samples.h"

#include <algorithm>
#include <cmath>

double Samples::percentile(double p) const
{
    if (m_values.empty())
        return 0;
    std::vector<double> sorted = m_values;
    std::sort(sorted.begin(), sorted.end());
    // Example: with 5 values and p = 50, ceil(2.5) = 3 picks the third smallest; p = 0 gives rank
    // 0, which is clamped to the first.
    const size_t rank = size_t(std::ceil(p / 100.0 * double(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

double Samples::minimum() const
{
    return m_values.empty() ? 0 : *std::min_element(m_values.begin(), m_values.end());
}
