// The answers-text parser on arbitrary text: no crash, and the result keeps its promises.
#include "FuzzInput.h"

#include <core/AnswersText.h>
#include <core/KelvoError.h>
#include <core/TextLines.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzzText(data, size);
    const ParsedAnswers parsed = parseAnswersText(text);
    // Counted the way splitTextLines splits the text, which is the range the parser's line numbers
    // are held to.
    const int lineCount = int(splitTextLines(text).size());

    // errorLine 0 must mean success and any other value failure.
    FUZZ_CHECK(parsed.ok() == (parsed.errorLine == 0));
    FUZZ_CHECK(parsed.errorLine >= 0 && parsed.errorLine <= lineCount);
    int previousLine = 0;
    for (const AnswerOption &option : parsed.options) {
        FUZZ_CHECK(option.sourceLine > previousLine && option.sourceLine <= lineCount);
        FUZZ_CHECK(!option.captionLines.isEmpty());
        previousLine = option.sourceLine;
        const QString caption = option.caption();
        // The expected number must appear as decimal digits in its review suffix.
        if (option.expected)
            FUZZ_CHECK(reviewSuffix(*option.expected).contains(QString::number(*option.expected)));
        (void)caption;
    }
    return 0;
}
