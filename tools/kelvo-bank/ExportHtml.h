#pragma once

#include "ExportPlan.h"

#include <QString>

// The HTML that carries a question's parts to Moodle and back through the import: lines
// joined by <br>, special characters escaped, the code in one <pre> after the text.
QString htmlLines(const QStringList &lines);
QString htmlLines(const QString &text);
QString questionHtml(const ExportedQuestion &question);

// The path of a test's category under the course's top category ("/" in a name doubled,
// as Moodle writes it).
QString categoryPath(const QString &testName);
