#pragma once

#include "ExportPlan.h"

#include <QByteArray>

// A Moodle XML quiz, UTF-8: a category question whenever the category changes, each
// question with its id as <idnumber> and its tests as <tags>, HTML texts, answers in the
// bank's order (not shuffled) and the explanation as the general feedback. A question
// without number boxes is a `multichoice` question; one with number boxes an embedded-
// answers (`cloze`) one: after the question's text a vertical multiple-choice part
// (radio buttons or check boxes) with the options, then for each number box a paragraph
// with its option's caption and a numerical part expecting its number exactly.
QByteArray exportMoodleXml(const ExportPlan &plan, const QString &origin);

// The escapes of an answer inside an embedded-answers part: } # ~ / " \ behind a backslash.
QString clozeEscape(const QString &text);
QByteArray exportMoodleXml(const ExportPlan &plan, const QString &origin);
