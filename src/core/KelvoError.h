#pragma once

#include <QString>

#include <stdexcept>

// The one exception type of the program. Every failure (a bank that cannot be
// read, a text that is not an integer, a broken answers text) travels as a
// KelvoError up to the event handler that ran it, where the error boundary
// hands the message to the error reporter. The message names what is wrong:
// the file, the table, the question id, the line.
class KelvoError : public std::runtime_error
{
public:
    explicit KelvoError(const QString &message)
        : std::runtime_error(message.toStdString()),
          m_message(message)
    {
    }

    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};
