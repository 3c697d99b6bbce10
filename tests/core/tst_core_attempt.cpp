// One attempt without any window: its start, the moves between questions, the stored answer
// states, what the question page offers and what the review page counts.
#include <core/Attempt.h>
#include <core/KelvoError.h>

#include <QtTest>

namespace {

// The summary and reviewMark rows read the first character as the answered flag and the second as
// the right flag, so this state is answered and right; no assertion here looks past the first
// semicolon.
const QString kRight = QStringLiteral("11;1;0");
// By the same reading this is answered but not right, so it is marked while answering and unmarked
// in review mode.
const QString kWrong = QStringLiteral("10;0;1");

// Ids start at 101, so position p always holds id 100 + p, which moves() relies on when it checks
// currentQuestionId; a count of zero gives an empty list.
QList<int> idsUpTo(int count)
{
    QList<int> ids;
    for (int i = 1; i <= count; ++i)
        ids << 100 + i;
    return ids;
}

// Builds long summary rows cheaply, such as 53 right followed by 47 wrong.
QStringList repeated(const QString &state, int times)
{
    return QStringList(times, state);
}

// An attempt whose answer states are `states`, stored by moving through it while answering,
// then in `review` mode if asked, at `position`. "00" is left as never saved.
Attempt attemptWith(const QStringList &states, bool review, int position = 1)
{
    Attempt attempt;
    attempt.start(idsUpTo(int(states.size())));
    for (int p = 1; p <= states.size(); ++p) {
        // storeAnswerState writes only the shown position, so each position is jumped to before
        // its state is stored.
        attempt.jump(p);
        if (states[p - 1] != QLatin1String("00"))
            attempt.storeAnswerState(states[p - 1]);
    }
    // endTesting switches to review mode and returns to position 1, which is why the requested
    // position is set only afterwards.
    if (review)
        attempt.endTesting();
    // Jumps outside 1..count throw, so `position` must lie within the states given.
    attempt.jump(position);
    return attempt;
}

// Right flags written as a word: '1' right, '0' wrong, '-' never saved.
QStringList fromFlags(const QString &flags)
{
    QStringList states;
    // Any character other than '1' or '0' maps to "00"; for example "1-1" becomes right, never
    // saved, right.
    for (QChar c : flags)
        states << (c == u'1' ? kRight : c == u'0' ? kWrong : QStringLiteral("00"));
    return states;
}

}   // namespace

// QtTest runs each private slot as a test; a slot ending in _data supplies named rows that the
// slot of the same name reads with QFETCH.
class TestAttempt : public QObject
{
    Q_OBJECT

private slots:
    void startResetsEverything();
    void startWithoutQuestionsRefused();
    void endTestingKeepsTheAnswers();
    void moves_data();
    void moves();
    void jumpOutsideRefused_data();
    void jumpOutsideRefused();
    void storeReplacesOnlyTheShownPosition();
    void storeInReviewModeChangesNothing();
    void storeRefusesAStringWithoutFlags_data();
    void storeRefusesAStringWithoutFlags();
    void navigation_data();
    void navigation();
    void summary_data();
    void summary();
    void reviewMark_data();
    void reviewMark();
};

void TestAttempt::startResetsEverything()
{
    // A finished attempt away from position 1 makes every reset field visible: mode, position and
    // states all differ from what start gives.
    Attempt attempt = attemptWith({kRight, kWrong, kRight}, true, 3);
    attempt.start({7, 3, 7, -2});   // an id twice, and a negative one: both kept as they come
    QVERIFY(attempt.testInProgress());
    QCOMPARE(attempt.mode(), Attempt::Mode::Question);
    QCOMPARE(attempt.currentQuestion(), 1);
    QCOMPARE(attempt.questionCount(), 4);
    QCOMPARE(attempt.questionIds(), (QList<int>{7, 3, 7, -2}));
    // One "00" per id, duplicates included, so states follow positions and not question ids.
    QCOMPARE(attempt.states(), (QStringList{"00", "00", "00", "00"}));
    QCOMPARE(attempt.currentQuestionId(), 7);
    QCOMPARE(attempt.questionIdAt(4), -2);
}

