// kelvo-bank's Aiken reader on arbitrary text: either every error names the file and a
// line and nothing reaches the collector, or every question is imported and writes out as
// a source.
#include "FuzzInput.h"

#include <interchange/AikenImporter.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ImportCollector collector(QStringLiteral("fuzz.txt"), QStringLiteral("fuzz"));
    QStringList errors;
    importAiken(fuzzText(data, size), QStringLiteral("fuzz.txt"), QStringLiteral("fuzz"), collector, errors);
    for (const QString &line : errors)
        FUZZ_CHECK(line.startsWith(QLatin1String("fuzz.txt:")));
    if (!errors.isEmpty())
        return 0;
    FUZZ_CHECK(collector.importedCount() > 0 && collector.skippedCount() == 0);
    const QByteArray yaml = writeSourceYaml(collector.document(QStringLiteral("aiken")));
    FUZZ_CHECK(!yaml.isEmpty());
    return 0;
}
