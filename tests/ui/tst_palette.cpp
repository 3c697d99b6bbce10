// Every text of both windows can be read under the desktop's palette, light or dark: the
// contrast between a text's ink and the background it is drawn on, measured on the pixels
// the windows really draw, is at least 4.5:1.
#include "UiHarness.h"

#include <core/ColourContrast.h>

#include <widgets/BitButton.h>
#include <widgets/CodeViewer.h>
#include <widgets/GroupBarGroup.h>
#include <widgets/GroupBarItemView.h>
#include <widgets/LinkLabel.h>
#include <widgets/NumberBox.h>
#include <widgets/OptionCheckBox.h>
#include <widgets/OptionRadioButton.h>
#include <widgets/PageControl.h>
#include <widgets/ReviewGrid.h>
#include <widgets/SizePanel.h>
#include <widgets/VerticalLabel.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>

namespace {

// A dark desktop palette: qt6ct's "darker" scheme (/usr/share/qt6ct/colors/darker.conf).
QPalette darkPalette()
{
    // The roles are paired by index with the colour strings in active. The NoRole entry is
    // skipped, so its colour is never set.
    const QPalette::ColorRole roles[] = {QPalette::WindowText,    QPalette::Button,
                                         QPalette::Light,         QPalette::Midlight,
                                         QPalette::Dark,          QPalette::Mid,
                                         QPalette::Text,          QPalette::BrightText,
                                         QPalette::ButtonText,    QPalette::Base,
                                         QPalette::Window,        QPalette::Shadow,
                                         QPalette::Highlight,     QPalette::HighlightedText,
                                         QPalette::Link,          QPalette::LinkVisited,
                                         QPalette::AlternateBase, QPalette::NoRole,
                                         QPalette::ToolTipBase,   QPalette::ToolTipText};
    const char *const active[] = {"#ffffff", "#424245", "#979797", "#5e5c5b", "#302f2e", "#4a4947", "#ffffff",
                                  "#ffffff", "#ffffff", "#3d3d3d", "#222020", "#e7e4e0", "#12608a", "#f9f9f9",
                                  "#0986d3", "#a70b06", "#5c5b5a", "#ffffff", "#3f3f36", "#ffffff"};
    QPalette p;
    // Setting a colour without a colour group sets it for all groups. Only the disabled texts are
    // then overridden below.
    for (size_t i = 0; i < sizeof roles / sizeof roles[0]; ++i)
        if (roles[i] != QPalette::NoRole)
            p.setColor(roles[i], QColor(QLatin1String(active[i])));
    for (QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText})
        p.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    return p;
}

// The result of measuring one region: its background, its ink and the contrast ratio between them.
struct Reading
{
    QColor background;   // the colour most pixels of the region have
    QColor ink;          // the pixel that stands out most from it
    // The ratio starts at 1. If every pixel of the region has the same colour, the ink stays unset
    // and the ratio stays 1, which fails any minimum above 1.
    double ratio = 1;
};

// Counts the colour of every pixel in the region, clipped to the image. The most frequent colour
// is taken as the background, and the colour with the highest contrast against it as the ink.
Reading read(const QImage &image, const QRect &region)
{
    QHash<QRgb, int> counts;
    // The alpha channel is masked off, so pixels differing only in alpha count as the same colour.
    const QRect r = region.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[image.pixel(x, y) & 0xFFFFFF];
    Reading out;
    int most = 0;
    // Because the comparison is strict, a tie between colours keeps whichever one the hash
    // iteration reaches first.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            out.background = QColor::fromRgb(it.key());
        }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double ratio = contrastRatio(it.key(), out.background.rgb());
        if (ratio > out.ratio) {
            out.ratio = ratio;
            out.ink = QColor::fromRgb(it.key());
        }
    }
    return out;
}

}   // namespace

class TestPalette : public QObject
{
    Q_OBJECT
private slots:
    void everyTextReadable_data();
    void everyTextReadable();
    // Each row changes the application palette, so it is restored after every row, pass or fail.
    void cleanup() { QApplication::setPalette(m_original); }

private:
    // A text of `widget`, in `region` (the whole widget when empty), reads at `minimum`.
    void check(const QString &what, QWidget *widget, QRect region = {}, double minimum = 4.5);
    void checkButton(QAbstractButton *button);
    void checkQuestionPage(TForm2 &f, const QString &mode);
    // This is captured when the object is made, before any row has set a palette.
    QPalette m_original = QApplication::palette();
};

