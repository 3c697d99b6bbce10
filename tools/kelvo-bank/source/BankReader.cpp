/*
 * Reads an SQLite bank file into BankContent for the checks. readBankFile throws when the path is
 * missing or not a file, then opens the bank through BankDatabase and runs checkSchema. The test,
 * question and link tables are read, in that order, only when every expected table and column
 * exists. Text arrives as raw bytes. One RowDecoder, shared by the three row callbacks, turns
 * cells into QVariants and appends blob and non-UTF-8 findings to result.problems, the same vector
 * checkSchema fills. rowsRead becomes true only after all three tables are read.
 */
#include "BankReader.h"

#include <core/KelvoError.h>

#include <bank/BankDatabase.h>
#include <bank/BankSchema.h>
#include <bank/BankTable.h>
#include <bank/SqliteError.h>

#include <QFileInfo>
#include <QStringDecoder>

namespace {

Finding problem(const QString &subject, const QString &message)
{
    Finding f;
    f.severity = Finding::Error;
    f.subject = subject;
    f.message = message;
    return f;
}

// A real as SQLite writes it out as text: 15 significant digits, and ".0" on a whole number.
QString sqliteRealText(double value)
{
    // For example, 3.0 gives "3" under 'g' and becomes "3.0", while 0.1 stays "0.1". A value such
    // as 1e20 prints as "1e+20" and gets nothing appended, and neither do "inf" or "nan".
    QString text = QString::number(value, 'g', 15);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && !text.contains(QLatin1String("inf"))
        && !text.contains(QLatin1String("nan")))
        text += QStringLiteral(".0");
    return text;
}

// Turns the bank layer's cells into the tool's: text stays as stored, so that text that
// is not valid UTF-8 is found instead of mended.
class RowDecoder
{
public:
    explicit RowDecoder(std::vector<Finding> &problems)
        : m_problems(problems)
    {
    }

    // Only an Integer cell becomes a qlonglong, the one type cellInt and rowSubject accept. A real
    // stays a double and text or blob stays a string rather than failing, so the checks can report
    // them as non-integer cells.
    QVariant integerCell(const BankField &cell) const
    {
        switch (cell.kind()) {
        case BankField::Kind::Null:
            return QVariant();
        case BankField::Kind::Integer:
            return QVariant(qlonglong(cell.value().toLongLong()));
        case BankField::Kind::Real:
            return QVariant(cell.value().toDouble());
        default:
            return QVariant(cell.asString());   // text or blob: reported by the checks
        }
    }

    // NULL stays a null QVariant. A blob is reported here and still returned as a string. A real
    // is turned into SQLite-style text, and text is decoded below from its raw bytes.
    QVariant textCell(const BankField &cell, const QString &subject, const QString &name) const
    {
        switch (cell.kind()) {
        case BankField::Kind::Null:
            return QVariant();
        case BankField::Kind::Blob:
            m_problems.push_back(problem(subject, QStringLiteral("%1 holds binary data, not text").arg(name)));
            return QVariant(cell.asString());
        case BankField::Kind::Real:
            return QVariant(sqliteRealText(cell.value().toDouble()));
        case BankField::Kind::Text:
            break;
        default:
            return QVariant(cell.asString());
        }
        // A stateless decoder treats each cell on its own. Invalid bytes are reported through
        // hasError, and the decoded text is still returned so that the other checks can run on it.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(cell.value().toByteArray());
        if (decoder.hasError())
            m_problems.push_back(problem(subject, QStringLiteral("%1 is not valid UTF-8 text").arg(name)));
        return QVariant(text);
    }

private:
    // A reference into the caller's vector, so the decoder must not outlive it. readBankFile keeps
    // both in the same scope.
    std::vector<Finding> &m_problems;
};

// Takes the id cell rather than a finished row, so it can be used while the row is still being
// filled. row is 0-based, so the first row without an integer id is "test row 1".
QString rowSubject(const QString &kind, const QVariant &id, int row)
{
    if (id.typeId() == QMetaType::LongLong)
        return QStringLiteral("%1 %2").arg(kind).arg(id.toLongLong());
    return QStringLiteral("%1 row %2").arg(kind).arg(row + 1);
}

