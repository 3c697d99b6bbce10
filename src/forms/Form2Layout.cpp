#include "Form2Layout.h"

#include "Form2Style.h"

#include <widgets/AnchorPanel.h>
#include <widgets/AnswerScrollArea.h>
#include <widgets/AutoSizePanel.h>
#include <widgets/BitButton.h>
#include <widgets/CodeViewer.h>
#include <widgets/Glyphs.h>
#include <widgets/LinkLabel.h>
#include <widgets/NumberBox.h>
#include <widgets/PageControl.h>
#include <widgets/QuestionAreaLayout.h>
#include <widgets/QuestionHeading.h>
#include <widgets/ReviewGrid.h>
#include <widgets/RoleAccessible.h>
#include <widgets/SizePanel.h>
#include <widgets/VerticalLabel.h>

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Width of the bars' client areas the places below are given for.
constexpr int kBarWidth = 910;

void fillBackground(QWidget *w, const QColor &color)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
}

BitButton *makeButton(QWidget *parent, const char *name, const QString &caption, const QPixmap &glyph)
{
    auto *b = new BitButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setFont(Form2Style::boldFont());
    b->setColors(Form2Style::kButtonFace, Form2Style::kButtonHighlight, Form2Style::kHotTrack);
    b->setGlyph(glyph);
    return b;
}

// A right-anchored label keeps its right edge and grows to the left when the substituted
// font is wider than the one its place was measured with.
QRect widenToText(const QFont &font, const QString &text, QRect place)
{
    const int needed = QFontMetrics(font).horizontalAdvance(text) + 2;
    if (needed > place.width())
        place.setLeft(place.right() + 1 - needed);
    return place;
}

QLabel *makeLabel(QWidget *parent, const char *name, const QString &caption, const QFont &font)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    l->setFont(font);
    Form2Style::setTextColour(l, Form2Style::kWindowText);   // every label stands on a page
    return l;
}

QFrame *makeBar(QWidget *parent, const char *name)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    return f;
}

}   // namespace

