// Program entry: the application object, the main window (which opens the bank and fills
// the catalogue), the hidden question window, then the event loop until the main window
// has closed.
#include "Fonts.h"
#include "Glyphs.h"
#include "TForm1.h"
#include "TForm2.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvo"));
    QApplication::setWindowIcon(Glyphs::appIcon());
    installFontSubstitutions();

    // applicationFilePath() resolves links, so the bank is found beside the real program.
    TForm1 mainWindow(QCoreApplication::applicationFilePath());
    Form1 = &mainWindow;
    TForm2 questionWindow(mainWindow.tblQuestions, mainWindow.qyrGetQuestions);
    Form2 = &questionWindow;

    mainWindow.show();
    const int status = QApplication::exec();
    Form2 = nullptr;
    Form1 = nullptr;
    return status;
}
