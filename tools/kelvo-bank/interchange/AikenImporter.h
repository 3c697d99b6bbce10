#pragma once

#include "ImportCollector.h"

#include <QString>
#include <QStringList>

// Aiken, as Moodle's qformat_aiken::readquestions() reads it: each line is trimmed, and a
// line shorter than two bytes (a blank line) is passed by. A line that begins with a
// capital letter and ")" or "." ("A) ", "B.", optionally followed by a space or tab) is an
// option of the open question; a line that begins with "ANSWER:" closes it, the first
// character after the colon naming the right option by its place (A the first, B the
// second, whatever the options' own labels); any other line starts a new question, its
// text that one line. Every question is single choice.
//
// What Moodle refuses (an option or ANSWER line outside a question, a question closed
// with fewer than two options, a question left open by the next one) is an error, and so
// is what Moodle passes by without a word or fails on later: a question still open at the
// end of the file, and an ANSWER letter that names no option. Each error names its line;
// the questions go to the collector only when there is none (`errors` stays empty), as
// Moodle imports nothing from a file with errors.
void importAiken(const QString &text, const QString &fileName, const QString &testName, ImportCollector &collector,
                 QStringList &errors);
