#include "TForm2.h"

#include "AnswerSheet.h"

#include <widgets/AutoSizePanel.h>
#include <widgets/BitButton.h>
#include <widgets/CodeViewer.h>
#include <widgets/ErrorReporter.h>
#include <widgets/Fonts.h>
#include <widgets/NumberBox.h>
#include <widgets/PageControl.h>
#include <widgets/ScreenPlacement.h>

#include <QCloseEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QWindow>

TForm2 *Form2 = nullptr;

namespace {
// The Alt+letter of a command, kept on its button for the tooltip.
const char *const kShortcutProperty = "kelvoShortcut";
// A command's own tooltip ("Click for end testing and view result"), kept for its keys.
const char *const kOwnTooltipProperty = "kelvoOwnTooltip";
}   // namespace

TForm2::TForm2(QuestionBank &bank, QWidget *parent)
    : QDialog(parent),
      m_bank(bank)
{
    setupUi(this);
    pnlAnswers->installEventFilter(this);
    connectHandlers();
}

// The answer panel owns the shown sheet's controls and takes them with it.
TForm2::~TForm2() = default;

void TForm2::connectHandlers()
{
    // Every handler runs inside the error boundary, so an error ends only that handler.
    const auto bind = [this](QAbstractButton *button, void (TForm2::*handler)()) {
        connect(button, &QAbstractButton::clicked, this,
                [this, handler] { ErrorReporter::guard([this, handler] { (this->*handler)(); }); });
    };
    bind(btnPrev, &TForm2::btnPrevClick);
    bind(btnNext, &TForm2::btnNextClick);
    bind(btnNextIncorrect, &TForm2::btnNextIncorrectClick);
    bind(RzBitBtn4, &TForm2::RzBitBtn4Click);
    bind(RzBitBtn3, &TForm2::RzBitBtn3Click);
    bind(RzBitBtn1, &TForm2::RzBitBtn1Click);
    bind(btnClose, &TForm2::RzBitBtn5Click);
    bind(RzBitBtn2, &TForm2::RzBitBtn2Click);
    bind(RzBitBtn5, &TForm2::RzBitBtn5Click);
    // Enter in the jump box is a click on "Jump to Question" beside it.
    connect(RzSpinner1, &NumberBox::returnPressed, RzBitBtn4, &QAbstractButton::click);

    RzPageControl1->onChanging = [this](int newIndex, bool &allowChange) {
        ErrorReporter::guard([&] { allowChange = RzPageControl1Changing(newIndex); });
    };
    RzPageControl1->onChange = [this] { ErrorReporter::guard([this] { RzPageControl1Change(); }); };

    AdvStringGrid1->onDblClickCell = [this](int row, int col) {
        ErrorReporter::guard([&] { AdvStringGrid1DblClickCell(row, col); });
    };
    AdvStringGrid1->onGetAlignment = [this](int row, int col, Qt::Alignment &h, Qt::Alignment &v) {
        const Qt::Alignment alignment = AdvStringGrid1GetAlignment(row, col, h | v);
        h = alignment & Qt::AlignHorizontal_Mask;
        v = alignment & Qt::AlignVertical_Mask;
    };
    AdvStringGrid1->onGetEditorType = [this](int row, int col, ReviewGrid::EditorKind &editor) {
        editor = AdvStringGrid1GetEditorType(col, row, editor);
    };

    // Keyboard: Alt+letter for every command, acting only on a button that is shown and enabled.
    // The captions stay exactly as they are: the letter is underlined while Alt is held and
    // named in the tooltip.
    const auto shortcut = [this](const char *keys, const QList<QAbstractButton *> &buttons) {
        auto *s = new QShortcut(QKeySequence(QLatin1String(keys)), this);
        connect(s, &QShortcut::activated, this, [buttons] {
            for (QAbstractButton *b : buttons)
                if (b->isVisible() && b->isEnabled()) {
                    b->click();
                    return;
                }
        });
        for (QAbstractButton *b : buttons) {
            if (!b->property(kShortcutProperty).isValid()) {
                if (!b->toolTip().isEmpty())
                    b->setProperty(kOwnTooltipProperty, b->toolTip());
                b->setProperty(kShortcutProperty, QKeySequence(QLatin1String(keys)).toString(QKeySequence::NativeText));
            }
            setCommandCaption(b, b->text());
        }
    };
    shortcut("Alt+P", {btnPrev});
    shortcut("Alt+N", {btnNext});
    shortcut("Alt+I", {btnNextIncorrect});
    shortcut("Alt+J", {RzBitBtn4});
    shortcut("Alt+R", {RzBitBtn3});
    shortcut("Alt+E", {RzBitBtn1});
    shortcut("Alt+C", {btnClose, RzBitBtn5});
    // "Continue Test" has no Q to underline: its key is Alt+T, and Alt+Q, the key of "View
    // Questions" in the same place, works on it too.
    shortcut("Alt+Q", {RzBitBtn2});
    shortcut("Alt+T", {RzBitBtn2});

    // The jump box refuses a number that is no question's, and says which are.
    RzSpinner1->setRefusesOutOfRange(true);
    connect(RzSpinner1, &NumberBox::outOfRange, this, [this](const QString &typed) { tellJumpLimits(typed); });
}

