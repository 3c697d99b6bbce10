/*
 * Times a reference for starting a test, using the SQLite C API on a read-only connection. Opening
 * the bank and preparing the three statements are excluded from the timing; only the queries are
 * measured. Every handle is finalized and closed on both the success and the failure path.
 */
#include "SqliteReference.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <sqlite3.h>

double sqliteStartTestLookups(const QString &bankPath, int testId, int *found, QString *error)
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *ids = nullptr;
    sqlite3_stmt *row = nullptr;
    sqlite3_stmt *first = nullptr;
    // Stays -1 when opening or any prepare fails.
    double ms = -1;
    *found = 0;

    QElapsedTimer clock;
    clock.start();
    if (sqlite3_open_v2(QFile::encodeName(bankPath).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK
        || sqlite3_prepare_v2(db, "SELECT questionId FROM tests WHERE testId = ?", -1, &ids, nullptr) != SQLITE_OK
        || sqlite3_prepare_v2(db, "SELECT title, qType FROM Questions WHERE id = ? ORDER BY rowid LIMIT 1", -1, &row,
                              nullptr)
            != SQLITE_OK
        || sqlite3_prepare_v2(db,
                              "SELECT id, question, qType, answers, notes, title, textQuestion FROM Questions"
                              " WHERE id = ? ORDER BY rowid LIMIT 1",
                              -1, &first, nullptr)
            != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    } else {
        clock.restart();   // the program opens the bank once at start-up, not per attempt
        QStringList questionIds;
        sqlite3_bind_int(ids, 1, testId);
        // Ids are collected as text and converted back with toInt() for each lookup.
        while (sqlite3_step(ids) == SQLITE_ROW)
            questionIds << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(ids, 0)));

        if (!questionIds.isEmpty()) {
            // The first question's seven columns are converted and discarded, so their text
            // conversion is inside the timed span.
            sqlite3_bind_int(first, 1, questionIds.first().toInt());
            if (sqlite3_step(first) == SQLITE_ROW)
                for (int c = 0; c < 7; ++c)
                    (void)QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(first, c)));
        }
        for (const QString &text : questionIds) {
            sqlite3_bind_int(row, 1, text.toInt());
            if (sqlite3_step(row) == SQLITE_ROW) {
                const QString title = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(row, 0)));
                const int qType = sqlite3_column_int(row, 1);
                *found += !title.isNull() && qType >= 0;
            }
            // Resetting lets the same statement be rebound for the next id.
            sqlite3_reset(row);
        }
        ms = double(clock.nsecsElapsed()) / 1e6;
    }
    // sqlite3_finalize and sqlite3_close accept null handles, so this cleanup also serves the path
    // where preparing stopped early.
    sqlite3_finalize(first);
    sqlite3_finalize(row);
    sqlite3_finalize(ids);
    sqlite3_close(db);
    return ms;
}
