#pragma once

#include "HtmlText.h"

// A Markdown question text: fenced blocks (``` or ~~~) and indented lines (four spaces
// or a tab) are code, one indentation level removed; the other lines are the text.
HtmlQuestionText splitMarkdownQuestion(const QString &markdown);