void TForm2::setCommandCaption(QAbstractButton *button, const QString &caption)
{
    // The tooltip (and with it the accessible description) names the command as its
    // caption does, or as its own tooltip does, with its Alt+letter.
    QString keys = button->property(kShortcutProperty).toString();
    if (button == RzBitBtn2) {
        // One button, two commands: each caption has its own letter.
        keys =
            QKeySequence(caption == QLatin1String("Continue Test") ? QStringLiteral("Alt+T") : QStringLiteral("Alt+Q"))
                .toString(QKeySequence::NativeText);
    }
    button->setText(caption);
    const QString own = button->property(kOwnTooltipProperty).toString();
    const QString shown = own.isEmpty() ? caption : own;
    button->setToolTip(keys.isEmpty() ? shown : QStringLiteral("%1 (%2)").arg(shown, keys));
    if (auto *bit = qobject_cast<BitButton *>(button))
        bit->setShortcutLetter(keys.isEmpty() ? QChar() : keys.back());
}

void TForm2::done(int result)
{
    // Every way of closing ends here: the Close command, Escape (reject), the window
    // manager's close request (closeEvent). The guard decides.
    bool canClose = false;
    ErrorReporter::guard([&] { canClose = FormCloseQuery(); });
    if (canClose)
        QDialog::done(result);
}

void TForm2::closeEvent(QCloseEvent *event)
{
    if (!isVisible()) {
        event->accept();
        return;
    }
    done(QDialog::Rejected);
    if (isVisible())
        event->ignore();
    else
        event->accept();
}

void TForm2::ensureLaidOut()
{
    // A window never shown has no sizes yet. They are computed once, when first needed
    // (an attempt reads the answer panel's width before the window is shown), rather
    // than while the program starts.
    if (m_laidOut)
        return;
    m_laidOut = true;
    realizeLayout(this);
}

void TForm2::prepareFirstShow()
{
    ensureLaidOut();
    ensurePolished();
    warmGlyphCaches(*this);
    CodeViewer::warmUpFaces();
}

void TForm2::showTitleAsIs()
{
    // The caption is the test's name as the catalogue shows it. Qt would read "[*]" in it
    // as the place of the window-modified mark and drop it from the title bar.
    if (QWindow *window = windowHandle())
        window->setTitle(windowTitle());
}

void TForm2::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowTitleChange)
        showTitleAsIs();
}

void TForm2::showEvent(QShowEvent *event)
{
    m_laidOut = true;   // shown: Qt lays it out
    showTitleAsIs();    // the native window may be new
    QDialog::showEvent(event);
    // The focus is drawn from the start, not only after the first Tab: a learner who uses
    // the keyboard sees at once where Space and Enter act. (Hiding a window clears this.)
    setAttribute(Qt::WA_KeyboardFocusChange);
    // Every attempt opens at the designed size, whatever the learner made of the last one,
    // and never larger than the screen.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    resize(kDesignedWidth, kDesignedHeight);
    placeOnScreen(this, true);
}

bool TForm2::eventFilter(QObject *watched, QEvent *event)
{
    // The verdict label is aligned to the top of the answer panel, across its width; the
    // options span the panel's width too (a right option's mark with them), and wrap anew.
    if (watched == pnlAnswers && event->type() == QEvent::Resize) {
        const auto *resize = static_cast<QResizeEvent *>(event);
        lblStatus->setGeometry(0, 0, pnlAnswers->width(), 19);
        if (resize->oldSize().width() != resize->size().width() && !strhComp.empty()) {
            AnswerSheet::layOutOptions(pnlAnswers, QList<TAnswer>(strhComp.cbegin(), strhComp.cend()),
                                       lblStatus->isVisibleTo(pnlAnswers) ? 22 : 0);
            pnlAnswers->refreshSize();
        }
    }
    return QDialog::eventFilter(watched, event);
}
