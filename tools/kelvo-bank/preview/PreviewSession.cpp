/*
 * Runs the question window on a temporary copy of a selection's rows. The constructor writes and
 * opens the bank, then creates the window and starts the test; the destructor undoes these in
 * reverse, so the window goes before the bank closes and the folder is removed.
 */
#include "PreviewSession.h"

#include <core/KelvoError.h>

#include <QuestionForm/TForm2.h>

#include <source/BankWriter.h>

#include <QDir>
#include <QEvent>

PreviewSession::PreviewSession(const PreviewSelection &selection, bool review)
    : m_folder(QDir(QDir::tempPath()).filePath(QStringLiteral("kelvo-preview-XXXXXX")))
{
    if (!m_folder.isValid())
        throw KelvoError(
            QStringLiteral("cannot make a temporary folder in %1: %2").arg(QDir::tempPath(), m_folder.errorString()));
    writeBankFile(selection.bank, bankPath());
    m_bank.open(bankPath());
    m_window = std::make_unique<TForm2>(m_bank);
    m_window->installEventFilter(this);
    // As a click in the catalogue starts a test: the caption first, then the attempt.
    m_window->setWindowTitle(selection.caption);
    m_window->StartTest(selection.testId);
    if (review) {
        m_window->RzBitBtn1Click();   // "End testing"
        m_window->RzBitBtn2Click();   // "View Questions"
    }
    // The global Form2 points at this window; the destructor clears it only if it still does.
    Form2 = m_window.get();
}

PreviewSession::~PreviewSession()
{
    if (Form2 == m_window.get())
        Form2 = nullptr;
    m_window.reset();
    m_bank.close();
    m_folder.remove();
}

QString PreviewSession::bankPath() const
{
    return m_folder.filePath(QStringLiteral("db.abs"));
}

bool PreviewSession::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window.get() && event->type() == QEvent::Close)
        m_window->CloseAllowed = true;
    return QObject::eventFilter(watched, event);
}
