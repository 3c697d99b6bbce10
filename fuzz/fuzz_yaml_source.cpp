// kelvo-bank's YAML source reader on arbitrary bytes: it either loads rows with findings
// or throws KelvoError naming the file.
#include "FuzzInput.h"

#include <core/KelvoError.h>

#include <source/SourceLoader.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray yaml(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const SourceLoader::Result result = SourceLoader::loadText(yaml, QStringLiteral("fuzz.yaml"));
        (void)result;
    } catch (const KelvoError &e) {
        FUZZ_CHECK(e.message().startsWith(QLatin1String("fuzz.yaml")));
    }
    return 0;
}
