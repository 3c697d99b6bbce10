#pragma once

#include "BankContent.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// A YAML source as the tool writes it (dump, import): questions at the top, then the
// tests, each with its questions as ids or written out in place, or else an explicit
// list of link rows.
struct SourceTestItem
{
    std::optional<qint64> questionId;      // a reference to a question by id
    std::optional<QuestionRow> question;   // a question written out in place
};

struct SourceTest
{
    TestRow test;
    std::vector<SourceTestItem> items;
};

struct SourceDocument
{
    QStringList headerComments;   // written as "# ..." lines at the top
    std::vector<QuestionRow> questions;
    std::vector<SourceTest> tests;
    // When set, the link rows are written as they are under "links:" and the tests carry
    // no question lists (a bank whose link rows a nested form cannot reproduce).
    std::optional<std::vector<LinkRow>> links;
    // Questions written out in place leave out keys whose value is NULL.
    bool omitNullKeys = false;
};

// The YAML text of a document, UTF-8.
QByteArray writeSourceYaml(const SourceDocument &document);

// The document that builds back into exactly these rows: every question at the top in
// stored order, tests referring to them by id; the link rows go under "links:" when the
// tests' nested lists would not give the same rows in the same order.
SourceDocument documentFromContent(const BankContent &content);
