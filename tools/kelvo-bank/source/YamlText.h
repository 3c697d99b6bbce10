#pragma once

#include <QString>
#include <QVariant>

// How the source writer puts a value after "key: ". Every form it picks reads back
// through yaml-cpp as exactly the same text, which the writer checks before it commits
// to a form:
//  - NULL as "~";
//  - multi-line text as a literal block ("|", "|-" or "|+", with an indentation
//    indicator when the first line starts with a space), its lines indented by
//    `indent` + 2 spaces;
//  - simple one-line text plain;
//  - anything else (CR characters, other control characters, white space at a line's
//    end, which editors drop, text a block or a plain scalar would change)
//    double-quoted with escapes.
QString yamlValue(const QVariant &value, int indent);

// The double-quoted form of any text.
QString yamlDoubleQuoted(const QString &text);