void TestAttempt::startWithoutQuestionsRefused()
{
    Attempt attempt = attemptWith({kRight, kWrong}, true, 2);
    // The checks below show the refusal comes before any reset: review mode, position 2 and both
    // stored states survive.
    QVERIFY_THROWS_EXCEPTION(KelvoError, attempt.start({}));
    // The attempt before stays as it was.
    QVERIFY(!attempt.testInProgress());
    QCOMPARE(attempt.currentQuestion(), 2);
    QCOMPARE(attempt.states(), (QStringList{kRight, kWrong}));

    // A default-constructed attempt has no positions, so asking for the current id or storing an
    // answer throws rather than returning a value.
    Attempt never;
    QCOMPARE(never.questionCount(), 0);
    QVERIFY_THROWS_EXCEPTION(KelvoError, never.currentQuestionId());
    QVERIFY_THROWS_EXCEPTION(KelvoError, never.storeAnswerState(kRight));
}

void TestAttempt::endTestingKeepsTheAnswers()
{
    // States are stored while answering and the last position is shown, so the return to position
    // 1 after endTesting can be seen.
    Attempt attempt = attemptWith({kWrong, kRight, QStringLiteral("00")}, false, 3);
    attempt.endTesting();
    QVERIFY(!attempt.testInProgress());
    QCOMPARE(attempt.mode(), Attempt::Mode::Review);
    QCOMPARE(attempt.currentQuestion(), 1);
    QCOMPARE(attempt.states(), (QStringList{kWrong, kRight, "00"}));
}

void TestAttempt::moves_data()
{
    QTest::addColumn<QString>("flags");   // right flags of the positions, see fromFlags
    QTest::addColumn<bool>("review");
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("move");
    QTest::addColumn<int>("target");   // for a jump
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("shown");   // whether the window shows the question at the new position

    // next and previous return whether a question was shown; at either end the position stays and
    // they return false, as with one question.
    QTest::newRow("next in the middle") << "-----" << false << 2 << "next" << 0 << 3 << true;
    QTest::newRow("next at the last stays, nothing rebuilt") << "-----" << false << 5 << "next" << 0 << 5 << false;
    QTest::newRow("next with one question") << "-" << false << 1 << "next" << 0 << 1 << false;
    QTest::newRow("previous in the middle") << "-----" << false << 3 << "previous" << 0 << 2 << true;
    QTest::newRow("previous at the first stays, nothing rebuilt")
        << "-----" << false << 1 << "previous" << 0 << 1 << false;
    QTest::newRow("previous in review mode") << "10" << true << 2 << "previous" << 0 << 1 << true;
    QTest::newRow("jump to another position") << "----" << false << 1 << "jump" << 4 << 4 << true;
    // A jump to the position already shown still counts as showing it, unlike next at the last
    // position.
    QTest::newRow("jump to the shown position rebuilds it") << "----" << false << 3 << "jump" << 3 << 3 << true;
    QTest::newRow("jump backwards in review mode") << "1111" << true << 4 << "jump" << 2 << 2 << true;
    // nextIncorrect looks only after the current position for the first state without the right
    // flag; from 2 in "10110" it passes 3 and 4 and stops at 5.
    QTest::newRow("next incorrect to the first later wrong")
        << "10110" << true << 2 << "nextIncorrect" << 0 << 5 << true;
    QTest::newRow("next incorrect skips right ones between")
        << "11110" << true << 1 << "nextIncorrect" << 0 << 5 << true;
    QTest::newRow("next incorrect takes the first of two") << "1010" << true << 1 << "nextIncorrect" << 0 << 2 << true;
    QTest::newRow("next incorrect ignores wrong ones before")
        << "0011" << true << 3 << "nextIncorrect" << 0 << 3 << true;
    // With no wrong one after the current position the position stays but the move still reports a
    // shown question, except at the last position, where it reports nothing.
    QTest::newRow("next incorrect, every later right: shown again")
        << "0111" << true << 1 << "nextIncorrect" << 0 << 1 << true;
    // A never saved "00" lacks the right flag, so it counts as incorrect.
    QTest::newRow("next incorrect stops at a never saved question")
        << "1-1" << true << 1 << "nextIncorrect" << 0 << 2 << true;
    QTest::newRow("next incorrect at the last: nothing shown")
        << "10110" << true << 5 << "nextIncorrect" << 0 << 5 << false;
    QTest::newRow("next incorrect with one question") << "0" << true << 1 << "nextIncorrect" << 0 << 1 << false;
}

