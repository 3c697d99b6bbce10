#pragma once

#include <QString>

// The reference for StartTest: what it asks of the bank, done directly with the SQLite C API
// on a read-only connection: the question-id query of the test, then the lookup of every
// id reading the review grid's columns (title, qType), and the first question's whole row.
// Returns the milliseconds taken and the number of ids found; -1 on a failure (in `error`).
double sqliteStartTestLookups(const QString &bankPath, int testId, int *found, QString *error);
