#pragma once

constexpr int kPassMark = 80;

// Percentage of right answers, right * 100 / total, truncated toward zero, computed
// exactly in integers; 0 when total is not positive.
int scorePercentage(int right, int total);
bool isPassed(int percentage);
