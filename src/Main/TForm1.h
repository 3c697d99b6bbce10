#pragma once

#include <forms/Form1Layout.h>

#include <QWidget>

#include <memory>

class GroupBarItem;
class QuestionBank;
class TForm2;

// The main window: the catalogue of tests, program feedback, Exit. It owns the question
// bank, opened while it is created and closed when it closes.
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

    // The bank the windows read; open unless opening it failed or the window has closed.
    QuestionBank &bank() { return *m_bank; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void orderKeyboard();
    QString m_executableFilePath;
    std::unique_ptr<QuestionBank> m_bank;
    bool m_centred = false;
    bool m_painted = false;
    std::unique_ptr<TForm2> m_questionWindow;   // last: goes before the bank it reads
};

// The program-wide main window, set by the program entry (and by tests).
extern TForm1 *Form1;
