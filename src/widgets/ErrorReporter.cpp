/*
 * Reports errors. Each message goes to stderr as a single prefixed line. It then goes to the
 * installed sink if there is one, and otherwise to a critical message box when a QApplication
 * runs. The sink is a function-local static that setSink and resetSink replace.
 */
#include "ErrorReporter.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include <cstdio>

namespace {

ErrorReporter::Sink &sink()
{
    // The sink is built on first use, so report, setSink and resetSink can be called at any time
    // after start-up.
    static ErrorReporter::Sink s;
    return s;
}

// stderr gets exactly one line per error, whatever the message holds.
QString oneLine(const QString &message)
{
    QString line = message;
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

}   // namespace

void ErrorReporter::report(const QString &message)
{
    // guard() is noexcept: nothing in here may throw past it.
    try {
        const QByteArray line = "kelvo: error: " + oneLine(message).toUtf8() + '\n';
        std::fputs(line.constData(), stderr);
        std::fflush(stderr);

        if (sink()) {
            sink()(message);
            return;
        }
        // Under a plain QCoreApplication, or with no application object, only stderr gets the
        // message.
        if (qobject_cast<QApplication *>(QCoreApplication::instance()))
            QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("Kelvo"), message);
    } catch (...) {
        std::fputs("kelvo: error: the error reporter failed\n", stderr);
    }
}

void ErrorReporter::setSink(Sink s)
{
    sink() = std::move(s);
}

void ErrorReporter::resetSink()
{
    sink() = nullptr;
}
