#pragma once

#include "ImportCollector.h"

#include <QByteArray>

// Reads a Moodle XML question export: `multichoice` (single and multiple answer) and
// `truefalse` questions, each answer right when its fraction is positive; `name` as the
// title, `generalfeedback` as the explanation, `category` questions as tests. In an HTML
// question text the <pre> blocks (and <code> blocks spanning lines) become the code and
// the rest, tags stripped and entities decoded, the text. Other kinds are skipped, one
// message each. Throws KelvoError ("FILE:LINE:COLUMN: ...") when the file is not
// well-formed XML or not a Moodle quiz.
void importMoodleXml(const QByteArray &xml, ImportCollector &collector, const QString &fileName);
