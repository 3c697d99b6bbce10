#pragma once

#include "BankContent.h"

#include <QString>

// Writes the rows into a new bank with the program's schema, in the order given (that
// order becomes the stored order). The bank is written to a temporary file in the
// target's folder and renamed over the target only when every row is in, so a failure
// leaves no half bank behind and an existing target as it was. Throws KelvoError.
void writeBankFile(const BankContent &content, const QString &targetPath);
