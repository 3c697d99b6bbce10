// Panels that keep children at a distance from their right edge, destroyed in every order.
// The use of freed memory these cases once hit (a child's destroyed() signal reaching the
// panel after its members were gone) shows as a crash here and as a report in the
// sanitizer build of CI.
#include <widgets/AnchorPanel.h>

#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

class TstTeardown : public QObject
{
    Q_OBJECT
private slots:
    void panelDestroyedWithChildren_data();
    void panelDestroyedWithChildren();
    void childDestroyedBeforePanel();
};

void TstTeardown::panelDestroyedWithChildren_data()
{
    QTest::addColumn<bool>("firstAnchored");
    QTest::addColumn<bool>("firstPlacedAgainUnanchored");
    QTest::newRow("both anchored") << true << false;
    QTest::newRow("one anchored, one not") << false << false;
    QTest::newRow("anchored, then placed unanchored") << true << true;
}

void TstTeardown::panelDestroyedWithChildren()
{
    QFETCH(bool, firstAnchored);
    QFETCH(bool, firstPlacedAgainUnanchored);

    auto panel = std::make_unique<AnchorPanel>();
    panel->resize(400, 40);
    panel->show();   // a hidden widget gets its resize events only when shown
    QPointer<QPushButton> first = new QPushButton(QStringLiteral("first"));
    QPointer<QPushButton> second = new QPushButton(QStringLiteral("second"));
    panel->place(first, QRect(300, 5, 80, 25), 400, firstAnchored);
    panel->place(second, QRect(200, 5, 80, 25), 400, true);
    if (firstPlacedAgainUnanchored)
        panel->place(first, QRect(10, 5, 80, 25), 400, false);

    panel->resize(500, 40);
    QCOMPARE(second->x(), 300);
    QCOMPARE(first->x(), firstAnchored && !firstPlacedAgainUnanchored ? 400 : firstPlacedAgainUnanchored ? 10 : 300);

    panel.reset();
    QVERIFY(first.isNull());
    QVERIFY(second.isNull());
}

void TstTeardown::childDestroyedBeforePanel()
{
    AnchorPanel panel;
    panel.resize(400, 40);
    panel.show();
    auto *child = new QPushButton(QStringLiteral("gone"));
    auto *other = new QPushButton(QStringLiteral("stays"));
    panel.place(child, QRect(300, 5, 80, 25), 400, true);
    panel.place(other, QRect(200, 5, 80, 25), 400, true);
    QCOMPARE(panel.rightDistance(child), 20);

    delete child;
    QCOMPARE(panel.rightDistance(child), -1);
    panel.resize(600, 40);   // must not touch the deleted child
    QCOMPARE(other->x(), 400);
}

QTEST_MAIN(TstTeardown)
#include "tst_teardown.moc"
