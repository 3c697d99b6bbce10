#pragma once

#include "BankContent.h"
#include "Finding.h"

#include <vector>

// The checks of `kelvo-bank check` on the rows of a bank (read from a file or built
// from a source). Each finding names the test or question it is about.

// Every finding, in the order: ids and values, questions (in stored order), links, tests.
std::vector<Finding> checkContent(const BankContent &content);

// Ids used by more than one row of Test or of Questions. The build refuses such a
// source: the schema declares the ids unique.
std::vector<Finding> findDuplicateIds(const BankContent &content);

// Integer cells that hold something other than an integer or NULL (text or a real
// number in an id, qType, testId or questionId column): a source cannot carry them.
std::vector<Finding> findNonIntegerCells(const BankContent &content);

// The findings about one question's type and answers text (no subject or mark set).
std::vector<Finding> checkQuestionAnswers(const QVariant &qType, const QVariant &answers);
