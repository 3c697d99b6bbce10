#pragma once

#include <QString>

// Large banks for the benchmark, written by the bank layer's writer in the program's schema.
// The text is generated from a fixed seed, so every run measures the same bank.

// C# source of `lineCount` lines: classes, methods, comments (line and block), strings,
// numbers, preprocessor lines, in a mix like real teaching code.
QString generateCSharpCode(int lineCount, unsigned seed);

// An answers text of `optionCount` options, every third one right, every fifth with a
// number box, some with a continuation line.
QString generateAnswersText(int optionCount, unsigned seed);

// The tests of the benchmark bank.
struct BenchBankLayout
{
    int largeTestId = 1;   // 5,000 ordinary questions (20 lines of code, 4 options)
    int largeTestSize = 5000;
    int heavyTestId = 2;   // 210 questions of 1,000 lines of code and 20 options
    int heavyTestSize = 210;
    int smallTestId = 3;   // 20 ordinary questions: the small attempt
    int smallTestSize = 20;
    int clickTestId = 4;   // 14 ordinary questions: a catalogue click, as on the sample bank
    int clickTestSize = 14;
};

// Writes the bank to `path` (replacing a file there). Returns false and fills `error` on failure.
bool writeBenchBank(const QString &path, const BenchBankLayout &layout, QString *error);

// A bank whose catalogue lists `testCount` tests, each of one short question, named as a
// real catalogue's are. For start-up against the size of the catalogue.
bool writeCatalogueBank(const QString &path, int testCount, QString *error);
