#pragma once

class QDialog;
class QFrame;
class QLabel;
class QTextEdit;
class QWidget;
class AnchorPanel;
class AnswerScrollArea;
class AutoSizePanel;
class BitButton;
class CodeViewer;
class LinkLabel;
class NumberBox;
class PageControl;
class ReviewGrid;
class SizePanel;
class VerticalLabel;

// The question window's controls, their places, anchoring, fonts, colours and fixed
// captions; no behaviour.
class Form2Layout
{
public:
    PageControl *RzPageControl1 = nullptr;

    // The question page.
    QWidget *tshQuestion = nullptr;
    QFrame *RzPanel5 = nullptr;
    QLabel *lblQuestion = nullptr;
    CodeViewer *memoQuestion = nullptr;
    AnswerScrollArea *answersScrollArea = nullptr;   // scrolls pnlAnswers where it is too high
    AutoSizePanel *pnlAnswers = nullptr;
    QLabel *lblStatus = nullptr;
    QFrame *RzSeparator1 = nullptr;
    SizePanel *RzSizePanel1 = nullptr;
    VerticalLabel *RzLabel6 = nullptr;
    QTextEdit *RzRichEdit1 = nullptr;
    AnchorPanel *RzPanel1 = nullptr;
    BitButton *btnPrev = nullptr;
    BitButton *btnNext = nullptr;
    BitButton *btnNextIncorrect = nullptr;
    NumberBox *RzSpinner1 = nullptr;
    BitButton *RzBitBtn4 = nullptr;
    LinkLabel *RzURLLabel2 = nullptr;
    BitButton *RzBitBtn3 = nullptr;
    LinkLabel *RzURLLabel1 = nullptr;
    BitButton *RzBitBtn1 = nullptr;
    BitButton *btnClose = nullptr;

    // The review page.
    QWidget *tshReview = nullptr;
    AnchorPanel *RzPanel3 = nullptr;
    QLabel *RzLabel1 = nullptr;
    QLabel *RzLabel2 = nullptr;
    QLabel *RzLabel3 = nullptr;
    QLabel *RzLabel4 = nullptr;
    QLabel *RzLabel5 = nullptr;
    QLabel *lblTestName = nullptr;
    QLabel *lblTotalQuestions = nullptr;
    QLabel *lblAnsweredQuestions = nullptr;
    QLabel *lblRightAnsweredQuestions = nullptr;
    QLabel *lblStatusPercent = nullptr;
    QLabel *lblResult = nullptr;
    ReviewGrid *AdvStringGrid1 = nullptr;
    AnchorPanel *RzPanel4 = nullptr;
    QLabel *RzLabel12 = nullptr;
    BitButton *RzBitBtn2 = nullptr;
    BitButton *RzBitBtn5 = nullptr;

    // The window's client size as designed; every attempt opens at it (or at the screen's
    // available area where that is smaller).
    static constexpr int kDesignedWidth = 914;
    static constexpr int kDesignedHeight = 590;

    void setupUi(QDialog *Form2);

    // Lays out every widget of a window that has not been shown yet (setupUi leaves that
    // to the window's first need for sizes).
    static void realizeLayout(QWidget *window);
};