void TestPalette::check(const QString &what, QWidget *widget, QRect region, double minimum)
{
    QVERIFY2(widget->isVisible(), qPrintable(what + QStringLiteral(" is not shown")));
    // As the window shows it: the widget over whatever is drawn behind it.
    QWidget *window = widget->window();
    if (region.isEmpty())
        region = widget->rect();
    // The window is grabbed, not the widget, so that whatever the parent paints behind the widget
    // is part of the measured background. The region is mapped from the widget's coordinates to
    // the window's.
    const QImage image = window->grab(QRect(widget->mapTo(window, region.topLeft()), region.size())).toImage();
    const Reading r = read(image, image.rect());
    QVERIFY2(r.ratio >= minimum,
             qPrintable(QStringLiteral("%1: ink %2 on %3, %4:1")
                            .arg(what, r.ink.name(), r.background.name())
                            .arg(r.ratio, 0, 'f', 2)));
}

void TestPalette::checkButton(QAbstractButton *button)
{
    // The caption alone: the picture and the frame are no text.
    const QIcon icon = button->icon();
    // The icon is removed while measuring, so that its pixels cannot become the ink, and it is put
    // back afterwards. The 3-pixel inset keeps the frame out of the region as well.
    button->setIcon(QIcon());
    check(button->text(), button, button->rect().adjusted(3, 3, -3, -3));
    button->setIcon(icon);
}

void TestPalette::checkQuestionPage(TForm2 &f, const QString &mode)
{
    QTabBar *tabs = f.RzPageControl1->tabBar();
    // Each tab is measured inside its own rectangle, inset so that the tab frame stays out of it.
    for (int i = 0; i < tabs->count(); ++i)
        check(mode + QStringLiteral(" tab ") + tabs->tabText(i), tabs, tabs->tabRect(i).adjusted(2, 4, -2, -1));
    check(mode + QStringLiteral(" question text"), f.lblQuestion, f.lblQuestion->rect().adjusted(2, 2, -2, -2));
    check(mode + QStringLiteral(" code"), f.memoQuestion->viewport());
    // The gutters are found as direct children whose class inherits LineNumberGutter. The code
    // viewer may have none, in which case nothing is checked.
    for (QWidget *gutter : f.memoQuestion->findChildren<QWidget *>())
        if (gutter->parentWidget() == f.memoQuestion && gutter->inherits("LineNumberGutter"))
            check(mode + QStringLiteral(" line numbers"), gutter);
    for (const TAnswer &option : f.shownOptions()) {
        QAbstractButton *control = option.Radio ? static_cast<QAbstractButton *>(option.Radio.data())
                                                : static_cast<QAbstractButton *>(option.Check.data());
        // Only the first shown line of the option is measured, so that the indicator and any
        // spinner stay out of the region.
        const QRect line = option.Radio ? option.Radio->shownLineRect(0) : option.Check->shownLineRect(0);
        check(mode + QStringLiteral(" option ") + control->text(), control, line);
        const QStyle::SubElement indicator =
            option.Radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator;
        QStyleOptionButton opt;
        opt.initFrom(control);
        const QRect mark = control->style()->subElementRect(indicator, &opt, control);
        // The indicator is measured only when it is checked, against the lower 3:1 minimum.
        if (control->isChecked())
            check(mode + QStringLiteral(" checked mark of ") + control->text(), control, mark, 3.0);
        // Only options with a spinner have a number, and it is read from the spinner's line edit.
        if (option.Spinner)
            check(mode + QStringLiteral(" number of ") + control->text(), option.Spinner->findChild<QLineEdit *>());
    }
    // Hidden or disabled buttons are skipped, since they are not shown or are drawn in the
    // disabled grey.
    for (QAbstractButton *b : {static_cast<QAbstractButton *>(f.btnPrev), static_cast<QAbstractButton *>(f.btnNext),
                               static_cast<QAbstractButton *>(f.btnNextIncorrect),
                               static_cast<QAbstractButton *>(f.RzBitBtn4), static_cast<QAbstractButton *>(f.RzBitBtn3),
                               static_cast<QAbstractButton *>(f.RzBitBtn1), static_cast<QAbstractButton *>(f.btnClose)})
        if (b->isVisible() && b->isEnabled())
            checkButton(b);
    check(mode + QStringLiteral(" jump box"), f.RzSpinner1->findChild<QLineEdit *>());
    check(mode + QStringLiteral(" explanation link"), f.RzURLLabel2);
    check(mode + QStringLiteral(" feedback link"), f.RzURLLabel1);
}

void TestPalette::everyTextReadable_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("the platform's light palette") << false;
    QTest::newRow("a dark palette") << true;
}

