/*
 * Tests GroupBar, a bar of captioned groups whose items are shown by each group's view. Items keep
 * their order of adding and their duplicate captions, and tags tell them apart. onClick receives
 * the very item clicked, whether by mouse, Space or Enter. The keyboard's current item is separate
 * from the selected one: only a click moves the selection. A thousand items create no more widgets
 * than three.
 */
#include <widgets/GroupBar.h>
#include <widgets/GroupBarGroup.h>
#include <widgets/GroupBarItem.h>
#include <widgets/GroupBarItemView.h>

#include <QtTest>

class TestGroupBar : public QObject
{
    Q_OBJECT
private slots:
    void itemsKeepOrderAndDuplicates();
    void clickPassesTheItem_data();
    void clickPassesTheItem();
    void itemsCostNoWidgets();
};

void TestGroupBar::itemsKeepOrderAndDuplicates()
{
    GroupBar bar;
    GroupBarGroup *group = bar.addGroup(QStringLiteral("Available tests"));
    QCOMPARE(group->caption(), QStringLiteral("Available tests"));
    QCOMPARE(group->count(), 0);
    // Two items share the caption "Beta" and only their tags, 9 and 4, tell them apart; both must
    // survive, in the order they were added.
    const QList<QPair<QString, int>> rows{{"Beta", 9}, {"Alpha", 3}, {"Beta", 4}};
    for (const auto &r : rows)
        group->addItem(r.first)->setTag(r.second);

    QCOMPARE(group->count(), 3);
    QStringList captions;
    QList<int> tags;
    for (GroupBarItem *item : group->items()) {
        captions << item->caption();
        tags << item->tag();
    }
    QCOMPARE(captions, (QStringList{"Beta", "Alpha", "Beta"}));
    QCOMPARE(tags, (QList<int>{9, 3, 4}));

    // Shown top to bottom in that order.
    bar.resize(318, 191);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    const QList<GroupBarItem *> items = group->items();
    GroupBarItemView *view = group->view();
    // Each item's rectangle must end above the next one's top, so the rows are stacked in order
    // without overlapping; at 318 by 191 pixels all three must fit inside the viewport.
    QVERIFY(view->itemRect(items[0]).bottom() < view->itemRect(items[1]).top());
    QVERIFY(view->itemRect(items[1]).bottom() < view->itemRect(items[2]).top());
    QVERIFY(view->isVisible());
    QVERIFY(view->viewport()->rect().contains(view->itemRect(items[2])));
}

void TestGroupBar::clickPassesTheItem_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("index");
    QTest::newRow("mouse on the duplicate") << "mouse" << 2;
    QTest::newRow("mouse on the first") << "mouse" << 0;
    QTest::newRow("Space") << "space" << 1;
    QTest::newRow("Enter") << "enter" << 2;
}

void TestGroupBar::clickPassesTheItem()
{
    QFETCH(QString, how);
    QFETCH(int, index);

    GroupBar bar;
    GroupBarGroup *group = bar.addGroup(QStringLiteral("Available tests"));
    QList<GroupBarItem *> senders;
    for (int i = 0; i < 3; ++i) {
        GroupBarItem *item = group->addItem(i == 1 ? "Alpha" : "Beta");
        item->setTag(100 + i);
        // The callback records its sender, so the test can check that it got the exact item and
        // not just one with the same caption.
        item->onClick = [&senders](GroupBarItem *sender) { senders << sender; };
    }
    bar.resize(318, 191);
    bar.show();
    QVERIFY(QTest::qWaitForWindowActive(&bar));

    // Another item was selected before: the click moves the selection.
    GroupBarItem *before = group->items()[(index + 1) % 3];
    before->click();
    QCOMPARE(group->selectedItem(), before);
    senders.clear();

    GroupBarItem *target = group->items()[index];
    GroupBarItemView *view = group->view();
    if (how == "mouse") {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->itemRect(target).center());
    } else {
        view->setFocus();
        // The arrows move the focus to the target and click nothing on the way.
        QTest::keyClick(view, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(view, Qt::Key_Down);
        QVERIFY(senders.isEmpty());
        QCOMPARE(group->currentItem(), target);
        QTest::keyClick(view, how == "space" ? Qt::Key_Space : Qt::Key_Return);
    }

    QCOMPARE(senders, QList<GroupBarItem *>{target});
    // The tag, 100 + index, shows which of the two "Beta" items received the click.
    QCOMPARE(senders.first()->tag(), 100 + index);
    QCOMPARE(group->selectedItem(), target);

    // A second click on the selected item calls again and keeps it selected.
    target->click();
    QCOMPARE(senders.size(), 2);
    QCOMPARE(group->selectedItem(), target);
}

// What an item costs does not grow with the catalogue: a thousand items make no more
// widgets than three, and the bar's content stays as wide as its viewport.
void TestGroupBar::itemsCostNoWidgets()
{
    // Each call builds and destroys its own bar, so the widget counts of the two calls do not add
    // up. It returns -1 if the window is never exposed, and the few > 0 check then fails.
    const auto widgetsFor = [](int items, int *contentWidth, int *viewportWidth) {
        GroupBar bar;
        GroupBarGroup *group = bar.addGroup(QStringLiteral("Available tests"));
        for (int i = 0; i < items; ++i)
            group->addItem(QStringLiteral("Test %1 with a caption long enough to be cut at the edge").arg(i));
        bar.resize(318, 191);
        bar.show();
        if (!QTest::qWaitForWindowExposed(&bar))
            return -1;
        *contentWidth = bar.widget()->width();
        *viewportWidth = bar.viewport()->width();
        // findChildren searches recursively and counts every descendant widget, so equal counts
        // for 3 and 1000 items mean that items add no widgets of their own.
        return int(bar.findChildren<QWidget *>().size());
    };
    int contentFew = 0, viewportFew = 0, contentMany = 0, viewportMany = 0;
    const int few = widgetsFor(3, &contentFew, &viewportFew);
    const int many = widgetsFor(1000, &contentMany, &viewportMany);
    QVERIFY(few > 0);
    QCOMPARE(many, few);
    // Captions long enough to be cut must not make the content wider than the viewport, with few
    // items or with many.
    QVERIFY(contentFew <= viewportFew);
    QVERIFY(contentMany <= viewportMany);
}

QTEST_MAIN(TestGroupBar)
#include "tst_groupbar.moc"
