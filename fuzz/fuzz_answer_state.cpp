// The answer-state reader on arbitrary strings: flags, elements and the restore rules.
// A malformed number may only end in KelvoError, the way the program reports it.
#include "FuzzInput.h"

#include <core/AnswerState.h>
#include <core/KelvoError.h>
#include <core/StrictInt.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString state = fuzzText(data, size);
    const bool answered = answeredFlag(state);
    const bool right = rightFlag(state);
    FUZZ_CHECK(answered == state.startsWith(u'1'));

    const QStringList elements = answerStateElements(state);
    FUZZ_CHECK(!elements.isEmpty());
    FUZZ_CHECK(elements.join(u';') == state);

    std::vector<AnswerItem> items;
    for (int k = 1; k < elements.size(); ++k) {
        AnswerItem item;
        item.checked = restoredChecked(elements.at(k));
        try {
            item.number = restoredNumber(elements.at(k));
        } catch (const KelvoError &) {
            continue;
        }
        items.push_back(item);
    }

    // What the reader restores, written back, reads the same again.
    const QString again = formatAnswerState(answered, right, items);
    FUZZ_CHECK(answeredFlag(again) == answered && rightFlag(again) == right);
    const QStringList againElements = answerStateElements(again);
    FUZZ_CHECK(againElements.size() == qsizetype(items.size()) + 1 || items.empty());
    for (size_t k = 0; k < items.size(); ++k) {
        const QString &element = againElements.at(qsizetype(k) + 1);
        FUZZ_CHECK(restoredChecked(element) == items[k].checked);
        FUZZ_CHECK(restoredNumber(element) == items[k].number);
    }

    int value = 0;
    if (tryStrToIntStrict(state, value))
        FUZZ_CHECK(QString::number(value) == state || state.startsWith(u'+') || state.startsWith(u'0')
                   || state.startsWith(QLatin1String("-0")));
    return 0;
}
