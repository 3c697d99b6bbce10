/*
 * Tests several panel and label widgets, each test building its own window. AutoSizePanel sizes
 * itself to its lowest visible child. AnchorPanel keeps right-anchored children at a fixed
 * distance from its right edge. SizePanel changes height when its top bar is dragged and collapses
 * through a hot spot in the bar's middle. VerticalLabel draws its text upward, and BitButton shows
 * a grey version of its glyph when disabled.
 */
#include <widgets/AnchorPanel.h>
#include <widgets/AutoSizePanel.h>
#include <widgets/BitButton.h>
#include <widgets/Glyphs.h>
#include <widgets/SizePanel.h>
#include <widgets/VerticalLabel.h>

#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

class TestPanels : public QObject
{
    Q_OBJECT
private slots:
    void autoSizeFollowsLowestVisibleChild();
    void anchoredChildKeepsRightDistance();
    void sizingBarDragTakesEffectOnRelease();
    void hotSpotCollapsesAndRestores();
    void verticalLabelIsTall();
    void buttonHasGreyedGlyphWhenDisabled();
};

void TestPanels::autoSizeFollowsLowestVisibleChild()
{
    QWidget page;
    auto *layout = new QVBoxLayout(&page);
    // With no margins and no spacing, the panel's bottom lands exactly on the page's bottom row.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *above = new QLabel(QStringLiteral("code"));
    // The expanding label absorbs whatever height the panel does not take.
    above->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(above);
    auto *panel = new AutoSizePanel;
    layout->addWidget(panel);
    auto *status = new QLabel(QStringLiteral("status"), panel);
    status->setGeometry(0, 0, 200, 19);
    auto *option = new QLabel(QStringLiteral("option"), panel);
    option->setGeometry(5, 22, 200, 30);
    page.resize(400, 400);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    panel->refreshSize();
    // The lowest visible child is option, at y 22 with height 30, so its bottom is at 22 + 30 =
    // 52.
    QCOMPARE(panel->contentsHeight(), 52);
    QTRY_COMPARE(panel->height(), 52);
    // bottom() is inclusive, hence height - 1.
    QTRY_COMPARE(panel->geometry().bottom(), page.height() - 1);   // the layout honours it

    // A hidden child does not count; switched off, the panel keeps its height.
    option->hide();
    // With auto size off, refreshSize keeps the height at 52 even though the remaining child ends
    // at 19.
    panel->setAutoSize(false);
    panel->refreshSize();
    QCOMPARE(panel->height(), 52);
    panel->setAutoSize(true);
    // Switching auto size back on recomputes the height from status alone: 0 + 19.
    QTRY_COMPARE(panel->height(), 19);
    QTRY_COMPARE(above->height(), page.height() - 19);   // the space above takes up the change
}

void TestPanels::anchoredChildKeepsRightDistance()
{
    AnchorPanel bar;
    bar.resize(910, 50);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    auto *review = new QWidget;
    auto *left = new QWidget;
    // The right distance is taken from the given width: 910 - (671 + 121) = 118.
    bar.place(review, QRect(671, 4, 121, 25), 910, true);
    bar.place(left, QRect(8, 4, 137, 25), 910, false);
    QCOMPARE(bar.rightDistance(review), 118);
    // -1 marks a child that is not anchored.
    QCOMPARE(bar.rightDistance(left), -1);
    QCOMPARE(review->geometry(), QRect(671, 4, 121, 25));

    bar.resize(1200, 50);
    // At 1200 wide, x = 1200 - 118 - 121 = 961, and the width stays 121.
    QCOMPARE(review->geometry(), QRect(1200 - 118 - 121, 4, 121, 25));
    QCOMPARE(left->geometry(), QRect(8, 4, 137, 25));
    delete review;   // a child that goes away is forgotten
    bar.resize(900, 50);
    // The resize after the delete must not touch the deleted child, and the left child stays where
    // it was.
    QCOMPARE(left->geometry(), QRect(8, 4, 137, 25));
}

