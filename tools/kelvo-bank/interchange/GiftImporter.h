#pragma once

#include "ImportCollector.h"

// Reads Moodle GIFT text as Moodle does: a question ends at the first blank line;
// "//" comment lines are dropped; "$CATEGORY:" lines name the test of the questions
// after them; "::title::"; a format marker ([html], [moodle], [plain], [markdown]) at the
// start of the question text, of an answer and of the general feedback; the escapes
// \= \~ \# \{ \} \: \\ \n.
//  - Multiple choice: answers begin with "=" (full grade) or "~" (no grade, or a weight
//    such as "~%50%"); without any "=" the question takes several answers. Empty answers
//    are dropped, per-answer feedback ("#...") too.
//  - True/false: exactly {T}, {TRUE}, {F} or {FALSE}, as two options.
//  - "####" general feedback becomes the explanation; [markdown] code blocks and [html]
//    <pre> blocks the code; a missing-word question shows its gap as "_____".
// Other kinds and questions that cannot be read (an unclosed "{", a stray "}") are
// skipped, one message each naming the line.
void importGift(const QString &text, ImportCollector &collector);
