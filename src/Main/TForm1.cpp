#include "TForm1.h"

#include <core/KelvoError.h>

#include <bank/BankLocator.h>
#include <bank/QuestionBank.h>

#include <widgets/BitButton.h>
#include <widgets/ErrorReporter.h>
#include <widgets/GroupBar.h>
#include <widgets/GroupBarGroup.h>
#include <widgets/GroupBarItem.h>
#include <widgets/GroupBarItemView.h>
#include <widgets/LinkLabel.h>
#include <widgets/ScreenPlacement.h>

#include <QuestionForm/TForm2.h>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QShortcut>
#include <QTimer>

TForm1 *Form1 = nullptr;

TForm1::TForm1(const QString &executableFilePath, QWidget *parent)
    : QWidget(parent),
      m_executableFilePath(executableFilePath),
      m_bank(std::make_unique<QuestionBank>())
{
    setupUi(this);
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { ErrorReporter::guard([this] { RzBitBtn1Click(); }); });
    auto *exitKey = new QShortcut(QKeySequence(QStringLiteral("Alt+X")), this);
    connect(exitKey, &QShortcut::activated, RzBitBtn1, &QPushButton::click);
    RzBitBtn1->setToolTip(QStringLiteral("Exit (%1)").arg(exitKey->key().toString(QKeySequence::NativeText)));
    RzBitBtn1->setShortcutLetter(QLatin1Char('X'));
    ErrorReporter::guard([this] { FormCreate(); });
    orderKeyboard();
}

void TForm1::orderKeyboard()
{
    // Tab goes from the catalogue (one stop; the arrows move between its items) to Exit and
    // on to the feedback link. The window opens with the first item focused.
    QWidget::setTabOrder(RzGroup1->view(), RzBitBtn1);
    QWidget::setTabOrder(RzBitBtn1, RzURLLabel1);
    if (RzGroup1->count() > 0)
        RzGroup1->view()->setFocus();
    else
        RzBitBtn1->setFocus();
}

TForm1::~TForm1()
{
    if (Form2 == m_questionWindow.get())
        Form2 = nullptr;
    m_questionWindow.reset();
    // The bank is closed by FormClose; a window destroyed without closing still lets go of it.
    m_bank->close();
}

void TForm1::FormCreate()
{
    m_bank->open(BankLocator::bankPathBeside(m_executableFilePath));
    FillTestList();
}

void TForm1::FillTestList()
{
    // A row that cannot be read ends the list: the rows before it stay listed, and the
    // failing row, when only its id was bad, is listed but starts nothing.
    const TestList list = m_bank->tests();
    QStringList names;
    names.reserve(list.tests.size());
    for (const TestEntry &test : list.tests)
        names << test.name;
    const QList<GroupBarItem *> items = RzGroup1->addItems(names);
    for (int i = 0; i < items.size(); ++i) {
        const TestEntry &test = list.tests.at(i);
        GroupBarItem *item = items.at(i);
        if (!test.id)
            continue;
        item->setTag(*test.id);
        item->onClick = [this](GroupBarItem *sender) {
            ErrorReporter::guard([this, sender] { RzGroup1Items1Click(sender); });
        };
    }
    if (!list.error.isEmpty())
        throw KelvoError(list.error);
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
        m_questionWindow = std::make_unique<TForm2>(*m_bank, this);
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
    m_bank->close();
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
        placeOnScreen(this, false);
    }
}