// Compares each table's columns with the program's; true when every table and column is there.
bool checkSchema(BankDatabase &database, std::vector<Finding> &problems)
{
    // complete turns false only for a missing table or column. A wrong column order is reported as
    // an error but still lets the rows be read.
    bool complete = true;
    for (const BankSchema::TableColumns &expected : BankSchema::tables()) {
        const QString subject = QStringLiteral("table %1").arg(expected.table);
        QStringList actual;
        try {
            // Failing to list a table's columns is fatal rather than a finding, rethrown with the
            // table and file named.
            actual = BankTable::storedColumns(database.connection(), expected.table);
        } catch (const SqliteError &error) {
            throw KelvoError(QStringLiteral("Cannot read the table '%1' of the question bank '%2': %3")
                                 .arg(expected.table, database.fileName(), error.message()));
        }
        // An empty column list is how a table that does not exist shows up.
        if (actual.isEmpty()) {
            problems.push_back(problem(subject, QStringLiteral("is missing")));
            complete = false;
            continue;
        }
        bool allThere = true;
        for (const QString &column : expected.columns) {
            // Compared case-insensitively, so "ID" satisfies "id".
            if (!actual.contains(column, Qt::CaseInsensitive)) {
                problems.push_back(problem(subject, QStringLiteral("has no column %1").arg(column)));
                allThere = false;
            }
        }
        if (!allThere) {
            complete = false;
            continue;
        }
        // Runs only once every expected column is present. It compares the first
        // expected.columns.size() positions, so extra columns after them pass. For example,
        // expected "id, name" against stored "name, id" is reported.
        bool inOrder = true;
        for (int i = 0; i < expected.columns.size(); ++i)
            inOrder = inOrder && actual.at(i).compare(expected.columns.at(i), Qt::CaseInsensitive) == 0;
        if (!inOrder)
            problems.push_back(
                problem(subject,
                        QStringLiteral("columns are in the order %1; the program reads %2 at these positions")
                            .arg(actual.join(QStringLiteral(", ")), expected.columns.join(QStringLiteral(", ")))));
    }
    return complete;
}

// Every row of one of the program's tables, through the program's own reader.
template <typename RowFunction>
void readTable(BankDatabase &database, const QString &table, const QStringList &columns, RowFunction row)
{
    // Text comes back as bytes so that textCell can test the UTF-8 itself instead of receiving
    // text already decoded.
    BankTable reader(database, table, columns);
    reader.setTextAsBytes(true);
    reader.open();
    reader.forEachRow(row);
}

}   // namespace

BankReadResult readBankFile(const QString &path)
{
    const QFileInfo info(path);
    // Checked before opening so that a bad path gets a plain "no such file" or "not a file"
    // message.
    if (!info.exists())
        throw KelvoError(QStringLiteral("%1: no such file").arg(path));
    if (!info.isFile())
        throw KelvoError(QStringLiteral("%1: not a file").arg(path));

    BankReadResult result;
    // The program's own way in: read-only, never creating or changing a file.
    BankDatabase database;
    database.setFileName(path);
    database.open();

    // A missing table or column leaves content empty and rowsRead false.
    if (!checkSchema(database, result.problems))
        return result;

    const RowDecoder decoder(result.problems);
    readTable(database, BankSchema::testTable(), BankSchema::testColumns(), [&](const BankRow &cells) {
        TestRow row;
        row.id = decoder.integerCell(cells.field(TestColumn::Id));
        // The number of rows already stored is this row's 0-based index, so a text problem names
        // "test 5" or, without an integer id, "test row 3".
        const QString subject = rowSubject(QStringLiteral("test"), row.id, int(result.content.tests.size()));
        row.name = decoder.textCell(cells.field(TestColumn::Name), subject, QStringLiteral("name"));
        result.content.tests.push_back(row);
    });
    readTable(database, BankSchema::questionsTable(), BankSchema::questionsColumns(), [&](const BankRow &cells) {
        QuestionRow row;
        row.id = decoder.integerCell(cells.field(QuestionColumn::Id));
        const QString s = rowSubject(QStringLiteral("question"), row.id, int(result.content.questions.size()));
        // The name passed is the bank's column name (question, textQuestion), not the struct
        // field, so messages match the schema.
        row.code = decoder.textCell(cells.field(QuestionColumn::Question), s, QStringLiteral("question"));
        row.qType = decoder.integerCell(cells.field(QuestionColumn::QType));
        row.answers = decoder.textCell(cells.field(QuestionColumn::Answers), s, QStringLiteral("answers"));
        row.notes = decoder.textCell(cells.field(QuestionColumn::Notes), s, QStringLiteral("notes"));
        row.title = decoder.textCell(cells.field(QuestionColumn::Title), s, QStringLiteral("title"));
        row.text = decoder.textCell(cells.field(QuestionColumn::TextQuestion), s, QStringLiteral("textQuestion"));
        result.content.questions.push_back(row);
    });
    // Link rows need no subject: both cells go through integerCell, which adds no findings.
    readTable(database, BankSchema::linkTable(), BankSchema::linkColumns(), [&](const BankRow &cells) {
        LinkRow row;
        row.testId = decoder.integerCell(cells.field(LinkColumn::TestId));
        row.questionId = decoder.integerCell(cells.field(LinkColumn::QuestionId));
        result.content.links.push_back(row);
    });
    result.rowsRead = true;
    return result;
}