void TestAttempt::moves()
{
    QFETCH(QString, flags);
    QFETCH(bool, review);
    QFETCH(int, from);
    QFETCH(QString, move);
    QFETCH(int, target);
    QFETCH(int, position);
    QFETCH(bool, shown);

    Attempt attempt = attemptWith(fromFlags(flags), review, from);
    const QStringList statesBefore = attempt.states();
    bool wasShown = false;
    if (move == QLatin1String("next")) {
        wasShown = attempt.next();
    } else if (move == QLatin1String("previous")) {
        wasShown = attempt.previous();
    } else if (move == QLatin1String("nextIncorrect")) {
        wasShown = attempt.nextIncorrect();
    } else {
        // Compared rather than assumed, so a misspelt move name in a row fails instead of being
        // run as a jump.
        QCOMPARE(move, QStringLiteral("jump"));
        attempt.jump(target);
        wasShown = true;   // a jump always shows its position
    }
    QCOMPARE(attempt.currentQuestion(), position);
    QCOMPARE(wasShown, shown);
    // Checks that position and id stay in step, given the ids from idsUpTo.
    QCOMPARE(attempt.currentQuestionId(), 100 + position);
    // Moving never stores an answer and never changes the mode.
    QCOMPARE(attempt.states(), statesBefore);
    QCOMPARE(attempt.testInProgress(), !review);
}

void TestAttempt::jumpOutsideRefused_data()
{
    QTest::addColumn<int>("target");
    // Positions are 1-based: with three questions only 1 to 3 are valid, so 0 and 4 are the
    // nearest refused values.
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -1;
    QTest::newRow("one past the last") << 4;
    QTest::newRow("far past the last") << 1000;
}

void TestAttempt::jumpOutsideRefused()
{
    QFETCH(int, target);
    Attempt attempt = attemptWith(repeated("00", 3), false, 2);
    QVERIFY(!attempt.isPosition(target));
    QVERIFY_THROWS_EXCEPTION(KelvoError, attempt.jump(target));
    // A refused jump leaves the shown position as it was.
    QCOMPARE(attempt.currentQuestion(), 2);
    QVERIFY_THROWS_EXCEPTION(KelvoError, attempt.stateAt(target));
    QVERIFY_THROWS_EXCEPTION(KelvoError, attempt.questionIdAt(target));
}

void TestAttempt::storeReplacesOnlyTheShownPosition()
{
    Attempt attempt;
    attempt.start({7, 7, 8});   // the same question twice keeps two answers
    QVERIFY(attempt.storeAnswerState(kWrong));
    QVERIFY(attempt.storeAnswerState(kRight));   // each save replaces the one before
    QVERIFY(attempt.next());
    // "01;" has both flags and nothing after the semicolon, and is accepted.
    QVERIFY(attempt.storeAnswerState(QStringLiteral("01;")));
    // Position 3 was never shown while storing, so it keeps the "00" from start.
    QCOMPARE(attempt.states(), (QStringList{kRight, "01;", "00"}));
    QCOMPARE(attempt.currentState(), QStringLiteral("01;"));
    QCOMPARE(attempt.stateAt(1), kRight);
}

void TestAttempt::storeInReviewModeChangesNothing()
{
    Attempt attempt = attemptWith({kWrong, QStringLiteral("00")}, true, 2);
    // In review mode storing returns false and leaves the state, both at the position set by
    // attemptWith and after a jump.
    QVERIFY(!attempt.storeAnswerState(kRight));
    attempt.jump(1);
    QVERIFY(!attempt.storeAnswerState(kRight));
    QCOMPARE(attempt.states(), (QStringList{kWrong, "00"}));
}

