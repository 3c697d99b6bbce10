/*
 * Holds one test attempt as a small state machine. start() fills the question ids and one unsaved
 * answer-state string per position. The moves then change only CurrentQuestion, and
 * storeAnswerState() rewrites the shown position's string until endTesting() switches to review.
 * Each call that takes a position goes through checkPosition(), so positions stay 1-based and
 * inside the list. navigation(), summary() and reviewMark() derive their answers from the flags at
 * the start of each stored string, and what they show depends on the mode.
 */
#include "Attempt.h"

#include "AnswerState.h"
#include "KelvoError.h"
#include "Scoring.h"

void Attempt::start(const QList<int> &questionIds)
{
    if (questionIds.isEmpty())
        throw KelvoError(QStringLiteral("An attempt needs at least one question."));
    listQuestions = questionIds;
    // The states list is sized to match the ids, which lets stateAt() and the loops below index
    // questionsState with position - 1 for any position up to questionCount().
    questionsState = QStringList(questionIds.size(), kUnsavedAnswerState);
    CurrentQuestion = 1;
    m_mode = Mode::Question;
}

void Attempt::endTesting()
{
    m_mode = Mode::Review;
    CurrentQuestion = 1;
}

void Attempt::checkPosition(int position) const
{
    if (!isPosition(position))
        throw KelvoError(QStringLiteral("There is no question %1 in this attempt of %2 questions.")
                             .arg(position)
                             .arg(questionCount()));
}

int Attempt::questionIdAt(int position) const
{
    checkPosition(position);
    return listQuestions[position - 1];
}

QString Attempt::stateAt(int position) const
{
    checkPosition(position);
    return questionsState[position - 1];
}

bool Attempt::storeAnswerState(const QString &state)
{
    // The string is validated before the mode is checked, so a malformed string throws even in
    // review mode, where nothing would be stored.
    checkPosition(CurrentQuestion);
    // Every reader looks at the two flags without further checks.
    const auto isFlag = [](QChar c) { return c == u'0' || c == u'1'; };
    if (state.size() < 2 || !isFlag(state[0]) || !isFlag(state[1]))
        throw KelvoError(
            QStringLiteral("'%1' is not an answer-state string: it must start with two flags, 0 or 1.").arg(state));
    if (!testInProgress())
        return false;
    questionsState[CurrentQuestion - 1] = state;
    return true;
}

bool Attempt::previous()
{
    if (CurrentQuestion <= 1)
        return false;
    --CurrentQuestion;
    return true;
}

bool Attempt::next()
{
    if (CurrentQuestion >= questionCount())
        return false;
    ++CurrentQuestion;
    return true;
}

bool Attempt::nextIncorrect()
{
    if (CurrentQuestion >= questionCount())
        return false;
    // Scanning starts at the next position. If every later string is graded right, the loop ends
    // without moving and true is still returned. Example: with 5 questions at position 2, right at
    // 3 and 5 and wrong at 4, the move goes to 4.
    for (int p = CurrentQuestion + 1; p <= questionCount(); ++p) {
        if (!rightFlag(questionsState[p - 1])) {
            CurrentQuestion = p;
            break;
        }
    }
    return true;
}

void Attempt::jump(int position)
{
    checkPosition(position);
    CurrentQuestion = position;
}

Attempt::Navigation Attempt::navigation() const
{
    Navigation nav;
    const int n = questionCount();
    nav.position = CurrentQuestion;
    nav.count = n;
    nav.previousEnabled = CurrentQuestion > 1;
    nav.nextEnabled = CurrentQuestion < n;
    // Review here means not in progress, which also covers the state before the first start().
    const bool review = !testInProgress();
    if (review) {
        // Stops at the first later wrong position, the same search nextIncorrect() makes, so the
        // button is enabled exactly when that move would change the position.
        bool laterWrong = false;
        for (int p = CurrentQuestion + 1; p <= n && !laterWrong; ++p)
            laterWrong = !rightFlag(questionsState[p - 1]);
        nav.nextIncorrectEnabled = CurrentQuestion < n && laterWrong;
    }
    nav.nextIncorrectVisible = review;
    nav.endTestingVisible = !review;
    nav.closeVisible = review;
    return nav;
}

Attempt::Summary Attempt::summary() const
{
    Summary s;
    s.total = questionCount();
    int right = 0;
    for (const QString &state : questionsState) {
        if (answeredFlag(state))
            ++s.answered;
        if (rightFlag(state))
            ++right;
    }
    // While answering, score stays empty. In review, for example, 8 right of 10 gives 80 percent,
    // which meets kPassMark and passes.
    if (!testInProgress()) {
        Score score;
        score.right = right;
        score.percentage = scorePercentage(right, s.total);
        score.passed = isPassed(score.percentage);
        s.score = score;
    }
    return s;
}

bool Attempt::reviewMark(int position) const
{
    const QString state = stateAt(position);
    return testInProgress() ? answeredFlag(state) : rightFlag(state);
}
