#pragma once

#include "ExportPlan.h"

#include <QByteArray>

// Moodle GIFT text, UTF-8: a "$CATEGORY:" line whenever the category changes, then each
// question as a comment line "// [id:12] [tag:kelvo-test:3:Generics] ..." (as Moodle's own
// export writes ids and tags) and "::title::[html]text{=right ~wrong ####explanation}" with
// GIFT's escapes, one blank line between questions. Line breaks inside a text are written
// as "\n", so that every question stays one block.
QByteArray exportGift(const ExportPlan &plan, const QString &origin);

// GIFT's escapes: \ ~ = # { } : behind a backslash, a line break as "\n".
QString giftEscape(const QString &text);

// A category path as a "$CATEGORY:" line carries it, so that Moodle's readquestion() reads
// the path back: every backslash doubled, nothing else escaped.
QString giftCategory(const QString &path);

// What export's summary adds for GIFT: the format has no way to keep the options' order.
QString giftShuffleNote();
