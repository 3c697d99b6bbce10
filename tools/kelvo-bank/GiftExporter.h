#pragma once

#include "ExportPlan.h"

#include <QByteArray>

// Moodle GIFT text, UTF-8: a "$CATEGORY:" line per test, then its questions, each as
// "::title::[html]text{=right ~wrong ####explanation}" with GIFT's escapes, one blank
// line between questions. Line breaks inside a text are written as "\n", so that every
// question stays one block.
QByteArray exportGift(const ExportPlan &plan, const QString &origin);