void TestAttempt::storeRefusesAStringWithoutFlags_data()
{
    QTest::addColumn<QString>("state");
    // Each row lacks the leading pair of '0' or '1' characters that every accepted state in this
    // file has: "12;1" fails on the second character, ";1;0" on the first.
    QTest::newRow("empty") << "";
    QTest::newRow("one flag") << "1";
    QTest::newRow("letters") << "ab;1";
    QTest::newRow("second flag not 0 or 1") << "12;1";
    QTest::newRow("items without flags") << ";1;0";
}

void TestAttempt::storeRefusesAStringWithoutFlags()
{
    QFETCH(QString, state);
    Attempt attempt = attemptWith({kWrong, kRight}, false, 1);
    QVERIFY_THROWS_EXCEPTION(KelvoError, attempt.storeAnswerState(state));
    // A refused state throws and leaves both stored states unchanged.
    QCOMPARE(attempt.states(), (QStringList{kWrong, kRight}));
}

void TestAttempt::navigation_data()
{
    QTest::addColumn<QString>("flags");
    QTest::addColumn<bool>("review");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("previous");
    QTest::addColumn<bool>("next");
    QTest::addColumn<QString>("nextIncorrect");   // "left": not decided, "on" or "off"

    // While answering, nextIncorrectEnabled stays empty ("left") whatever the states, as the "000"
    // row shows; previous and next follow only the position.
    QTest::newRow("one question, answering") << "-" << false << 1 << false << false << "left";
    QTest::newRow("one question, review") << "1" << true << 1 << false << false << "off";
    QTest::newRow("first of three, answering") << "---" << false << 1 << false << true << "left";
    QTest::newRow("middle of three, answering") << "---" << false << 2 << true << true << "left";
    QTest::newRow("last of three, answering") << "---" << false << 3 << true << false << "left";
    QTest::newRow("answering, wrong ones after") << "000" << false << 1 << false << true << "left";
    QTest::newRow("review, a later wrong") << "10110" << true << 2 << true << true << "on";
    QTest::newRow("review, at the last") << "10110" << true << 5 << true << false << "off";
    // Next is enabled at position 1 while next incorrect is off, since no later state lacks the
    // right flag.
    QTest::newRow("review, every later right") << "0111" << true << 1 << false << true << "off";
    QTest::newRow("review, a never saved one later") << "1-1" << true << 1 << false << true << "on";
    // The shown wrong question does not count; only later positions decide.
    QTest::newRow("review, the only wrong one is shown") << "101" << true << 2 << true << true << "off";
}

void TestAttempt::navigation()
{
    QFETCH(QString, flags);
    QFETCH(bool, review);
    QFETCH(int, position);
    QFETCH(bool, previous);
    QFETCH(bool, next);
    QFETCH(QString, nextIncorrect);

    const Attempt attempt = attemptWith(fromFlags(flags), review, position);
    const Attempt::Navigation nav = attempt.navigation();
    QCOMPARE(nav.position, position);
    QCOMPARE(nav.count, int(flags.size()));
    QCOMPARE(nav.previousEnabled, previous);
    QCOMPARE(nav.nextEnabled, next);
    // Maps the optional to one word so that a failing row prints which of the three cases came
    // out.
    const QString decided = !nav.nextIncorrectEnabled ? QStringLiteral("left")
        : *nav.nextIncorrectEnabled                   ? QStringLiteral("on")
                                                      : QStringLiteral("off");
    QCOMPARE(decided, nextIncorrect);
    // The mode decides which of the commands are there at all.
    QCOMPARE(nav.nextIncorrectVisible, review);
    QCOMPARE(nav.closeVisible, review);
    QCOMPARE(nav.endTestingVisible, !review);
}

