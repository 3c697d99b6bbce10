#pragma once

#include "ExportPlan.h"

#include <QString>

// The HTML that carries a question's parts to Moodle and back through the import, so that
// Moodle shows them as the program does and the import gives back every character:
//  - a line break is <br> (a lone CR <br class="cr">, the CR of a CR LF "&#13;"), the line
//    breaks at the very end "&#10;" and "&#13;", which show nothing;
//  - a space that HTML would collapse or drop (at a line's start or end, after another
//    space) is "&nbsp;", a no-break space "&#160;", a tab "&#9;";
//  - the code in one <pre> after the text, a line break after "<pre>" (HTML drops the first
//    one), its leading line breaks and trailing white space as character references.
QString htmlText(const QString &text);
QString htmlLines(const QStringList &lines);
QString htmlCode(const QString &code);
QString questionHtml(const ExportedQuestion &question);

// The path of a test's category under the course's top category ("/" in a name doubled,
// as Moodle writes it).
QString categoryPath(const QString &testName);
