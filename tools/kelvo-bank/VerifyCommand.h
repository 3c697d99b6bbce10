#pragma once

#include <QStringList>

// `kelvo-bank verify SOURCE.yaml [--jobs N] [--verbose]`: proves every question's verify
// block with the C# 2.0 compiler. Returns the tool's exit status.
int runVerify(const QStringList &arguments);
