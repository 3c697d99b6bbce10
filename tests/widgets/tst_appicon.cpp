// The program's icon, drawn on demand at whatever size the desktop asks for.
#include <widgets/Glyphs.h>

#include <QtTest>

class TestAppIcon : public QObject
{
    Q_OBJECT
private slots:
    void drawnAtEverySize_data();
    void drawnAtEverySize();
};

void TestAppIcon::drawnAtEverySize_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("16") << 16;
    QTest::newRow("48") << 48;
    QTest::newRow("256") << 256;
}

void TestAppIcon::drawnAtEverySize()
{
    QFETCH(int, size);
    const QIcon icon = Glyphs::appIcon();
    QVERIFY(!icon.isNull());
    const QImage image = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(size, size));
    // Points on the 256 grid: outside the rounded corner, the blue face, the green tick,
    // a stroke of the white "#".
    const auto at = [&](int x, int y) { return image.pixelColor(x * size / 256, y * size / 256); };
    QCOMPARE(at(2, 2).alpha(), 0);
    const QColor face = at(128, 236);
    QVERIFY2(face.alpha() == 255 && face.blue() > face.red() + 60, qPrintable(face.name()));
    const QColor tick = at(72, 104);
    QVERIFY2(tick.green() > tick.red() + 60 && tick.green() > tick.blue() + 60, qPrintable(tick.name()));
    if (size >= 48) {
        const QColor hash = at(157, 174);
        QVERIFY2(qMin(hash.red(), qMin(hash.green(), hash.blue())) > 200, qPrintable(hash.name()));
    }
}

QTEST_MAIN(TestAppIcon)
#include "tst_appicon.moc"
