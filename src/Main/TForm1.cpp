#include "TForm1.h"

#include "BankSchema.h"
#include "BankSettings.h"
#include "ErrorReporter.h"
#include "GroupBar.h"
#include "GroupBarGroup.h"
#include "GroupBarItem.h"
#include "LinkLabel.h"
#include "BitButton.h"
#include "TForm2.h"
#include "WindowPlacement.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

TForm1 *Form1 = nullptr;

TForm1::TForm1(const QString &executableFilePath, QWidget *parent)
    : QWidget(parent),
      tblQuestions(ABSDatabase1, BankSchema::questionsTable(), BankSchema::questionsColumns()),
      tblTest(ABSDatabase1, BankSchema::testTable(), BankSchema::testColumns()),
      qyrGetQuestions(ABSDatabase1, BankSchema::questionIdQuery()),
      m_executableFilePath(executableFilePath)
{
    setupUi(this);
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { ErrorReporter::guard([this] { RzBitBtn1Click(); }); });
    auto *exitKey = new QShortcut(QKeySequence(QStringLiteral("Alt+X")), this);
    connect(exitKey, &QShortcut::activated, RzBitBtn1, &QPushButton::click);
    RzBitBtn1->setToolTip(QStringLiteral("Exit (%1)").arg(exitKey->key().toString(QKeySequence::NativeText)));
    ErrorReporter::guard([this] { FormCreate(); });
    orderKeyboard();
}

void TForm1::orderKeyboard()
{
    // Tab goes from the catalogue (its items are one stop; the arrows move between them) to
    // Exit and on to the feedback link. The window opens with the first item focused.
    const QList<GroupBarItem *> items = RzGroup1->items();
    QWidget *previous = nullptr;
    for (GroupBarItem *item : items) {
        if (previous)
            QWidget::setTabOrder(previous, item);
        previous = item;
    }
    if (previous)
        QWidget::setTabOrder(previous, RzBitBtn1);
    QWidget::setTabOrder(RzBitBtn1, RzURLLabel1);
    if (!items.isEmpty())
        items.first()->setFocus();
    else
        RzBitBtn1->setFocus();
}

TForm1::~TForm1()
{
    if (Form2 == m_questionWindow.get())
        Form2 = nullptr;
    m_questionWindow.reset();
    // The bank is closed by FormClose; a window destroyed without closing still lets go of it.
    tblQuestions.close();
    tblTest.close();
    qyrGetQuestions.close();
    ABSDatabase1.close();
}

void TForm1::FormCreate()
{
    ABSDatabase1.setFileName(BankSettings::bankPathBeside(m_executableFilePath));
    ABSDatabase1.open();
    tblQuestions.open();
    tblTest.open();
    FillTestList();
}

void TForm1::FillTestList()
{
    tblTest.first();
    while (!tblTest.eof()) {
        GroupBarItem *item = RzGroup1->addItem(QString());
        item->setCaption(tblTest.field(TestColumn::Name).asString());
        item->setTag(tblTest.field(TestColumn::Id).asInteger());
        item->onClick = [this](GroupBarItem *sender) {
            ErrorReporter::guard([this, sender] { RzGroup1Items1Click(sender); });
        };
        tblTest.next();
    }
}

void TForm1::RzGroup1Items1Click(GroupBarItem *Sender)
{
    TForm2 &form2 = questionWindow();
    form2.setWindowTitle(Sender->caption());
    form2.StartTest(Sender->tag());
    form2.exec();
}

TForm2 &TForm1::questionWindow()
{
    if (!Form2) {
        m_questionWindow = std::make_unique<TForm2>(tblQuestions, qyrGetQuestions, this);
        Form2 = m_questionWindow.get();
    }
    return *Form2;
}

void TForm1::RzBitBtn1Click()
{
    close();
}

void TForm1::FormClose()
{
    tblQuestions.close();
    tblTest.close();
    qyrGetQuestions.close();
    ABSDatabase1.close();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    ErrorReporter::guard([this] { FormClose(); });
    event->accept();
}

void TForm1::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (!m_painted) {
        m_painted = true;
        // The first frame waits for nothing the catalogue does not need: the question window
        // is made when the loop is next idle.
        QTimer::singleShot(0, this, [this] {
            ErrorReporter::guard([this] { questionWindow(); });
            // A separate turn of the loop, so that a click that comes meanwhile is served first.
            QTimer::singleShot(0, this, [this] {
                if (Form2 && !Form2->isVisible())
                    ErrorReporter::guard([] { Form2->prepareFirstShow(); });
            });
        });
    }
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_centred) {
        m_centred = true;
        if (const QScreen *screen = this->screen()) {
            // Centred; on a screen too small for it, its top-left corner stays on the screen.
            move(placeWindowFrame(frameGeometry(), screen->availableGeometry(), false).topLeft());
        }
    }
}
