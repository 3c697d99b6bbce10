/*
 * Tests OptionCheckBox and OptionRadioButton, answer controls with a read-only switch that freezes
 * the checked state. The helpers in the anonymous namespace build either kind behind
 * QAbstractButton, switch read-only on whichever concrete class it is, and perform one named
 * action. That lets one data-driven test cover every pair of kind and action. Further tests cover
 * radio exclusivity with and without read-only siblings, arrow-key navigation, caption conversion
 * compared against a plain Qt button, and the background colour.
 */
#include <widgets/OptionCheckBox.h>
#include <widgets/OptionRadioButton.h>

#include <QCheckBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>

// The read-only switch of the answer controls: while on, nothing changes the checked
// state, neither the program nor the user.
class TestOptionButtons : public QObject
{
    Q_OBJECT
private slots:
    void readOnlyIgnoresEveryChange_data();
    void readOnlyIgnoresEveryChange();
    void readOnlyRadioKeepsItsStateAmongSiblings();
    void normalRadiosAreExclusive();
    void arrowKeysDoNotMoveTheCheckOfReadOnlyRadios();
    void captionLineBreaksAndAmpersands_data();
    void captionLineBreaksAndAmpersands();
    void colourPaintsTheBackground();
};

namespace {

QAbstractButton *makeButton(const QString &kind, QWidget *parent)
{
    if (kind == "radio")
        return new OptionRadioButton(parent);
    // Any kind other than radio yields a check box.
    return new OptionCheckBox(parent);
}

void setReadOnly(QAbstractButton *b, bool on)
{
    // setReadOnly is not declared on QAbstractButton, so the concrete class is recovered. Anything
    // that is not an OptionRadioButton is treated as an OptionCheckBox.
    if (auto *r = qobject_cast<OptionRadioButton *>(b))
        r->setReadOnly(on);
    else
        static_cast<OptionCheckBox *>(b)->setReadOnly(on);
}

QPoint indicatorCentre(QAbstractButton *b)
{
    QStyleOptionButton opt;
    opt.initFrom(b);
    // Radio buttons and check boxes have different indicator rectangles in the style, and the
    // mouse route clicks the indicator's centre, not the caption.
    const bool radio = qobject_cast<QRadioButton *>(b);
    return b->style()
        ->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &opt, b)
        .center();
}

void act(QAbstractButton *b, const QString &how, bool target)
{
    // target is read only by setChecked. toggle, click, mouse and space each produce the opposite
    // state on their own.
    if (how == "setChecked")
        b->setChecked(target);
    else if (how == "toggle")
        b->toggle();
    else if (how == "click")
        b->click();
    else if (how == "mouse")
        QTest::mouseClick(b, Qt::LeftButton, {}, indicatorCentre(b));
    else if (how == "space")
        QTest::keyClick(b, Qt::Key_Space);
}

}   // namespace

void TestOptionButtons::readOnlyIgnoresEveryChange_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("initial");
    // Two kinds, five actions and two start states give twenty rows, named like "radio, toggle,
    // from clear".
    for (const char *kind : {"radio", "check"}) {
        for (const char *how : {"setChecked", "toggle", "click", "mouse", "space"}) {
            for (bool initial : {false, true}) {
                QTest::addRow("%s, %s, from %s", kind, how, initial ? "checked" : "clear")
                    << QString(kind) << QString(how) << initial;
            }
        }
    }
}

void TestOptionButtons::readOnlyIgnoresEveryChange()
{
    QFETCH(QString, kind);
    QFETCH(QString, how);
    QFETCH(bool, initial);

    QWidget panel;
    QAbstractButton *b = makeButton(kind, &panel);
    b->setText(QStringLiteral("Alpha"));
    b->setGeometry(5, 5, 200, 20);
    QAbstractButton *sibling = makeButton(kind, &panel);   // radio buttons come in sets
    sibling->setGeometry(5, 30, 200, 20);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // Only the focused button receives the space key.
    b->setFocus();

    b->setChecked(initial);
    setReadOnly(b, true);
    act(b, how, !initial);
    QCOMPARE(b->isChecked(), initial);
    // The sibling starts clear and must stay clear, so the refused action has not been passed on
    // to another button of the set.
    QVERIFY(!sibling->isChecked());

    // The same action does change a control that is not read-only (except that the
    // checked radio button of a set cannot be cleared, as ever).
    setReadOnly(b, false);
    act(b, how, !initial);
    // For example, a radio that starts checked and is clicked stays checked, because the set's
    // checked radio cannot be cleared. Every other row expects the flip.
    const bool clearsRadio = kind == "radio" && initial;
    QCOMPARE(b->isChecked(), clearsRadio ? initial : !initial);
}

