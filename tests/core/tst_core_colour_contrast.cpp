/*
 * Checks contrastRatio against fixed ratios within 0.01, and readableOn, which returns a text
 * colour reaching a requested contrast against a background and keeps the text unchanged when it
 * already does. Colours are passed as 0xRRGGBB values, as the pure red row shows.
 */
#include <core/ColourContrast.h>

#include <QtTest>

class TestColourContrast : public QObject
{
    Q_OBJECT

private slots:
    void ratio_data()
    {
        QTest::addColumn<uint>("a");
        QTest::addColumn<uint>("b");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << 0x000000u << 0xFFFFFFu << 21.0;
        QTest::newRow("same colour") << 0x3C3C3Cu << 0x3C3C3Cu << 1.0;
        // Swapping the two colours gives the same ratio, so the lighter one need not come first.
        QTest::newRow("order does not matter") << 0xFFFFFFu << 0x000000u << 21.0;
        // Reference values of the guidelines' own examples.
        QTest::newRow("grey #777 on white") << 0x777777u << 0xFFFFFFu << 4.48;
        QTest::newRow("pure red on white") << 0xFF0000u << 0xFFFFFFu << 4.0;
        QTest::newRow("Fusion's highlight on its window colour") << 0x308CC6u << 0xEFEFEFu << 3.21;
    }
    void ratio()
    {
        QFETCH(uint, a);
        QFETCH(uint, b);
        QFETCH(double, ratio);
        // The allowed error of 0.01 lets the two-decimal references pass; on failure the actual
        // ratio is printed.
        QVERIFY2(qAbs(contrastRatio(a, b) - ratio) < 0.01, qPrintable(QString::number(contrastRatio(a, b))));
    }

    void readable_data()
    {
        QTest::addColumn<uint>("text");
        QTest::addColumn<uint>("background");
        QTest::addColumn<bool>("kept");
        QTest::newRow("already readable: kept") << 0x800080u << 0xEFEFEFu << true;
        QTest::newRow("light link on a light bar: darkened") << 0x308CC6u << 0xEFEFEFu << false;
        QTest::newRow("dark link on a dark bar: lightened") << 0x2A5A8Au << 0x353535u << false;
        // Equal colours have ratio 1, so neither row can be kept; for mid grey, #777 on white
        // gives only 4.48, short of 4.5, so only a darker result can pass.
        QTest::newRow("white on white") << 0xFFFFFFu << 0xFFFFFFu << false;
        QTest::newRow("mid grey on mid grey") << 0x777777u << 0x777777u << false;
    }
    void readable()
    {
        QFETCH(uint, text);
        QFETCH(uint, background);
        QFETCH(bool, kept);
        const quint32 out = readableOn(text, background, 4.5);
        QVERIFY2(contrastRatio(out, background) >= 4.5, qPrintable(QString::number(out, 16)));
        QCOMPARE(out == text, kept);
        if (!kept) {
            // Moved towards black on a light background, towards white on a dark one: the
            // hue stays recognisable rather than jumping to the opposite end.
            const bool lightBackground = contrastRatio(0x000000, background) >= contrastRatio(0xFFFFFF, background);
            QCOMPARE(relativeLuminance(out) < relativeLuminance(text), lightBackground);
        }
    }
};

QTEST_APPLESS_MAIN(TestColourContrast)
#include "tst_core_colour_contrast.moc"
