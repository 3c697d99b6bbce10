// Both windows on a screen smaller than the question window (as at a 2x scale on a
// 1280x1024 screen): they open inside the screen's available area.
#include "UiHarness.h"

#include <widgets/BitButton.h>

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

FixtureQuestion oneQuestion()
{
    FixtureQuestion q;
    q.id = 1;
    q.qType = 0;
    q.answers = QStringLiteral("# right<%RA%>\n# wrong");
    q.title = QStringLiteral("Title");
    q.textQuestion = QStringLiteral("Question?");
    q.question = QStringLiteral("// code");
    q.notes = QStringLiteral("Notes");
    return q;
}

const QRect kScreen(0, 0, 640, 480);

}   // namespace

class TestSmallScreen : public QObject
{
    Q_OBJECT
private slots:
    void windowsOpenInsideTheScreen();
};

void TestSmallScreen::windowsOpenInsideTheScreen()
{
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), kScreen);
    UiHarness ui(oneTestBank({oneQuestion()}));
    ui.main().show();
    QVERIFY(QTest::qWaitForWindowExposed(&ui.main()));
    QVERIFY(kScreen.contains(ui.main().frameGeometry()));

    ui.start(1);
    TForm2 &f = ui.question();
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QVERIFY2(kScreen.contains(f.frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(f.frameGeometry().x())
                            .arg(f.frameGeometry().y())
                            .arg(f.frameGeometry().width())
                            .arg(f.frameGeometry().height())));
    // Its commands can be reached: "End testing" lies on the screen (once the bar has
    // taken its second row, in the next turn of the event loop).
    QTRY_VERIFY(kScreen.contains(QRect(f.RzBitBtn1->mapToGlobal(QPoint(0, 0)), f.RzBitBtn1->size())));
    f.CloseAllowed = true;
    f.close();
}

int main(int argc, char **argv)
{
    // A screen of 640 x 480 for the offscreen platform.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    file.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 640, "height": 480,
                  "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.toLocal8Bit());
    QApplication app(argc, argv);
    TestSmallScreen test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_smallscreen.moc"
