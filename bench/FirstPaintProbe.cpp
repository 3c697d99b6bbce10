#include "FirstPaintProbe.h"

#include "ProcessMemory.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

FirstPaintProbe::FirstPaintProbe(QWidget *window, std::function<void()> onPainted)
    : QObject(window),
      m_window(window),
      m_onPainted(std::move(onPainted))
{
    window->installEventFilter(this);
}

bool FirstPaintProbe::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_seen && watched == m_window && event->type() == QEvent::Paint) {
        m_seen = true;
        // The window paints first, its children after it in the same pass: report when the
        // pass is over.
        QTimer::singleShot(0, this, [this] { m_onPainted(); });
    }
    return QObject::eventFilter(watched, event);
}

void printChildLine(const char *line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void printResidentAndQuit()
{
    printChildLine(QByteArray("rss-kib " + QByteArray::number(qlonglong(residentKiB()))).constData());
    QCoreApplication::exit(0);   // not quit(): that asks the windows, and the question window refuses
}
