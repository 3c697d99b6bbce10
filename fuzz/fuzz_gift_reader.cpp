// kelvo-bank's GIFT reader on arbitrary text: every question is imported or skipped with
// a message naming the file, and whatever is imported writes out as a source.
#include "FuzzInput.h"

#include <interchange/GiftImporter.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ImportCollector collector(QStringLiteral("fuzz.gift"), QStringLiteral("fuzz"));
    importGift(fuzzText(data, size), collector);
    for (const QString &line : collector.messages())
        FUZZ_CHECK(line.startsWith(QLatin1String("fuzz.gift:")));
    const QByteArray yaml = writeSourceYaml(collector.document(QStringLiteral("gift")));
    FUZZ_CHECK(!yaml.isEmpty());
    return 0;
}