void TestPanels::sizingBarDragTakesEffectOnRelease()
{
    QWidget window;
    window.resize(600, 500);
    auto *panel = new SizePanel(&window);
    panel->setGeometry(0, 300, 600, 96);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(panel->height(), 96);

    // The bar is the child found just below the frame at the top of the panel.
    QWidget *bar = panel->childAt(5, panel->frameWidth() + 2);
    QVERIFY(bar);
    QCOMPARE(bar->height(), SizePanel::kBarHeight);
    const QPoint grip(20, 3);   // away from the hot spot in the middle
    QTest::mousePress(bar, Qt::LeftButton, {}, grip);
    QTest::mouseMove(bar, grip - QPoint(0, 40));
    // A move alone changes nothing; the new height is applied on release.
    QCOMPARE(panel->height(), 96);   // nothing yet
    QTest::mouseRelease(bar, Qt::LeftButton, {}, grip - QPoint(0, 40));
    QCOMPARE(panel->height(), 136);   // dragged up 40: taller by 40
    // panelHeight records the dragged height as well.
    QCOMPARE(panel->panelHeight(), 136);
}

void TestPanels::hotSpotCollapsesAndRestores()
{
    QWidget window;
    window.resize(600, 500);
    auto *panel = new SizePanel(&window);
    panel->setGeometry(0, 300, 600, 96);
    // The geometry says 96, but the stored panel height of 120 is what a restore returns to.
    panel->setPanelHeight(120);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QWidget *bar = panel->childAt(panel->width() / 2, panel->frameWidth() + 2);
    QVERIFY(bar);
    const QPoint middle(bar->width() / 2, 3);
    QTest::mouseClick(bar, Qt::LeftButton, {}, middle);
    QVERIFY(panel->isCollapsed());
    // While collapsed, the panel is only the bar plus the frame above and below it.
    QCOMPARE(panel->height(), SizePanel::kBarHeight + 2 * panel->frameWidth());
    QVERIFY(!panel->contentArea()->isVisible());

    QTest::mouseClick(bar, Qt::LeftButton, {}, middle);
    QVERIFY(!panel->isCollapsed());
    // Restored to the stored panel height of 120.
    QCOMPARE(panel->height(), 120);
    QVERIFY(panel->contentArea()->isVisible());

    // A click beside the hot spot does nothing.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(3, 3));
    QVERIFY(!panel->isCollapsed());
}

void TestPanels::verticalLabelIsTall()
{
    VerticalLabel label(QStringLiteral("Explanation"));
    const QFontMetrics fm(label.font());
    // The text runs along the height, so the height must at least fit the text's horizontal
    // advance.
    QVERIFY(label.sizeHint().height() >= fm.horizontalAdvance(QStringLiteral("Explanation")));
    QVERIFY(label.sizeHint().width() < label.sizeHint().height());

    // Drawn upwards: the ink is taller than wide.
    label.resize(label.sizeHint());
    // A white fill with black text makes the dark pixels exactly the text's ink.
    label.setAutoFillBackground(true);
    QPalette p = label.palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, Qt::black);
    label.setPalette(p);
    const QImage shot = label.grab().toImage();
    QRect ink;
    // Builds the bounding box of every pixel darker than mid-grey.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (qGray(shot.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    QVERIFY(!ink.isEmpty());
    // Ink more than three times taller than wide shows the text is drawn sideways, not merely
    // placed in a tall widget.
    QVERIFY(ink.height() > 3 * ink.width());
}

void TestPanels::buttonHasGreyedGlyphWhenDisabled()
{
    BitButton button(QStringLiteral("Exit"));
    // The button is 25 pixels high straight after construction.
    QCOMPARE(button.height(), 25);
    button.setGlyph(Glyphs::doorExit());
    // The Normal-mode pixmap of the glyph set next is the reference the disabled pixmap is
    // compared against.
    const QImage normal = button.icon().pixmap(16, 16, QIcon::Normal).toImage();
    const QImage disabled =
        button.icon().pixmap(16, 16, QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(disabled.size(), QSize(16, 16));
    QVERIFY(normal != disabled);
    // Same shape, no colour.
    int opaque = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const QColor c = disabled.pixelColor(x, y);
            // Equal alpha at every pixel means the same shape, and equal red, green and blue on
            // visible pixels means grey.
            QCOMPARE(c.alpha(), normal.pixelColor(x, y).alpha());
            if (c.alpha() > 0) {
                ++opaque;
                QCOMPARE(c.red(), c.green());
                QCOMPARE(c.green(), c.blue());
            }
        }
    }
    // More than 20 visible pixels, so an almost empty glyph cannot pass the grey check.
    QVERIFY(opaque > 20);
}

QTEST_MAIN(TestPanels)
#include "tst_panels.moc"
