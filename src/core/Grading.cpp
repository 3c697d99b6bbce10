#include "Grading.h"

#include "AnswerState.h"

QString gradeAnswerSheet(const std::vector<OptionReading> &options, ChoiceKind kind)
{
    bool answered = false;
    bool right = true;
    std::vector<AnswerItem> items;
    items.reserve(options.size());
    for (const OptionReading &o : options) {
        if (o.checked)
            answered = true;
        if (o.right && !o.checked)
            right = false;
        // Check boxes: the checked options must be exactly the right ones. (Radio buttons
        // need no such rule: checking a wrong one leaves the right one unchecked.)
        if (kind == ChoiceKind::Multiple && o.checked && !o.right)
            right = false;
        // The number box of a right option counts whether or not the option is checked.
        if (o.number && o.right && *o.number != o.expected)
            right = false;
        items.push_back(AnswerItem{o.checked, o.number});
    }
    return formatAnswerState(answered, right, items);
}
