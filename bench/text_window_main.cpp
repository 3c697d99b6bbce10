// The second reference of the start-up figure: the least window that shows what the main
// window shows in kind, so that it pays for the font system as any window with a caption
// must. The main window's size, a heading, three lines of text and a push button. Prints
// "first-paint" once it has painted, then its resident set, and ends.
#include "FirstPaintProbe.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Text window"));
    window.setFixedSize(318, 236);
    auto *layout = new QVBoxLayout(&window);
    auto *heading = new QLabel(QStringLiteral("Available tests"), &window);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    heading->setFont(headingFont);
    layout->addWidget(heading);
    for (const char *line : {"The first line of text", "The second line of text", "The third line of text"})
        layout->addWidget(new QLabel(QString::fromLatin1(line), &window));
    layout->addStretch();
    layout->addWidget(new QPushButton(QStringLiteral("Exit"), &window));
    new FirstPaintProbe(&window, [] {
        printChildLine("first-paint");
        printResidentAndQuit();
    });
    window.show();
    return QApplication::exec();
}
