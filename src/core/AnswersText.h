#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// One option of a question, as its answers text describes it.
struct AnswerOption
{
    QStringList captionLines;      // first line from the option line's third character on, markers removed;
                                   // then every continuation line, unchanged
    bool right = false;            // the option line held "<%RA%>"
    std::optional<int> expected;   // the option line held "<%ENL=n%>": the number box expects n
    int sourceLine = 0;            // 1-based line number of the option line in the answers text

    // The caption as the option control shows it: the caption lines joined by CR LF.
    QString caption() const;
};

// The review suffix appended to the first caption line of a right option with
// a number box in review mode: "(right answer is 7)", with no space in front.
QString reviewSuffix(int expected);

struct ParsedAnswers
{
    std::vector<AnswerOption> options;
    QStringList ignoredLines;   // non-empty lines before the first option line (a fault of the text)
    QString error;              // empty when the whole text parsed; else names the line and what is wrong
    int errorLine = 0;          // 1-based line of the error, 0 when none
    // Options that parsed before the error are kept in `options`.
    bool ok() const { return error.isEmpty(); }
};

// The answers markup's own marks: "<%RA%>" makes an option right, "<%ENL=" n "%>" gives it a
// number box expecting n, and a line that begins with '#' starts an option.
extern const QString kRightAnswerMarker;
extern const QString kNumberBoxMarker;   // "<%ENL=", up to the next kMarkerEnd
extern const QString kMarkerEnd;
bool isOptionLine(const QString &line);
// True when the text holds a mark that the markup would read on an option line.
bool holdsAnswersMarker(const QString &text);

// One option to write as markup: its text (the caption, then continuation lines after '\n'),
// whether it is right, and the number its box expects.
struct AnswerOptionText
{
    QString text;
    bool right = false;
    std::optional<int> expected;
};

// The answers markup for the options, which parseAnswersText reads back to the same options:
// "# caption" per option, the markers after the first line's visible text (its trailing
// white space after them: "# It prints<%RA%> <%ENL=7%>"), further lines as continuation lines
// (a space in front of one that begins with '#'), empty lines left out. Returns false with
// `problem` set when the markup cannot carry an option's text as it is (a marker in it, a
// carriage return, which the markup reads as a line break).
bool writeAnswersText(const std::vector<AnswerOptionText> &options, QString &markup, QString &problem);

// Parses the answers markup:
//  - lines are cut as splitTextLines() cuts them; empty lines are skipped;
//  - a line beginning with '#' starts an option; its first caption line starts at its
//    third character (the '#' and the character after it are dropped);
//  - the first "<%RA%>" of the option line makes the option right and is removed;
//    further ones stay as text;
//  - then "<%ENL=" n "%>" (n up to the first "%>" left) gives a number box expecting n,
//    read with the strict integer conversion; the marker is removed, a further one stays;
//  - any other non-empty line continues the open option's caption (markers stay as text);
//    before the first option line such a line is ignored and listed in ignoredLines.
// A bad number, a marker without "%>" or a "%>" before the marker stops the parse with an
// error such as: "line 3: '<%ENL=x%>' does not hold a valid integer ('x' is not a valid integer value)".
ParsedAnswers parseAnswersText(const QString &answersText);
