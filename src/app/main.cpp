// Program entry: the application object, the main window (which opens the bank and fills
// the catalogue), then the event loop until the main window has closed. The main window
// makes the hidden question window once its first frame is on the screen.
#include "Fonts.h"
#include "Glyphs.h"
#include "TForm1.h"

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
    mainWindow.show();
    const int status = QApplication::exec();
    Form1 = nullptr;
    return status;
}
