#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The per-question answer-state string: "00" before the first save, otherwise the
// answered flag, the right flag, ";" and one item per option separated by ";".
// An item is "1"/"0" (checked or not) followed, for an option with a number box,
// by "-" and the number box's value.

inline const QString kUnsavedAnswerState = QStringLiteral("00");

struct AnswerItem
{
    bool checked = false;
    std::optional<int> number;   // the number box's value, when the option has one
};

QString formatAnswerState(bool answered, bool right, const std::vector<AnswerItem> &items);

// A flag counts only when it is the character '1'; a string shorter than the flag
// position reads as '0'.
bool answeredFlag(const QString &state);
bool rightFlag(const QString &state);

// The string split at every ';': element 0 is the flag pair, element k the item of option k.
QStringList answerStateElements(const QString &state);

// Restore rules for element k of a state whose answered flag is '1':
// checked when the element's first character is '1';
bool restoredChecked(const QString &element);
// the number: the characters after the element's first '-', at most four, read with the
// strict integer conversion (throws KelvoError when they are not an integer);
// none when the element has no '-'.
std::optional<int> restoredNumber(const QString &element);
