// Program entry: the application object, the main window (which opens the bank and fills
// the catalogue), then the event loop until the main window has closed. The main window
// makes the hidden question window once its first frame is on the screen.
#include <bank/BankLocator.h>

#include <widgets/Fonts.h>
#include <widgets/Glyphs.h>

#include <Main/TForm1.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>

int main(int argc, char *argv[])
{
    // The path as started, before anything can change argv or the current folder.
    const QString startedAs = argc > 0
        ? BankLocator::startedPath(QFile::decodeName(argv[0]), QString::fromLocal8Bit(qgetenv("PATH")),
                                   QDir::currentPath())
        : QString();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvo"));
    QApplication::setWindowIcon(Glyphs::appIcon());
    installFontSubstitutions();

    // applicationFilePath() resolves links, so the bank is found beside the real program,
    // unless the program was started through a link that has a bank of its own beside it.
    TForm1 mainWindow(BankLocator::programPathForBank(startedAs, QCoreApplication::applicationFilePath()));
    Form1 = &mainWindow;
    mainWindow.show();
    const int status = QApplication::exec();
    Form1 = nullptr;
    return status;
}
