#pragma once

#include "FixtureBank.h"

#include <widgets/ErrorReporter.h>

#include <Main/TForm1.h>
#include <QuestionForm/TForm2.h>

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// Both windows of the program on a fixture bank written beside a pretend executable in a
// temporary folder; errors are recorded instead of shown in a message box.
class UiHarness
{
public:
    explicit UiHarness(const FixtureBank &bank, bool writeBank = true);
    ~UiHarness();

    QString bankPath() const { return m_dir.path() + QStringLiteral("/db.abs"); }
    TForm1 &main() { return *m_form1; }
    TForm2 &question() { return *m_form2; }
    QStringList errors;

    // Starts the test with this id the way a click in the catalogue does, without the modal show.
    void start(int testId, const QString &caption = QStringLiteral("Fixture test"));

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TForm1> m_form1;
    std::unique_ptr<TForm2> m_form2;
};

// Question `id`: single choice, option 1 right, option 2 wrong; titled "Title <id>" unless
// a title is given.
FixtureQuestion rightWrong(int id, const QString &title = QString());
// Questions 1 to `count`, each made by rightWrong.
QVector<FixtureQuestion> rightWrongQuestions(int count);

// A one-test bank: test 1 "Fixture test" holding the given questions in order.
FixtureBank oneTestBank(const QVector<FixtureQuestion> &questions);
