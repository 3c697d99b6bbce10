#pragma once

#include <QString>

// Writes a commented starter source to `path`, which must not exist: two tests, a
// single-choice, a multiple-choice and a number-box question, each with a verify block
// that holds. Its first line points editors at the installed schema of the tool at
// `toolPath`. Returns the tool's exit status.
int writeStarterSource(const QString &path, const QString &toolPath, bool verbose);

// The starter source as `new` writes it, with `schemaPath` in its first line (none when
// empty).
QByteArray starterSource(const QString &schemaPath);
