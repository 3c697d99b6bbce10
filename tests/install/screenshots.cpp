// Makes the README's pictures of the real windows on a real bank: starts up exactly as the
// program does, then clicks through one attempt like a user (a catalogue item, an option
// on every question, "End testing", a row of the review grid) and grabs the windows.
//
// Usage: kelvo-screenshots BANK_DIR OUT_DIR
//   BANK_DIR  the folder holding db.abs (the program's folder)
//   OUT_DIR   where main-window.png, question.png, review.png and question-review.png go
#include <widgets/AutoSizePanel.h>
#include <widgets/BitButton.h>
#include <widgets/CodeViewer.h>
#include <widgets/Fonts.h>
#include <widgets/Glyphs.h>
#include <widgets/GroupBarGroup.h>
#include <widgets/GroupBarItem.h>
#include <widgets/GroupBarItemView.h>
#include <widgets/OptionCheckBox.h>
#include <widgets/OptionRadioButton.h>
#include <widgets/PageControl.h>
#include <widgets/ReviewGrid.h>

#include <Main/TForm1.h>
#include <QuestionForm/TForm2.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QPixmap>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

// Screenshot problems end the run with a message and status 1; the script reports them.
[[noreturn]] void die(const QString &message)
{
    std::fprintf(stderr, "kelvo-screenshots: %s\n", qPrintable(message));
    std::fflush(stderr);
    std::_Exit(1);
}

// Lets pending layouts and paints happen before a grab.
void settle()
{
    QTest::qWait(300);
}

void save(QWidget *window, const QString &path)
{
    settle();
    if (!window->grab().save(path))
        die(QStringLiteral("cannot write %1").arg(path));
    std::printf("%s\n", qPrintable(path));
}

// The options of the shown question, in the order the answer sheet built them.
QList<QAbstractButton *> options(TForm2 *form)
{
    QList<QAbstractButton *> found;
    for (QAbstractButton *button : form->pnlAnswers->findChildren<QAbstractButton *>()) {
        if (qobject_cast<OptionRadioButton *>(button) || qobject_cast<OptionCheckBox *>(button))
            found.append(button);
    }
    return found;
}

void click(QAbstractButton *button)
{
    if (!button->isVisible() || !button->isEnabled())
        die(QStringLiteral("the button '%1' cannot be clicked").arg(button->text()));
    button->click();
    QTest::qWait(50);
}

// The attempt, run inside the question window's modal loop.
void driveAttempt(TForm2 *form, const QString &outDir)
{
    if (!QTest::qWaitForWindowExposed(form))
        die(QStringLiteral("the question window did not appear"));
    form->raise();

    // Answer every question: the first option on odd positions, the last one on even
    // positions, so the result mixes right and wrong answers the way a learner's would.
    // The question window is pictured on the first question that has code and several
    // options, or else on the first question.
    bool pictured = false;
    int position = 1;
    int picturedPosition = 1;
    for (;;) {
        const QList<QAbstractButton *> shown = options(form);
        if (!shown.isEmpty())
            click(position % 2 == 1 ? shown.first() : shown.last());
        const bool showcase = !form->memoQuestion->toPlainText().trimmed().isEmpty() && shown.size() > 2;
        if (!pictured && showcase) {
            save(form, outDir + QStringLiteral("/question.png"));
            pictured = true;
            picturedPosition = position;
        }
        if (!form->btnNext->isEnabled())
            break;
        click(form->btnNext);
        ++position;
    }
    if (!pictured) {
        // Back to the first question for the picture; going back saves nothing new.
        while (form->btnPrev->isEnabled())
            click(form->btnPrev);
        save(form, outDir + QStringLiteral("/question.png"));
        while (form->btnNext->isEnabled())
            click(form->btnNext);
    }

    click(form->RzBitBtn1);   // "End testing"
    if (form->RzPageControl1->currentWidget() != form->tshReview)
        die(QStringLiteral("\"End testing\" did not open the review page"));
    save(form, outDir + QStringLiteral("/review.png"));

    // Open the pictured question from the review grid, as a double click on its row does.
    ReviewGrid *grid = form->AdvStringGrid1;
    const int tableRow = picturedPosition - 1;
    if (tableRow >= grid->rowCount())
        die(QStringLiteral("the review grid has no row %1").arg(picturedPosition));
    grid->scrollToItem(grid->item(tableRow, 1));
    const QRect cell = grid->visualRect(grid->model()->index(tableRow, 1));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::qWait(100);
    if (form->RzPageControl1->currentWidget() != form->tshQuestion)
        die(QStringLiteral("a double click on the review grid did not open the question"));
    save(form, outDir + QStringLiteral("/question-review.png"));

    click(form->btnClose);   // ends the modal display
}

}   // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 3)
        die(QStringLiteral("usage: kelvo-screenshots BANK_DIR OUT_DIR"));
    const QString bankDir = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString outDir = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    if (!QDir().mkpath(outDir))
        die(QStringLiteral("cannot create %1").arg(outDir));

    // The same start-up as the program's entry; the bank is looked for beside BANK_DIR/kelvo.
    QApplication::setApplicationName(QStringLiteral("Kelvo"));
    QApplication::setWindowIcon(Glyphs::appIcon());
    installFontSubstitutions();
    TForm1 mainWindow(bankDir + QStringLiteral("/kelvo"));
    Form1 = &mainWindow;
    TForm2 questionWindow(mainWindow.bank());
    Form2 = &questionWindow;
    mainWindow.show();

    QTimer::singleShot(0, &mainWindow, [&] {
        if (!QTest::qWaitForWindowExposed(&mainWindow))
            die(QStringLiteral("the main window did not appear"));
        save(&mainWindow, outDir + QStringLiteral("/main-window.png"));

        const QList<GroupBarItem *> items = mainWindow.RzGroup1->items();
        if (items.isEmpty())
            die(QStringLiteral("the catalogue of %1/db.abs is empty").arg(bankDir));
        // The item's click opens the question window modally; the attempt runs inside its
        // loop, once the window is the modal one.
        std::function<void()> whenModal = [&] {
            if (QApplication::activeModalWidget() == &questionWindow)
                driveAttempt(&questionWindow, outDir);
            else
                QTimer::singleShot(50, &questionWindow, whenModal);
        };
        QTimer::singleShot(0, &questionWindow, whenModal);
        GroupBarItemView *catalogue = mainWindow.RzGroup1->view();
        QTest::mouseClick(catalogue->viewport(), Qt::LeftButton, {}, catalogue->itemRect(items.first()).center());
        if (questionWindow.isVisible())
            die(QStringLiteral("the question window is still open"));
        mainWindow.close();
    });
    const int status = QApplication::exec();
    Form2 = nullptr;
    Form1 = nullptr;
    return status;
}
