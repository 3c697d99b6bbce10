#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Watches a window for its first paint event and, once that frame has been painted (the
// event loop comes round again), calls `onPainted` once. The benchmark's child programs
// use it to say when a window first showed; the program itself has no such hook.
class FirstPaintProbe : public QObject
{
    Q_OBJECT
public:
    FirstPaintProbe(QWidget *window, std::function<void()> onPainted);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    std::function<void()> m_onPainted;
    bool m_seen = false;
};

// The two lines every child prints: "first-paint" as soon as the first frame is painted,
// then "rss-kib N" when its work is done.
void printChildLine(const char *line);

// Prints the resident set ("rss-kib N") and ends the event loop: the last thing a child
// program does.
void printResidentAndQuit();
