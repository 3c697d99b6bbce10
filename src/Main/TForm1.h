#pragma once

#include "BankDatabase.h"
#include "BankQuery.h"
#include "BankTable.h"
#include "Form1Layout.h"

#include <QWidget>
#include <memory>

class GroupBarItem;
class TForm2;

// The main window: the catalogue of tests, program feedback, Exit. It owns the bank's
// data components, opened while it is created and closed when it closes.
class TForm1 : public QWidget, public Form1Layout
{
    Q_OBJECT
public:
    // Builds the controls, then runs FormCreate inside the error boundary: a bank that
    // cannot be opened is reported and leaves an empty catalogue.
    explicit TForm1(const QString &executableFilePath, QWidget *parent = nullptr);
    ~TForm1() override;

    void FormCreate();
    void FillTestList();
    void RzGroup1Items1Click(GroupBarItem *Sender);
    void RzBitBtn1Click();
    void FormClose();

    // The question window, created on first use unless one is set already: after the first
    // paint, when the event loop is first idle, or by the first click in the catalogue if
    // that comes sooner. Created once; hidden until a test starts.
    TForm2 &questionWindow();

    BankDatabase ABSDatabase1;
    BankTable tblQuestions;
    BankTable tblTest;
    BankQuery qyrGetQuestions;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void orderKeyboard();
    QString m_executableFilePath;
    bool m_centred = false;
    bool m_painted = false;
    std::unique_ptr<TForm2> m_questionWindow;   // last: goes before the bank it reads
};

// The program-wide main window, set by the program entry (and by tests).
extern TForm1 *Form1;
