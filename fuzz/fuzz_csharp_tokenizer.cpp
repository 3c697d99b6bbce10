// The C# tokenizer of the code viewer on arbitrary code, line by line with the carried
// state, as the highlighter runs it: tokens cover each line in order, without gaps or overlaps.
#include "FuzzInput.h"

#include <core/CSharpTokenizer.h>
#include <core/TextLines.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString code = fuzzText(data, size);
    CSharpLineState state = CSharpLineState::Normal;
    for (const QString &line : splitTextLines(code)) {
        const std::vector<CSharpToken> tokens = tokenizeCSharpLine(line, state);
        int next = 0;
        for (const CSharpToken &token : tokens) {
            FUZZ_CHECK(token.start == next);
            FUZZ_CHECK(token.length > 0);
            next = token.start + token.length;
        }
        FUZZ_CHECK(next == line.size());
    }
    // The whole text as one line too: the highlighter gets line breaks only from the document,
    // but the tokenizer promises to treat CR and LF as symbols.
    CSharpLineState whole = CSharpLineState::Normal;
    int next = 0;
    for (const CSharpToken &token : tokenizeCSharpLine(code, whole)) {
        FUZZ_CHECK(token.start == next && token.length > 0);
        next = token.start + token.length;
    }
    FUZZ_CHECK(next == code.size());
    return 0;
}
