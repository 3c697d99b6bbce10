#pragma once

#include <core/KelvoError.h>

#include <QString>

#include <exception>
#include <functional>

// The application-wide error reporter. report() writes the message as one line on
// stderr ("kelvo: error: <message>") and shows it in a critical message box, or hands
// it to the sink that a test installed instead of the box.
class ErrorReporter
{
public:
    using Sink = std::function<void(const QString &message)>;

    static void report(const QString &message);
    static void setSink(Sink sink);   // replaces the message box (tests)
    static void resetSink();

    // The error boundary every event handler runs in: catches the program's exceptions,
    // reports them and returns, so the event loop goes on. Returns false when it caught one.
    template <class F> static bool guard(F &&handler) noexcept
    {
        try {
            handler();
            return true;
        } catch (const KelvoError &e) {
            report(e.message());
        } catch (const std::exception &e) {
            report(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            report(QStringLiteral("unexpected error"));
        }
        return false;
    }
};
