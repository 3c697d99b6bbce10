// kelvo-bank's Moodle XML reader on arbitrary bytes: it imports, skips with a message, or
// throws KelvoError naming the file; deep nesting included.
#include "FuzzInput.h"

#include <core/KelvoError.h>

#include <interchange/MoodleXmlImporter.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray xml(reinterpret_cast<const char *>(data), qsizetype(size));
    ImportCollector collector(QStringLiteral("fuzz.xml"), QStringLiteral("fuzz"));
    try {
        importMoodleXml(xml, collector, QStringLiteral("fuzz.xml"));
        for (const QString &line : collector.messages())
            FUZZ_CHECK(line.startsWith(QLatin1String("fuzz.xml:")));
        (void)writeSourceYaml(collector.document(QStringLiteral("moodle-xml")));
    } catch (const KelvoError &e) {
        FUZZ_CHECK(e.message().startsWith(QLatin1String("fuzz.xml:")));
    }
    return 0;
}
