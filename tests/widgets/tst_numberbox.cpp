/*
 * Tests NumberBox, a QSpinBox subclass, for three rules. The value is clamped into the range
 * whenever either the value or the range changes. Read-only blocks every user route while program
 * calls still set the value. An editable box emits valueChanged exactly once per change. The free
 * function drive performs one named route, and both the read-only and the editable tests reuse it
 * with their own data tables; a last test covers the tag and the colour painted in the edit field.
 */
#include <widgets/NumberBox.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QStyleOptionSpinBox>
#include <QtTest>

class TestNumberBox : public QObject
{
    Q_OBJECT
private slots:
    void valueStaysInRange_data();
    void valueStaysInRange();
    void rangeMovedPastValueClampsEvenReadOnly();
    void readOnlyRefusesTheUser_data();
    void readOnlyRefusesTheUser();
    void editableChangesOnce_data();
    void editableChangesOnce();
    void tagAndColour();
};

void TestNumberBox::valueStaysInRange_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("shown");

    // Clamping happens in setValue: 0 below minimum 1 shows as 1, and the negative row clamps -10
    // to -5.
    QTest::newRow("0 with minimum 1 shows 1") << 1 << 999 << 0 << 1;
    QTest::newRow("above maximum") << 1 << 999 << 1000 << 999;
    QTest::newRow("inside") << 1 << 999 << 42 << 42;
    QTest::newRow("negative range") << -5 << 5 << -10 << -5;
}

void TestNumberBox::valueStaysInRange()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, set);
    QFETCH(int, shown);

    NumberBox box;
    box.setMinimum(minimum);
    box.setMaximum(maximum);
    box.setValue(set);
    QCOMPARE(box.value(), shown);
    // Comparing text() as well as value() catches a clamp that leaves stale digits on display.
    QCOMPARE(box.text(), QString::number(shown));
}

void TestNumberBox::rangeMovedPastValueClampsEvenReadOnly()
{
    NumberBox box;
    box.setRange(1, 100);
    box.setValue(50);
    box.setReadOnly(true);

    // Shrinking the maximum to 10, below the value 50, pulls the value down to 10 even though the
    // box is read-only.
    box.setMaximum(10);
    QCOMPARE(box.value(), 10);
    box.setMinimum(20);   // the range is now 20..20
    // This is the other direction of the clamp: the value is pushed up from 10 to 20.
    QCOMPARE(box.value(), 20);
    // Widening the maximum leaves 20 in range, so Key_Up would reach 21 if read-only did not block
    // it.
    box.setMaximum(999);
    // ...and the user still cannot change it.
    box.show();
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_Up);
    QCOMPARE(box.value(), 20);
}

// What a user can do to a number box: nothing, once it is read-only.
void TestNumberBox::readOnlyRefusesTheUser_data()
{
    QTest::addColumn<QString>("route");
    QTest::newRow("key up") << "key up";
    QTest::newRow("page down") << "page down";
    QTest::newRow("wheel") << "wheel";
    QTest::newRow("typing") << "typing";
    QTest::newRow("click on the up arrow") << "click up";
}

void TestNumberBox::editableChangesOnce_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<int>("asked");
    // asked is the value expected after one route from the start value 5. stepBy(1), Key_Up and
    // one wheel notch give 6. Page Down steps ten down from 5 and stops at the minimum 1. Typing
    // replaces the selection with 7.
    QTest::newRow("setValue") << "setValue" << 9;
    QTest::newRow("stepBy") << "stepBy" << 6;
    QTest::newRow("key up") << "key up" << 6;
    QTest::newRow("page down") << "page down" << 1;
    QTest::newRow("wheel") << "wheel" << 6;
    QTest::newRow("typing") << "typing" << 7;
    QTest::newRow("through QSpinBox") << "through QSpinBox" << 9;
}

static void drive(NumberBox &box, const QString &route)
{
    if (route == "setValue") {
        box.setValue(9);
    } else if (route == "stepBy") {
        box.stepBy(1);
    } else if (route == "key up") {
        QTest::keyClick(&box, Qt::Key_Up);
    } else if (route == "page down") {
        QTest::keyClick(&box, Qt::Key_PageDown);   // ten down, to the minimum
    } else if (route == "wheel") {
        // An angle delta of 120 upward is one notch, which is one step up.
        const QPointF pos(box.width() / 2.0, box.height() / 2.0);
        QWheelEvent wheel(pos, box.mapToGlobal(pos), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&box, &wheel);
    } else if (route == "typing") {
        // Selecting all first makes the typed 7 replace the 5 instead of producing 57.
        box.selectAll();
        QTest::keyClicks(&box, "7");
    } else if (route == "through QSpinBox") {
        // setValue is not virtual in QSpinBox, so this call goes straight to the base class; the
        // value and the single signal must still come out right.
        static_cast<QSpinBox &>(box).setValue(9);
    } else if (route == "click up") {
        // The up-arrow rectangle is asked of the current style, so the click lands on the arrow
        // whatever layout that style uses.
        QStyleOptionSpinBox option;
        option.initFrom(&box);
        option.subControls = QStyle::SC_SpinBoxUp;
        const QRect up = box.style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, &box);
        QTest::mouseClick(&box, Qt::LeftButton, {}, up.center());
    }
}

void TestNumberBox::readOnlyRefusesTheUser()
{
    QFETCH(QString, route);

    NumberBox box;
    box.setRange(1, 999);
    box.setValue(5);
    box.setReadOnly(true);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setFocus();
    // The spy is created after setup, so it counts only signals caused by the route.
    QSignalSpy changed(&box, &QSpinBox::valueChanged);

    drive(box, route);

    QCOMPARE(box.value(), 5);
    QCOMPARE(box.text(), QStringLiteral("5"));
    // Requiring zero signals catches a change that was made and then undone, which the value check
    // alone would miss.
    QCOMPARE(changed.count(), 0);
    // The program still sets it (a restored answer, shown in review).
    box.setValue(8);
    QCOMPARE(box.value(), 8);
}

void TestNumberBox::editableChangesOnce()
{
    QFETCH(QString, route);
    QFETCH(int, asked);

    NumberBox box;
    box.setRange(1, 999);
    box.setValue(5);
    box.show();
    QVERIFY(QTest::qWaitForWindowActive(&box));   // the wheel acts on the box with the focus only
    box.setFocus();
    QSignalSpy changed(&box, &QSpinBox::valueChanged);

    drive(box, route);

    QCOMPARE(box.value(), asked);
    // Exactly one signal: a route that set the value twice, or emitted for an intermediate text,
    // would give two.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toInt(), asked);
}

void TestNumberBox::tagAndColour()
{
    NumberBox box;
    box.setTag(7);
    QCOMPARE(box.tag(), 7);
    const QColor red(255, 0, 0);
    box.setColor(red);
    QCOMPARE(box.color(), red);
    // The edit field is what shows the colour.
    QCOMPARE(box.palette().color(QPalette::Base), red);
    const QImage shot = box.grab().toImage();
    const QRect edit = box.findChild<QLineEdit *>()->geometry();
    // Samples a point just inside the edit field's left edge, at its vertical middle, in the
    // grabbed image.
    QCOMPARE(shot.pixelColor(edit.left() + 2, edit.center().y()), red);
}

QTEST_MAIN(TestNumberBox)
#include "tst_numberbox.moc"
