#pragma once

#include <core/KelvoError.h>

// A failed SQLite call: SQLite's own reason with its result code, "file is not a database
// (SQLite code 26)". The bank layer catches it and adds the file, the table or the question.
class SqliteError : public KelvoError
{
public:
    SqliteError(const QString &reason, int code)
        : KelvoError(reason),
          m_code(code)
    {
    }

    int code() const noexcept { return m_code; }

private:
    int m_code;
};
