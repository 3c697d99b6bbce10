/*
 * Builds and reads the per-question answer-state string: two flags, then one ';'-separated item
 * per option, so answered and right with options {checked, 7} and {unchecked} give "11;1-7;0".
 */
#include "AnswerState.h"

#include "StrictInt.h"

namespace {

bool flagAt(const QString &state, int position)
{
    // A position past the end counts as unset, so both "" and "1" give a false right flag.
    return state.size() > position && state[position] == u'1';
}

}   // namespace

QString formatAnswerState(bool answered, bool right, const std::vector<AnswerItem> &items)
{
    QString s;
    s.reserve(3 + int(items.size()) * 6);
    s += answered ? u'1' : u'0';
    s += right ? u'1' : u'0';
    s += u';';
    bool first = true;
    for (const AnswerItem &item : items) {
        if (!first)
            s += u';';
        first = false;
        s += item.checked ? u'1' : u'0';
        if (item.number) {
            s += u'-';
            s += QString::number(*item.number);
        }
    }
    return s;
}

bool answeredFlag(const QString &state)
{
    return flagAt(state, 0);
}

bool rightFlag(const QString &state)
{
    return flagAt(state, 1);
}

QStringList answerStateElements(const QString &state)
{
    return state.split(u';', Qt::KeepEmptyParts);
}

bool restoredChecked(const QString &element)
{
    return !element.isEmpty() && element[0] == u'1';
}

std::optional<int> restoredNumber(const QString &element)
{
    const qsizetype dash = element.indexOf(u'-');
    if (dash < 0)
        return std::nullopt;
    // Only four characters after the dash are read: "1-12345" gives 1234.
    return strToIntStrict(element.mid(dash + 1, 4));
}
