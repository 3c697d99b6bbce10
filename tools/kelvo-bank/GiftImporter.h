#pragma once

#include "ImportCollector.h"

// Reads Moodle GIFT text: multiple choice ({=right ~wrong}, weights ~%50%), true/false
// ({T}, {FALSE}) as two options, "::title::", "[markdown]"/"[html]" question texts
// with their code blocks as the question's code, "####" general feedback as the
// explanation, "$CATEGORY:" lines as tests, "//" comment lines and the escapes
// \= \~ \# \{ \} \: \\ \n. Other kinds are skipped, one message each.
void importGift(const QString &text, ImportCollector &collector);
