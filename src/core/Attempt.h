#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One attempt at a test, without any widget: the question ids in test order, one
// answer-state string per position, the shown position and the mode. The question window
// translates its commands into these calls and shows what they answer.
//
// Positions count from 1. From start() on there is one answer-state string per question
// id, and the position lies between 1 and the number of questions.
class Attempt
{
public:
    enum class Mode { Question, Review };

    // Which commands of the question page are offered at the shown position.
    struct Navigation
    {
        int position = 0;
        int count = 0;
        bool previousEnabled = false;
        bool nextEnabled = false;
        bool nextIncorrectVisible = false;
        // Decided in review mode only; in question mode the button is hidden and keeps
        // whatever state it had.
        std::optional<bool> nextIncorrectEnabled;
        bool endTestingVisible = false;
        bool closeVisible = false;
    };

    // What the review page shows, recomputed from the answer-state strings on every entry.
    struct Score
    {
        int right = 0;
        int percentage = 0;
        bool passed = false;
    };
    struct Summary
    {
        int total = 0;
        int answered = 0;
        std::optional<Score> score;   // review mode only: while answering nothing is graded yet
    };

    // A new attempt in question mode at position 1, every answer-state string "00".
    // Throws KelvoError for an empty list, leaving the attempt as it was.
    void start(const QList<int> &questionIds);
    // "End testing": review mode, back at position 1. There is no way back.
    void endTesting();

    Mode mode() const { return m_mode; }
    bool testInProgress() const { return m_mode == Mode::Question; }
    int questionCount() const { return int(listQuestions.size()); }
    int currentQuestion() const { return CurrentQuestion; }
    bool isPosition(int position) const { return position >= 1 && position <= questionCount(); }

    const QList<int> &questionIds() const { return listQuestions; }
    const QStringList &states() const { return questionsState; }
    // Throw KelvoError for a position outside the attempt.
    int questionIdAt(int position) const;
    QString stateAt(int position) const;
    int currentQuestionId() const { return questionIdAt(CurrentQuestion); }
    QString currentState() const { return stateAt(CurrentQuestion); }

    // Replaces the answer-state string of the shown position. Strings change only while
    // answering: in review mode nothing is stored and the result is false. Throws
    // KelvoError for a string without its two flag characters.
    bool storeAnswerState(const QString &state);

    // The moves. Each answers whether the window is to show the question at the position
    // now current.
    bool previous();   // one back, unless at the first
    bool next();       // one on, unless at the last
    // To the first later position not graded right. When there are later positions but
    // none of them is wrong, the position stays and its question is shown again; at the
    // last position nothing is shown.
    bool nextIncorrect();
    // To `position`, also the current one (its question is rebuilt from its stored answer).
    // Throws KelvoError for a position outside the attempt, leaving the position as it was.
    void jump(int position);

    Navigation navigation() const;
    Summary summary() const;
    // The review grid's mark of a position: whether it was answered while answering,
    // whether it was graded right in review mode.
    bool reviewMark(int position) const;

private:
    void checkPosition(int position) const;

    QList<int> listQuestions;     // question ids in test order
    QStringList questionsState;   // one answer-state string per position
    int CurrentQuestion = 0;      // 0 until the first attempt starts
    Mode m_mode = Mode::Review;   // not in progress until the first attempt starts
};
