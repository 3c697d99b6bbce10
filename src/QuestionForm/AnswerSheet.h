#pragma once

#include "TAnswer.h"

#include <core/AnswersText.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class NumberBox;
class QAbstractButton;
class QWidget;

// The controls of one question's answer sheet on the answer panel. Built from the parsed
// answers text in option order: an option control (radio button for type 0, check box for
// type 1) and a number box where the option asks for a number, with the user's earlier
// choices restored from the question's answer-state string. In review mode the controls
// are read-only (number boxes included), and the right options and numbers are marked.
// The sheet owns nothing: the controls belong to the
// panel, and the window frees them through the TAnswer records before the next build.
class AnswerSheet
{
public:
    AnswerSheet(QWidget *panel, int questionType, bool reviewMode, const QString &answerState);

    // Creates every option's controls, restoring the choices before the read-only switch
    // is put on, so that nothing can change them after.
    void createOptions(const std::vector<AnswerOption> &options);
    // Places the options from `top` down, 5 pixels apart, each as high as its caption lines
    // as shown (a line too long for the control wraps), the number boxes beside the first
    // line, and shows them.
    void layOut(int top);
    // The same for the options of a sheet already built, as when the panel's width changed.
    static void layOutOptions(QWidget *panel, const QList<TAnswer> &records, int top);
    // Puts the controls into the keyboard order between `before` and `after`. Of a
    // single-choice sheet with a checked option, the Tab key stops at that option only.
    void chainTabOrder(QWidget *before, QWidget *after) const;

    const QList<TAnswer> &records() const { return m_records; }

private:
    struct Option
    {
        TAnswer record;
        QAbstractButton *control = nullptr;
        QStringList captionLines;   // as shown: the review suffix appended
    };

    void createNumberBox(Option &option, const AnswerOption &parsed, const QString &element);
    void createControl(Option &option, const AnswerOption &parsed, const QString &element);

    QWidget *m_panel;
    int m_questionType;
    bool m_reviewMode;
    bool m_answered;
    QStringList m_elements;
    QList<Option> m_options;
    QList<TAnswer> m_records;
};
