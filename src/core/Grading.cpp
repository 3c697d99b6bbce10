#include "Grading.h"

#include "AnswerState.h"

QString gradeAnswerSheet(const std::vector<OptionReading> &options)
{
    bool answered = false;
    bool right = true;
    std::vector<AnswerItem> items;
    items.reserve(options.size());
    for (const OptionReading &o : options) {
        if (o.checked)
            answered = true;
        else if (o.right)
            right = false;
        // The number box of a right option counts whether or not the option is checked.
        if (o.number && o.right && *o.number != o.expected)
            right = false;
        items.push_back(AnswerItem{o.checked, o.number});
    }
    return formatAnswerState(answered, right, items);
}
