#pragma once

#include "ExportPlan.h"

#include <QString>

// The HTML that carries a question's parts to Moodle and back through the import, so that
// Moodle shows them as the program does and the import gives back every character:
//  - a line break is <br> (a lone CR <br class="cr">, the CR of a CR LF "&#13;"), the line
//    breaks at the very end "&#10;" and "&#13;", which show nothing;
//  - a space that HTML would collapse or drop (at a line's start or end, after another
//    space) is "&nbsp;", a no-break space "&#160;", a tab "&#9;" in a span of white-space
//    "pre" (a browser shows a bare one as a space);
//  - the code in one <pre> after the text, a line break after "<pre>" (HTML drops the first
//    one), its leading line breaks and trailing white space as character references.
enum class HtmlMode {
    Block,   // a question text, caption or explanation
    Name,    // a question's name: Moodle keeps it as text through clean_param(PARAM_TEXT),
             // whose strip_tags() drops what looks like a tag; "<" is written as "&lt;" only
             // where strip_tags() would take it for one, ">" and '"' as they are, a tab "&#9;"
};
QString htmlText(const QString &text, HtmlMode mode = HtmlMode::Block);
QString nameText(const QString &name);
QString htmlLines(const QStringList &lines);
QString htmlCode(const QString &code);
QString questionHtml(const ExportedQuestion &question);

// The path of a test's category under the course's top category, written so that Moodle's
// split_category_path() gives the name back: "/" doubled, a space before a leading or
// after a trailing "/" (trimmed again), "<" that clean_param(PARAM_TEXT) would strip as a
// tag as "&lt;", and line breaks as spaces (the test's tag keeps the exact name).
QString categoryPath(const QString &testName);
