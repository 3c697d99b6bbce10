#pragma once

#include "PreviewSelection.h"

#include <bank/QuestionBank.h>

#include <QObject>
#include <QTemporaryDir>

#include <memory>

class TForm2;

// The program's own question window on a selection: the selection's rows are written to a
// bank in a temporary folder of its own, the window reads that bank as it reads db.abs, and
// the folder goes with the session. In review mode the attempt is ended at once ("End
// testing"), and the window opens on the first question with its right options marked and
// its explanation shown, as a learner who answered nothing sees it.
class PreviewSession : public QObject
{
    Q_OBJECT
public:
    // Throws KelvoError when the bank cannot be written or read, or the test cannot start.
    PreviewSession(const PreviewSelection &selection, bool review);
    ~PreviewSession() override;

    TForm2 &window() { return *m_window; }
    QString bankPath() const;
    QString folderPath() const { return m_folder.path(); }

protected:
    // A close request from the window manager ends the preview, also in question mode,
    // where the program's window only closes after "End testing".
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTemporaryDir m_folder;   // first made, last removed
    QuestionBank m_bank;
    std::unique_ptr<TForm2> m_window;
};
