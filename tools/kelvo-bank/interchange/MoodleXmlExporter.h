#pragma once

#include "ExportPlan.h"

#include <QByteArray>

// A Moodle XML quiz, UTF-8: a category question whenever the category changes, each
// question with its id as <idnumber> and its tests as <tags>, HTML texts, answers in the
// bank's order (not shuffled) and the explanation as the general feedback. A question
// without number boxes is a `multichoice` question; one with number boxes an embedded-
// answers (`cloze`) one: after the question's text a vertical multiple-choice part
// (MULTICHOICE_V radio buttons or MULTIRESPONSE check boxes) with the options, then for each number box a paragraph
// with its option's caption and a numerical part expecting its number exactly.
QByteArray exportMoodleXml(const ExportPlan &plan, const QString &origin);

// An option's HTML as it goes inside an embedded-answers part, so that Moodle's reading
// (qtype_multianswer_extract_question) gives `html` back exactly and grades it only by the
// mark written before it.
QString clozeOption(const QString &html);

// HTML of a Cloze question outside its parts, its braces as references, so that nothing
// in it reads as a part or as the "{#1}" placeholder Moodle puts in the part's place.
QString clozeTextPart(const QString &html);
