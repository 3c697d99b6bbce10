#include "GroupBar.h"
#include "GroupBarGroup.h"
#include "GroupBarItem.h"

#include <QtTest>

class TestGroupBar : public QObject
{
    Q_OBJECT
private slots:
    void itemsKeepOrderAndDuplicates();
    void clickPassesTheItem_data();
    void clickPassesTheItem();
};

void TestGroupBar::itemsKeepOrderAndDuplicates()
{
    GroupBar bar;
    GroupBarGroup *group = bar.addGroup(QStringLiteral("Available tests"));
    QCOMPARE(group->caption(), QStringLiteral("Available tests"));
    QCOMPARE(group->count(), 0);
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
    QVERIFY(items[0]->mapTo(&bar, QPoint()).y() < items[1]->mapTo(&bar, QPoint()).y());
    QVERIFY(items[1]->mapTo(&bar, QPoint()).y() < items[2]->mapTo(&bar, QPoint()).y());
    QVERIFY(items[0]->isVisible());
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
        item->onClick = [&senders](GroupBarItem *sender) { senders << sender; };
    }
    bar.resize(318, 191);
    bar.show();
    QVERIFY(QTest::qWaitForWindowActive(&bar));

    // Another item was selected before: the click moves the selection.
    GroupBarItem *before = group->items()[(index + 1) % 3];
    before->click();
    senders.clear();

    GroupBarItem *target = group->items()[index];
    if (how == "mouse") {
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    } else {
        target->setFocus();
        QTest::keyClick(target, how == "space" ? Qt::Key_Space : Qt::Key_Return);
    }

    QCOMPARE(senders, QList<GroupBarItem *>{target});
    QCOMPARE(senders.first()->tag(), 100 + index);
    QVERIFY(target->isChecked());
    QVERIFY(!before->isChecked());

    // A second click on the selected item calls again and keeps it selected.
    target->click();
    QCOMPARE(senders.size(), 2);
    QVERIFY(target->isChecked());
}

QTEST_MAIN(TestGroupBar)
#include "tst_groupbar.moc"
