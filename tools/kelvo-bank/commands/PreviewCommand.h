#pragma once

#include <QStringList>

// `kelvo-bank preview`: the question window needs Qt Widgets and a display, which no other
// command does, so it lives in a program of its own, kelvo-bank-preview, installed with the
// tool. This runs that program in place of the tool with the same arguments. Returns the
// tool's exit status only when it cannot be started.
int runPreviewProgram(const QString &toolPath, const QStringList &arguments);

// Where the preview program is looked for: lib/kelvo/ of the installed tree (the tool in
// bin/), then beside the tool (a build folder).
QStringList previewProgramCandidates(const QString &toolPath);
