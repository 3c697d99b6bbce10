/*
 * Maps a 1-based position to its question id by strictly parsing the stored text.
 */
#include "AttemptRecord.h"

#include "StrictInt.h"

int AttemptRecord::questionIdAt(int position) const
{
    return strToIntStrict(listQuestions.get(position - 1));
}
