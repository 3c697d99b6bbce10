#pragma once

#include "ExportPlan.h"

#include <QByteArray>

// A Moodle XML quiz, UTF-8: a category question per test, then its questions as
// `multichoice` questions with HTML texts, answers in the bank's order (not shuffled)
// and the explanation as the general feedback.
QByteArray exportMoodleXml(const ExportPlan &plan, const QString &origin);