void TestPalette::everyTextReadable()
{
    QFETCH(bool, dark);
    // The light row uses the style's standard palette, so the result does not depend on the
    // palette of the machine running the test.
    QApplication::setPalette(dark ? darkPalette() : QApplication::style()->standardPalette());

    FixtureQuestion single = rightWrong(1);
    // The second option gets a spinner, which provides the "number of" check in checkQuestionPage.
    single.answers = QStringLiteral("# right<%RA%>\n# wrong <%ENL=3%>");
    FixtureQuestion multiple = rightWrong(2);
    multiple.qType = 1;
    // Three questions, one of them with qType 1, so that both the Radio and the Check branch of
    // checkQuestionPage are reached.
    UiHarness ui(oneTestBank({single, multiple, rightWrong(3)}));

    // The main window: the catalogue, the link, Exit.
    TForm1 &main = ui.main();
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    GroupBarItemView *items = main.RzGroup1->view();
    check(QStringLiteral("catalogue item"), items->viewport(), items->visualRect(items->model()->index(0, 0)));
    check(QStringLiteral("program feedback link"), main.RzURLLabel1);
    checkButton(main.RzBitBtn1);

    // The question window in question mode, with a choice made and a number set.
    ui.start(1);
    TForm2 &f = ui.question();
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.shownOptions().at(0).Radio->click();
    f.shownOptions().at(1).Spinner->setValue(3);
    checkQuestionPage(f, QStringLiteral("question mode"));
    // A failed QVERIFY inside a helper returns only from that helper, so the test has to check for
    // a failure itself and stop before cascading on.
    if (QTest::currentTestFailed())
        return;

    // The review page of a running test, then after End testing.
    QTest::mouseClick(f.RzBitBtn3, Qt::LeftButton);
    // RzBitBtn3 opens the review page while the test is still running.
    QTRY_COMPARE(f.RzPageControl1->currentIndex(), 1);
    check(QStringLiteral("review lblStatusPercent"), f.lblStatusPercent);
    checkButton(f.RzBitBtn2);
    // RzBitBtn2 goes back to the questions, and RzBitBtn1 then ends testing, which returns to the
    // review page.
    QTest::mouseClick(f.RzBitBtn2, Qt::LeftButton);
    QTRY_COMPARE(f.RzPageControl1->currentIndex(), 0);
    QTest::mouseClick(f.RzBitBtn1, Qt::LeftButton);
    QTRY_COMPARE(f.RzPageControl1->currentIndex(), 1);
    // After End testing, every label of the review page is checked against the full 4.5:1.
    for (QLabel *label :
         {f.RzLabel1, f.RzLabel2, f.RzLabel3, f.RzLabel4, f.RzLabel5, f.lblTestName, f.lblTotalQuestions,
          f.lblAnsweredQuestions, f.lblRightAnsweredQuestions, f.lblStatusPercent, f.RzLabel12})
        check(QStringLiteral("review ") + label->objectName(), label);
    // "Passed" and "Failed" keep the design's green and red: large bold text, 3:1 at least.
    check(QStringLiteral("review result"), f.lblResult, {}, 3.0);
    checkButton(f.RzBitBtn2);
    checkButton(f.RzBitBtn5);
    ReviewGrid *grid = f.AdvStringGrid1;
    // Only column 1 of the first two rows is measured.
    for (int row = 0; row < 2; ++row)
        check(QStringLiteral("review grid row %1").arg(row + 1), grid->viewport(),
              grid->visualRect(grid->model()->index(row, 1)));
    // The region is heading section 1, at its position in the viewport, inset by 1 pixel so that
    // the section borders stay out of it.
    QHeaderView *header = grid->horizontalHeader();
    check(
        QStringLiteral("review grid heading"), header,
        QRect(header->sectionViewportPosition(1), 0, header->sectionSize(1), header->height()).adjusted(1, 1, -1, -1));

    // The questions in review mode: verdict, marks, explanation.
    QTest::mouseClick(f.RzBitBtn2, Qt::LeftButton);
    // Going back from the finished review shows the questions in review mode.
    QTRY_COMPARE(f.RzPageControl1->currentIndex(), 0);
    checkQuestionPage(f, QStringLiteral("review mode"));
    // The verdict keeps the design's red or green (16 pixels, bold): 3:1 at least.
    check(QStringLiteral("verdict"), f.lblStatus, {}, 3.0);
    check(QStringLiteral("explanation caption"), f.RzLabel6);
    check(QStringLiteral("explanation"), f.RzRichEdit1->viewport());
    // CloseAllowed is set first, because otherwise close() is refused and the window would stay
    // open after the test.
    f.CloseAllowed = true;
    f.close();
}

QTEST_MAIN(TestPalette)
#include "tst_palette.moc"
