#pragma once

#include <QString>

// Plain text from the HTML that quiz systems store, read by libxml2's HTML parser (the
// parser of a browser-like library: every named entity, comments, <script> and <style>,
// broken markup). Tags are dropped, entities decoded, runs of white space outside <pre>
// become one space; <br> is a line break wherever it stands (but at the very end); <li>
// and <tr> end a line, <p>, <div>, headings, lists and tables end a paragraph (one empty
// line). No-break spaces stay; "&nbsp;", "&#32;", "&#9;", "&#10;", "&#13;" and
// <br class="cr"> give a space, tab, LF, CR that no collapsing or trimming removes (this
// tool's export writes them so). <sup> and <sub> become Unicode superscript and subscript
// characters where each character has one ("n²", "x₁"), else "^(...)" and "_(...)".
// <script>, <style> and the document's head give no text. HTML nested deeper than 256 elements throws KelvoError (the
// parser stops there, and a text cut short would pass for the whole).

struct HtmlQuestionText
{
    QString text;   // everything outside the code blocks
    QString code;   // the code blocks, one after the other, separated by an empty line
};

// A question text: every <pre> block, and every <code> that holds a line break, is code.
HtmlQuestionText splitHtmlQuestion(const QString &html);

// Text with the content of <pre> and <code> kept in place, line breaks and all.
QString htmlToPlainText(const QString &html);

// PHP's html_entity_decode($text, ENT_QUOTES, 'UTF-8') as Moodle calls it: every HTML 4.01
// named reference (not "&apos;") and every numeric one to a character HTML 4.01 allows,
// each with its ";", decoded once; anything else stays as it is.
QString htmlEntityDecode(const QString &text);