void TestOptionButtons::readOnlyRadioKeepsItsStateAmongSiblings()
{
    QWidget panel;
    auto *a = new OptionRadioButton(&panel);
    auto *b = new OptionRadioButton(&panel);
    auto *c = new OptionRadioButton(&panel);
    a->setChecked(true);
    // Now a is checked and frozen, b is clear and frozen, and c is free.
    a->setReadOnly(true);
    b->setReadOnly(true);

    // A sibling that is not read-only can be checked, and does not clear the read-only one.
    c->setChecked(true);
    QVERIFY(c->isChecked());
    // Checking c would normally clear a; a read-only a keeps its check, so two radios of the set
    // are checked at once.
    QVERIFY(a->isChecked());
    // Read-only siblings stay as they are.
    b->click();
    b->setChecked(true);
    // Both the click and the program call were refused, so b stays clear.
    QVERIFY(!b->isChecked());
    QVERIFY(a->isChecked());
    // The program can still clear the not read-only one; the read-only one stays.
    a->setChecked(false);
    QVERIFY(a->isChecked());

    // Switched back on, the set is exclusive again.
    a->setReadOnly(false);
    b->setReadOnly(false);
    // With read-only off, clicking b clears both a and c, so the earlier double check does not
    // linger.
    b->click();
    QVERIFY(b->isChecked());
    QVERIFY(!a->isChecked());
    QVERIFY(!c->isChecked());
}

void TestOptionButtons::normalRadiosAreExclusive()
{
    QWidget panel;
    QList<OptionRadioButton *> radios;
    for (int i = 0; i < 3; ++i)
        radios << new OptionRadioButton(&panel);
    radios[0]->setChecked(true);
    radios[1]->click();
    // The three states are compared as one list, so a failure shows the whole set.
    QCOMPARE((QList<bool>{radios[0]->isChecked(), radios[1]->isChecked(), radios[2]->isChecked()}),
             (QList<bool>{false, true, false}));
    radios[2]->setChecked(true);
    QCOMPARE((QList<bool>{radios[0]->isChecked(), radios[1]->isChecked(), radios[2]->isChecked()}),
             (QList<bool>{false, false, true}));
}

void TestOptionButtons::arrowKeysDoNotMoveTheCheckOfReadOnlyRadios()
{
    // The same sequence runs editable first and then read-only; only the expected outcome differs.
    for (bool readOnly : {false, true}) {
        QWidget panel;
        auto *a = new OptionRadioButton(&panel);
        auto *b = new OptionRadioButton(&panel);
        a->setGeometry(0, 0, 100, 20);
        b->setGeometry(0, 25, 100, 20);
        a->setChecked(true);
        a->setReadOnly(readOnly);
        b->setReadOnly(readOnly);
        panel.show();
        QVERIFY(QTest::qWaitForWindowActive(&panel));
        a->setFocus();
        // For ordinary radios, Down moves both focus and the check to b. With read-only on, the
        // check stays on a and b stays clear.
        QTest::keyClick(a, Qt::Key_Down);
        QCOMPARE(a->isChecked(), readOnly);
        QCOMPARE(b->isChecked(), !readOnly);
    }
}

void TestOptionButtons::captionLineBreaksAndAmpersands_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");     // as the bank gives it
    QTest::addColumn<QString>("asQtDraws");   // what a plain Qt button needs for the same look
    for (const char *kind : {"radio", "check"}) {
        // Both CR LF and a lone CR become a single LF, and the leading spaces of the second line
        // are kept.
        QTest::addRow("%s, CR LF", kind) << QString(kind) << "Beta\r\n   more"
                                         << "Beta\n   more";
        QTest::addRow("%s, lone CR", kind) << QString(kind) << "Beta\rmore"
                                           << "Beta\nmore";
        // Qt draws && as one ampersand, so the plain button needs &&&& to draw the two ampersands
        // that this caption must show.
        QTest::addRow("%s, C# &&", kind) << QString(kind) << "a && b"
                                         << "a &&&& b";
    }
}

void TestOptionButtons::captionLineBreaksAndAmpersands()
{
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(QString, asQtDraws);

    QWidget panel;
    QAbstractButton *ours = makeButton(kind, &panel);
    QAbstractButton *plain =
        kind == "radio" ? static_cast<QAbstractButton *>(new QRadioButton(&panel)) : new QCheckBox(&panel);
    ours->setText(caption);
    plain->setText(asQtDraws);
    QCOMPARE(ours->text(), caption);   // the caption reads back as it was set
    QCOMPARE(ours->sizeHint(), plain->sizeHint());
    ours->resize(ours->sizeHint());
    // Both buttons get ours' size, so the grabbed images can be compared pixel by pixel.
    plain->resize(ours->sizeHint());
    // Pixel-equal images show that the converted text, and not just its size, matches what the
    // plain button draws.
    QCOMPARE(ours->grab().toImage(), plain->grab().toImage());

    if (caption.contains('\r')) {
        // Compared with a one-line caption, a CR that had been dropped rather than turned into a
        // line break would give equal heights.
        plain->setText(QStringLiteral("Beta"));
        QVERIFY(ours->sizeHint().height() > plain->sizeHint().height());   // two lines
    }
}

void TestOptionButtons::colourPaintsTheBackground()
{
    OptionCheckBox box;
    box.setText(QStringLiteral("Alpha"));
    box.resize(120, 24);
    const QColor green(0x80, 0xFF, 0x80);
    box.setColor(green);
    QCOMPARE(box.color(), green);
    const QImage shot = box.grab().toImage();
    // The bottom-right corner, two pixels in, lies away from both the indicator and the caption,
    // so it shows only the fill colour.
    QCOMPARE(shot.pixelColor(box.width() - 2, box.height() - 2), green);
}

QTEST_MAIN(TestOptionButtons)
#include "tst_optionbuttons.moc"