void TestAttempt::summary_data()
{
    QTest::addColumn<QStringList>("states");
    QTest::addColumn<bool>("review");
    QTest::addColumn<int>("answered");
    QTest::addColumn<int>("right");   // -1: no score while answering
    QTest::addColumn<int>("percentage");
    QTest::addColumn<bool>("passed");

    // Percentage is right times 100 over total, truncated: 2 of 3 gives 66. The rows fix 80 as
    // passing and 75 and 59 as failing.
    QTest::newRow("4 right of 5 passes at the mark")
        << repeated(kRight, 4) + repeated(kWrong, 1) << true << 5 << 4 << 80 << true;
    QTest::newRow("3 right of 4 fails") << repeated(kRight, 3) + repeated(kWrong, 1) << true << 4 << 3 << 75 << false;
    QTest::newRow("2 right of 3 truncates")
        << repeated(kRight, 2) + repeated(kWrong, 1) << true << 3 << 2 << 66 << false;
    QTest::newRow("none right") << repeated(kWrong, 3) << true << 3 << 0 << 0 << false;
    QTest::newRow("all right") << repeated(kRight, 3) << true << 3 << 3 << 100 << true;
    QTest::newRow("53 right of 100") << repeated(kRight, 53) + repeated(kWrong, 47) << true << 100 << 53 << 53 << false;
    QTest::newRow("59 right of 100") << repeated(kRight, 59) + repeated(kWrong, 41) << true << 100 << 59 << 59 << false;
    // With nothing saved, answered and right are both 0 while the total still counts both
    // positions, giving 0 percent.
    QTest::newRow("never saved: neither answered nor right") << repeated("00", 2) << true << 0 << 0 << 0 << false;
    QTest::newRow("answered wrong counts as answered only")
        << QStringList{kWrong, kRight} << true << 2 << 1 << 50 << false;
    // answered counts the first flag and right the second, independently: "01;" is right without
    // being answered, so 1 right of 1 gives 100.
    QTest::newRow("a question without options: right, not answered")
        << QStringList{"01;"} << true << 0 << 1 << 100 << true;
    QTest::newRow("right without a check counts as right")
        << QStringList{"01;0;0", kRight} << true << 1 << 2 << 100 << true;
    // While answering the score is empty; -1 in the right column stands for that, and the
    // percentage and passed columns are then unused.
    QTest::newRow("while answering: answered only, no score")
        << QStringList{kRight, kWrong, "00"} << false << 2 << -1 << -1 << false;
}

void TestAttempt::summary()
{
    QFETCH(QStringList, states);
    QFETCH(bool, review);
    QFETCH(int, answered);
    QFETCH(int, right);
    QFETCH(int, percentage);
    QFETCH(bool, passed);

    const Attempt::Summary s = attemptWith(states, review).summary();
    QCOMPARE(s.total, int(states.size()));
    QCOMPARE(s.answered, answered);
    // The score must be present exactly when the row's right column is not -1.
    QCOMPARE(s.score.has_value(), right >= 0);
    if (s.score) {
        QCOMPARE(s.score->right, right);
        QCOMPARE(s.score->percentage, percentage);
        QCOMPARE(s.score->passed, passed);
    }
}

void TestAttempt::reviewMark_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("review");
    QTest::addColumn<bool>("mark");

    // While answering the grid marks what was attempted, in review mode what was right.
    QTest::newRow("answering: answered right") << kRight << false << true;
    QTest::newRow("answering: answered wrong") << kWrong << false << true;
    // "01;" has the right flag but not the answered one, so the two modes disagree on it.
    QTest::newRow("answering: no options") << "01;" << false << false;
    QTest::newRow("answering: never saved") << "00" << false << false;
    QTest::newRow("review: answered right") << kRight << true << true;
    QTest::newRow("review: answered wrong") << kWrong << true << false;
    QTest::newRow("review: no options") << "01;" << true << true;
    QTest::newRow("review: never saved") << "00" << true << false;
}

void TestAttempt::reviewMark()
{
    QFETCH(QString, state);
    QFETCH(bool, review);
    QFETCH(bool, mark);
    // The tested state sits at position 2 between a wrong and a right one, so a mark taken from a
    // neighbour would show.
    const Attempt attempt = attemptWith({kWrong, state, kRight}, review);
    QCOMPARE(attempt.reviewMark(2), mark);
    // Positions run 1 to 3 here, so 4 is refused.
    QVERIFY_THROWS_EXCEPTION(KelvoError, attempt.reviewMark(4));
}

// QTEST_APPLESS_MAIN builds no QApplication, so every Attempt call here runs without one; the moc
// include is needed because the Q_OBJECT class is declared in this file.
QTEST_APPLESS_MAIN(TestAttempt)
#include "tst_core_attempt.moc"
