#include "Scoring.h"

#include <QtGlobal>

int scorePercentage(int right, int total)
{
    if (total <= 0)
        return 0;
    // Multiply first, in 64 bits: 53 of 100 is 53, and no count can overflow.
    return int(qint64(right) * 100 / total);
}

bool isPassed(int percentage)
{
    return percentage >= kPassMark;
}
