// The reference program of the start-up and memory figures: the smallest Qt Widgets
// program that shows a window. Prints "first-paint" once it has painted, then its
// resident set, and ends.
#include "FirstPaintProbe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(640, 480);
    new FirstPaintProbe(&window, [] {
        printChildLine("first-paint");
        printResidentAndQuit();
    });
    window.show();
    return QApplication::exec();
}
