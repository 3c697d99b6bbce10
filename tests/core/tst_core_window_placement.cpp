/*
 * Checks placeWindowFrame, which positions a window frame inside a screen's available area and may
 * shrink the frame when the window is resizable. A frame that fits is centred, whatever its
 * starting position. A resizable frame is cut down to the area on each axis where it is too large,
 * while a fixed-size frame keeps its size and is pinned to the area's top or left edge on that
 * axis. A null area leaves the frame as it is.
 */
#include <core/WindowPlacement.h>

#include <QtTest>

class TestWindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void place_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<bool>("resizable");
        QTest::addColumn<QRect>("placed");

        const QRect screen(0, 0, 1280, 1024);
        const QRect belowPanel(0, 30, 1280, 994);   // a panel along the top
        // The frame is centred: (1280 - 922) / 2 = 179 and (1024 - 624) / 2 = 200.
        QTest::newRow("fits: centred") << QRect(0, 0, 922, 624) << screen << true << QRect(179, 200, 922, 624);
        // The frame's own origin at 5,5 is ignored: (1280 - 318) / 2 = 481 and (1024 - 236) / 2 =
        // 394.
        QTest::newRow("fits, fixed size: centred")
            << QRect(5, 5, 318, 236) << screen << false << QRect(481, 394, 318, 236);
        QTest::newRow("2x scale, sizable: shrunk to the area")
            << QRect(0, 0, 1844, 1248) << belowPanel << true << belowPanel;
        // The width still fits and is centred at 179; the height shrinks to 994 and starts at the
        // panel's edge at y 30.
        QTest::newRow("taller only, sizable: as high as the area, its width kept")
            << QRect(0, 0, 922, 1248) << belowPanel << true << QRect(179, 30, 922, 994);
        // The width shrinks to 800 at x 0; the height of 594 fits and is centred at (600 - 594) /
        // 2 = 3.
        QTest::newRow("wider only, sizable: as wide as the area, its height kept")
            << QRect(0, 0, 918, 594) << QRect(0, 0, 800, 600) << true << QRect(0, 3, 800, 594);
        // A fixed-size frame that is too tall keeps its height of 1248 and sits at y 0, while x is
        // centred at 481.
        QTest::newRow("taller only, fixed size: its size kept, at the top edge")
            << QRect(0, 0, 318, 1248) << screen << false << QRect(481, 0, 318, 1248);
        // A frame too large both ways keeps its size with its corner at the area's corner, 0,30.
        QTest::newRow("2x scale, fixed size: top-left corner on the screen")
            << QRect(0, 0, 1800, 1200) << belowPanel << false << QRect(0, 30, 1800, 1200);
        // The result uses the area's own coordinates, so it starts at x 1280 on the second screen.
        QTest::newRow("second screen to the right")
            << QRect(0, 0, 2000, 1500) << QRect(1280, 0, 1920, 1080) << true << QRect(1280, 0, 1920, 1080);
        QTest::newRow("no screen: left as it is")
            << QRect(10, 20, 300, 200) << QRect() << true << QRect(10, 20, 300, 200);
    }
    void place()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, available);
        QFETCH(bool, resizable);
        QFETCH(QRect, placed);
        QCOMPARE(placeWindowFrame(frame, available, resizable), placed);
    }
};

QTEST_APPLESS_MAIN(TestWindowPlacement)
#include "tst_core_window_placement.moc"