void Form2Layout::setupUi(QDialog *Form2)
{
    Form2->setObjectName(QStringLiteral("Form2"));
    // Sizable; of the title-bar icons only maximise, no system menu: there is no close box.
    Form2->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint);
    Form2->setWindowTitle(QStringLiteral("Form2"));
    Form2->setFont(Form2Style::windowFont());
    Form2->setSizeGripEnabled(false);
    Form2->resize(kDesignedWidth, kDesignedHeight);

    const QColor pageColor = Form2Style::kPageColour;
    const QFont windowFont = Form2->font();
    const QFont boldFont = Form2Style::boldFont();

    auto *windowLayout = new QVBoxLayout(Form2);
    windowLayout->setContentsMargins(0, 0, 0, 0);
    windowLayout->setSpacing(0);

    RzPageControl1 = new PageControl(Form2);
    RzPageControl1->setObjectName(QStringLiteral("RzPageControl1"));
    windowLayout->addWidget(RzPageControl1);

    // ---- The question page -------------------------------------------------------------
    tshQuestion = new QWidget;
    tshQuestion->setObjectName(QStringLiteral("tshQuestion"));
    // Each page joins the page control before its controls are made, so that they take
    // the page control's styling as they are made instead of being restyled all at once.
    RzPageControl1->addTab(tshQuestion, QString());
    fillBackground(tshQuestion, pageColor);
    auto *questionLayout = new QVBoxLayout(tshQuestion);
    questionLayout->setContentsMargins(0, 0, 0, 0);
    questionLayout->setSpacing(0);

    RzPanel5 = makeBar(tshQuestion, "RzPanel5");
    RzPanel5->setFrameShape(QFrame::NoFrame);
    // The code viewer takes what the heading and the answers leave; many options scroll
    // in at most half of the area, and a small window takes height from the code first.
    auto *areaLayout = new QuestionAreaLayout(RzPanel5);
    areaLayout->setAnswerShare(0.5);
    questionLayout->addWidget(RzPanel5, 1);

    lblQuestion = new QuestionHeading(QStringLiteral("Question"), RzPanel5);
    lblQuestion->setObjectName(QStringLiteral("lblQuestion"));
    lblQuestion->setTextFormat(Qt::PlainText);
    lblQuestion->setFont(Form2Style::headingFont());
    Form2Style::setTextColour(lblQuestion, Form2Style::kWindowText);   // it stands on a page
    lblQuestion->setWordWrap(true);
    lblQuestion->setMinimumHeight(29);
    lblQuestion->setStyleSheet(
        QStringLiteral("QLabel#lblQuestion { border: 1px solid #000080; border-top-color: #2020a0;"
                       " border-left-color: #2020a0; padding: 4px 3px 4px 3px; }"));
    lblQuestion->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The question takes the focus after every question shown (QLabel made it click-only).
    lblQuestion->setFocusPolicy(Qt::StrongFocus);
    areaLayout->addWidget(lblQuestion);

    memoQuestion = new CodeViewer(RzPanel5);
    memoQuestion->setObjectName(QStringLiteral("memoQuestion"));
    memoQuestion->setAccessibleName(QStringLiteral("Code"));
    areaLayout->addWidget(memoQuestion);

    answersScrollArea = new AnswerScrollArea(RzPanel5);
    answersScrollArea->setObjectName(QStringLiteral("answersScrollArea"));
    pnlAnswers = new AutoSizePanel;
    pnlAnswers->setObjectName(QStringLiteral("pnlAnswers"));
    pnlAnswers->setFrameShape(QFrame::NoFrame);
    pnlAnswers->setAccessibleName(QStringLiteral("Answers"));
    answersScrollArea->setPanel(pnlAnswers);
    fillBackground(pnlAnswers, pageColor);
    areaLayout->addWidget(answersScrollArea);

    lblStatus = makeLabel(pnlAnswers, "lblStatus", Form2Style::kVerdictWrong, Form2Style::headingFont());
    Form2Style::setTextColour(lblStatus, Form2Style::kRed);
    lblStatus->setGeometry(0, 0, kBarWidth, 19);
    pnlAnswers->refreshSize();

    RzSeparator1 = makeBar(tshQuestion, "RzSeparator1");
    RzSeparator1->setFixedHeight(2);
    RzSeparator1->setStyleSheet(
        QStringLiteral("QFrame#RzSeparator1 { background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
                       " stop:0 #9c9b91, stop:1 #f5f6f7); }"));
    questionLayout->addWidget(RzSeparator1);

    RzSizePanel1 = new SizePanel(tshQuestion);
    RzSizePanel1->setObjectName(QStringLiteral("RzSizePanel1"));
    RzSizePanel1->setToolTip(QStringLiteral("Explanation"));
    RzSizePanel1->setPanelHeight(96);
    auto *explanationLayout = new QHBoxLayout(RzSizePanel1->contentArea());
    explanationLayout->setContentsMargins(0, 0, 0, 0);
    explanationLayout->setSpacing(0);
    RzLabel6 = new VerticalLabel(QStringLiteral("Explanation"), RzSizePanel1->contentArea());
    RzLabel6->setObjectName(QStringLiteral("RzLabel6"));
    RzLabel6->setFont(pixelFont(QStringLiteral("Verdana"), 11, true));
    RzLabel6->setFixedWidth(13);
    fillBackground(RzLabel6, winColor(0xC0C0C0));
    Form2Style::setTextColour(RzLabel6, Form2Style::kWindowText);
    explanationLayout->addWidget(RzLabel6);
    RzRichEdit1 = new QTextEdit(RzSizePanel1->contentArea());
    RzRichEdit1->setObjectName(QStringLiteral("RzRichEdit1"));
    RzRichEdit1->setAcceptRichText(false);
    RzRichEdit1->setLineWrapMode(QTextEdit::WidgetWidth);
    RzRichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RzRichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RzRichEdit1->setFont(windowFont);
    RzRichEdit1->setAccessibleName(QStringLiteral("Explanation"));
    // Editable, but Tab moves on rather than typing a tab: no keyboard trap.
    RzRichEdit1->setTabChangesFocus(true);
    explanationLayout->addWidget(RzRichEdit1, 1);
    questionLayout->addWidget(RzSizePanel1);
    RzSizePanel1->hide();

    RzPanel1 = new AnchorPanel(tshQuestion);
    RzPanel1->setObjectName(QStringLiteral("RzPanel1"));
    RzPanel1->setFixedHeight(50);
    RzPanel1->setFrameShape(QFrame::NoFrame);
    RzPanel1->setAutoFillBackground(true);
    RzPanel1->setBackgroundRole(QPalette::Button);   // button face, not the page's colour
    questionLayout->addWidget(RzPanel1);

    btnPrev =
        makeButton(RzPanel1, "btnPrev", QStringLiteral("Previous Question"), Glyphs::arrowLeft(winColor(0xFF0000)));
    RzPanel1->place(btnPrev, QRect(8, 4, 137, 25), kBarWidth, false);
    btnPrev->setEnabled(false);
    btnNext = makeButton(RzPanel1, "btnNext", QStringLiteral("Next Question"), Glyphs::arrowRight(winColor(0xFF0000)));
    RzPanel1->place(btnNext, QRect(145, 4, 137, 25), kBarWidth, false);
    btnNextIncorrect = makeButton(RzPanel1, "btnNextIncorrect", QStringLiteral("Next Incorrect"),
                                  Glyphs::arrowRight(Form2Style::kRed));
    RzPanel1->place(btnNextIncorrect, QRect(283, 4, 137, 25), kBarWidth, false);
    btnNextIncorrect->hide();

    RzSpinner1 = new NumberBox(RzPanel1);
    RzSpinner1->setObjectName(QStringLiteral("RzSpinner1"));
    RzSpinner1->setAccessibleName(QStringLiteral("Question number to jump to"));
    RzSpinner1->setRange(1, 100);
    RzSpinner1->setValue(1);
    RzSpinner1->setColor(Qt::white);
    RzPanel1->place(RzSpinner1, QRect(429, 8, 80, 18), kBarWidth, false);

    RzBitBtn4 = makeButton(RzPanel1, "RzBitBtn4", QStringLiteral("Jump to Question"), Glyphs::jumpToLine());
    RzPanel1->place(RzBitBtn4, QRect(511, 4, 137, 25), kBarWidth, false);

    const QFont linkFont = Form2Style::linkFont();
    const QString feedbackCaption = QStringLiteral("Send feedback about this question");
    const QRect feedbackPlace = widenToText(linkFont, feedbackCaption, QRect(736, 32, 165, 13));
    // The links stand 7 pixels apart: a wider feedback link pushes the other one left, so
    // that the two never read as one.
    QRect explanationPlace(624, 32, 105, 13);
    explanationPlace.moveRight(qMin(explanationPlace.right(), feedbackPlace.left() - 8));
    RzURLLabel2 = new LinkLabel(QStringLiteral("Send your explanation"), RzPanel1);
    RzURLLabel2->setObjectName(QStringLiteral("RzURLLabel2"));
    RzURLLabel2->setFont(linkFont);
    RzURLLabel2->setBackgroundRole(QPalette::Button);   // the bar's colour is behind it
    RzPanel1->place(RzURLLabel2, widenToText(linkFont, RzURLLabel2->text(), explanationPlace), kBarWidth, true);

    RzBitBtn3 = makeButton(RzPanel1, "RzBitBtn3", QStringLiteral("Review"), Glyphs::reviewWindow());
    RzPanel1->place(RzBitBtn3, QRect(671, 4, 121, 25), kBarWidth, true);

    RzURLLabel1 = new LinkLabel(feedbackCaption, RzPanel1);
    RzURLLabel1->setObjectName(QStringLiteral("RzURLLabel1"));
    RzURLLabel1->setFont(linkFont);
    RzURLLabel1->setBackgroundRole(QPalette::Button);
    RzPanel1->place(RzURLLabel1, feedbackPlace, kBarWidth, true);

    RzBitBtn1 = makeButton(RzPanel1, "RzBitBtn1", QStringLiteral("End testing"), Glyphs::finishFlag());
    RzBitBtn1->setToolTip(QStringLiteral("Click for end testing and view result"));
    RzPanel1->place(RzBitBtn1, QRect(792, 4, 113, 25), kBarWidth, true);

    btnClose = makeButton(RzPanel1, "btnClose", QStringLiteral("Close"), Glyphs::doorExit());
    RzPanel1->place(btnClose, QRect(792, 4, 113, 25), kBarWidth, true);
    // Narrower than the places need, the commands take further rows rather than cover one
    // another.
    RzPanel1->setWrapping(50);

    // ---- The review page ---------------------------------------------------------------
    tshReview = new QWidget;
    tshReview->setObjectName(QStringLiteral("tshReview"));
    RzPageControl1->addTab(tshReview, QStringLiteral("Review"));
    fillBackground(tshReview, pageColor);
    auto *reviewLayout = new QVBoxLayout(tshReview);
    reviewLayout->setContentsMargins(0, 0, 0, 0);
    reviewLayout->setSpacing(0);

    RzPanel3 = new AnchorPanel(tshReview);
    RzPanel3->setObjectName(QStringLiteral("RzPanel3"));
    RzPanel3->setFixedHeight(76);
    RzPanel3->setFrameShape(QFrame::StyledPanel);
    RzPanel3->setFrameShadow(QFrame::Sunken);
    reviewLayout->addWidget(RzPanel3);

    struct LabelPlace
    {
        QLabel **label;
        const char *name;
        int left, top;
        const char *caption;
        bool bold;
    };
    const LabelPlace places[] = {
        {&RzLabel1, "RzLabel1", 8, 8, "Test Name:", true},
        {&RzLabel2, "RzLabel2", 8, 24, "Total Questions:", true},
        {&RzLabel3, "RzLabel3", 8, 40, "Answered Questions:", true},
        {&RzLabel4, "RzLabel4", 8, 56, "Right Answered Questions:", true},
        {&RzLabel5, "RzLabel5", 456, 8, "Status:", true},
        {&lblTestName, "lblTestName", 168, 8, "lblTestName", false},
        {&lblTotalQuestions, "lblTotalQuestions", 168, 24, "lblTotalQuestions", false},
        {&lblAnsweredQuestions, "lblAnsweredQuestions", 168, 40, "lblAnsweredQuestions", false},
        {&lblRightAnsweredQuestions, "lblRightAnsweredQuestions", 168, 56, "lblRightAnsweredQuestions", false},
        {&lblStatusPercent, "lblStatusPercent", 501, 8, "lblStatusPercent", false},
    };
    for (const LabelPlace &p : places) {
        *p.label = makeLabel(RzPanel3, p.name, QLatin1String(p.caption), p.bold ? boldFont : windowFont);
        (*p.label)->adjustSize();
        RzPanel3->place(*p.label, QRect(QPoint(p.left, p.top), (*p.label)->size()), kBarWidth, false);
    }
    lblResult = makeLabel(RzPanel3, "lblResult", Form2Style::kFailed, Form2Style::resultFont());
    Form2Style::setTextColour(lblResult, Form2Style::kRed);
    lblResult->adjustSize();
    RzPanel3->place(lblResult, QRect(QPoint(640, 28), lblResult->size()), kBarWidth, false);

    AdvStringGrid1 = new ReviewGrid(tshReview);
    AdvStringGrid1->setObjectName(QStringLiteral("AdvStringGrid1"));
    AdvStringGrid1->setColumnHeading(0, QStringLiteral("Question \u2116"));
    AdvStringGrid1->setColumnHeading(1, QStringLiteral("Title"));
    AdvStringGrid1->setColumnHeading(2, QStringLiteral("Answered Correct"));
    AdvStringGrid1->setColumnHeading(3, QStringLiteral("Question Type"));
    AdvStringGrid1->setGridRowCount(3);
    AdvStringGrid1->setAccessibleName(QStringLiteral("Questions of the test"));
    reviewLayout->addWidget(AdvStringGrid1, 1);

    RzPanel4 = new AnchorPanel(tshReview);
    RzPanel4->setObjectName(QStringLiteral("RzPanel4"));
    RzPanel4->setFixedHeight(32);
    RzPanel4->setFrameShape(QFrame::StyledPanel);
    RzPanel4->setFrameShadow(QFrame::Sunken);
    reviewLayout->addWidget(RzPanel4);

    // The hint names both ways of opening a question: the mouse's and the keyboard's.
    RzLabel12 = makeLabel(RzPanel4, "RzLabel12", QStringLiteral("Double click on a question or press Enter to view it"),
                          pixelFont(QStringLiteral("MS Sans Serif"), 13, true));
    RzPanel4->place(RzLabel12, QRect(6, 8, qMax(248, RzLabel12->sizeHint().width()), 16), kBarWidth, false);
    RzBitBtn2 =
        makeButton(RzPanel4, "RzBitBtn2", QStringLiteral("Continue Test"), Glyphs::arrowRight(winColor(0xFF0000)));
    RzPanel4->place(RzBitBtn2, QRect(625, 4, 137, 25), kBarWidth, true);
    RzBitBtn5 = makeButton(RzPanel4, "RzBitBtn5", QStringLiteral("Close"), Glyphs::doorExit());
    RzPanel4->place(RzBitBtn5, QRect(769, 4, 137, 25), kBarWidth, true);
    RzPanel4->setWrapping(32);

    RzPageControl1->setCurrentIndex(0);

    // Keyboard order: on the question page the code, the question, its answers (put in
    // after the question for every question shown) and the explanation, then the commands,
    // "Next Question" first and "End testing" (or "Close" in its place) last, so that it
    // lies on no learner's way from one question to the next. On the review page the grid,
    // the summary, then the bottom bar.
    // The summary is one stop of the Tab key, read as one (its name is set with its values).
    // (Qt leaves a widget that takes no focus out of the order: this comes first.)
    RzPanel3->setFocusPolicy(Qt::TabFocus);
    RzPanel3->setAccessibleName(QStringLiteral("Summary"));
    QWidget *const order[] = {memoQuestion, lblQuestion,    RzRichEdit1,      btnNext,     RzBitBtn3,   RzSpinner1,
                              RzBitBtn4,    btnPrev,        btnNextIncorrect, RzURLLabel2, RzURLLabel1, btnClose,
                              RzBitBtn1,    AdvStringGrid1, RzPanel3,         RzBitBtn2,   RzBitBtn5};
    for (size_t i = 1; i < sizeof order / sizeof order[0]; ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    // "Jump to Question" leaves the focus in the jump box when clicked, so that it can check
    // the number typed there before the box would put its last value back.
    RzBitBtn4->setFocusPolicy(Qt::TabFocus);

    // What a screen reader is told these containers are: panels, not fillers or frames.
    for (QWidget *panel :
         {static_cast<QWidget *>(RzPageControl1), tshQuestion, tshReview, static_cast<QWidget *>(RzPanel5),
          static_cast<QWidget *>(pnlAnswers), static_cast<QWidget *>(RzSizePanel1), RzSizePanel1->contentArea(),
          static_cast<QWidget *>(RzPanel1), static_cast<QWidget *>(RzPanel3), static_cast<QWidget *>(RzPanel4)})
        RoleAccessible::assign(panel, QAccessible::Pane);
    // The answers' scroll area and its viewport are one more pane around the options.
    RoleAccessible::assign(answersScrollArea, QAccessible::Pane);
    RoleAccessible::assign(answersScrollArea->viewport(), QAccessible::Pane);
    RoleAccessible::assign(RzSeparator1, QAccessible::Separator);
    RzPanel1->setAccessibleName(QStringLiteral("Commands"));
    RzPanel4->setAccessibleName(QStringLiteral("Commands"));
    RzSizePanel1->setAccessibleName(QStringLiteral("Explanation"));
}

void Form2Layout::realizeLayout(QWidget *window)
{
    // A hidden window gets its sizes only when shown (a tab widget lays out its pages only
    // while visible). Show it once off the screen, so that sizes read before the first real
    // show, such as the answer panel's width, are the real ones.
    const bool offScreen = window->testAttribute(Qt::WA_DontShowOnScreen);
    window->setAttribute(Qt::WA_DontShowOnScreen, true);
    window->show();
    // A page control sizes only its current page: visit each page once.
    const auto pageControls = window->findChildren<QTabWidget *>();
    for (QTabWidget *pages : pageControls) {
        const int current = pages->currentIndex();
        for (int i = 0; i < pages->count(); ++i)
            pages->setCurrentIndex(i);
        pages->setCurrentIndex(current);
    }
    window->hide();
    window->setAttribute(Qt::WA_DontShowOnScreen, offScreen);
}
