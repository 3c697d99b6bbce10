#pragma once

#include <QStringList>

// Throughput of the C# tokenizer over the lines of generated code, carrying the block
// comment state from line to line as the highlighter does; the best of `runs` passes, in
// MB/s of UTF-8 text.
double tokenizerMBps(const QStringList &lines, int runs);
// The reference: one pass that reads every character of the same lines and does a
// little work per character (a table-driven class count), the floor of any scanner.
double characterScanMBps(const QStringList &lines, int runs);
