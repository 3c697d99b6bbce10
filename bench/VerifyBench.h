#pragma once

#include <QString>

// `kelvo-bank verify --strict --jobs 2` of a source against its floor, measured in the same
// run: one mcs compile of all the source's shown code (each question's unit in a namespace of
// its own, as one library) plus one mono start of an empty program for each program verify
// ran, two at a time as verify's two jobs.
struct VerifyBenchFigures
{
    double verifyMs = 0;
    double compileMs = 0;   // the one compile of all the code
    double startsMs = 0;    // the mono starts
    int units = 0;          // question units in that compile
    int programs = 0;       // programs verify ran, and mono starts of the floor
    QString error;          // why there are no figures
};

VerifyBenchFigures measureVerify(const QString &tool, const QString &source, int jobs);
