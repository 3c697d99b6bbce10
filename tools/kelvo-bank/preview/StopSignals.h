#pragma once

#include <QObject>

class QSocketNotifier;

// SIGINT, SIGTERM and SIGHUP as a Qt signal, delivered by the event loop (the handler only
// writes to a socket), so that whoever listens can end the loop and clean up as usual.
// One at a time; the handlers are restored when it goes.
class StopSignals : public QObject
{
    Q_OBJECT
public:
    explicit StopSignals(QObject *parent = nullptr);
    ~StopSignals() override;

signals:
    void stopRequested(int signal);

private:
    QSocketNotifier *m_notifier = nullptr;
};
