#pragma once

#include <QString>
#include <QStringList>

// The bank's schema as the program declares it: the statements that create it and the
// columns that every reader expects at their positions.
namespace BankSchema {

QStringList createStatements();
// The three tables in the order Test, Questions, tests, with their columns in declared order.
struct TableColumns
{
    QString table;
    QStringList columns;
};
const QList<TableColumns> &tables();

} // namespace BankSchema
