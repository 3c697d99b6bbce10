/*
 * Finds the anchors, aliases and explicit tags in the first YAML document of a text by running
 * yaml-cpp's event parser over it. FeatureCollector receives each parse event: aliases and anchors
 * are recorded at once, while scalars, sequences and maps are recorded only when they carry a tag
 * that was written in the source. The places found are then sorted by line and column before they
 * are returned.
 */
#include "YamlFeatureScan.h"

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/mark.h>
#include <yaml-cpp/parser.h>

#include <algorithm>
#include <sstream>

namespace {

// Records features as the parser reports them. Events that carry no anchor, alias or tag do
// nothing.
class FeatureCollector : public YAML::EventHandler
{
public:
    std::vector<YamlFeature> features;

    void OnDocumentStart(const YAML::Mark &) override { }
    void OnDocumentEnd() override { }
    void OnNull(const YAML::Mark &, YAML::anchor_t) override { }
    void OnAlias(const YAML::Mark &mark, YAML::anchor_t) override { add(mark, QStringLiteral("an alias ('*')")); }
    void OnScalar(const YAML::Mark &mark, const std::string &tag, YAML::anchor_t, const std::string &) override
    {
        checkTag(mark, tag);
    }
    void OnSequenceStart(const YAML::Mark &mark, const std::string &tag, YAML::anchor_t,
                         YAML::EmitterStyle::value) override
    {
        checkTag(mark, tag);
    }
    void OnSequenceEnd() override { }
    void OnMapStart(const YAML::Mark &mark, const std::string &tag, YAML::anchor_t, YAML::EmitterStyle::value) override
    {
        checkTag(mark, tag);
    }
    void OnMapEnd() override { }
    void OnAnchor(const YAML::Mark &mark, const std::string &name) override
    {
        add(mark, QStringLiteral("the anchor '&%1'").arg(QString::fromStdString(name)));
    }

private:
    void add(const YAML::Mark &mark, const QString &what)
    {
        features.push_back(YamlFeature{mark.line + 1, mark.column + 1, what});
    }
    // "?" marks a plain scalar and "!" a quoted one or a collection: neither was written.
    void checkTag(const YAML::Mark &mark, const std::string &tag)
    {
        if (!tag.empty() && tag != "?" && tag != "!")
            add(mark, QStringLiteral("the tag '%1'").arg(QString::fromStdString(tag)));
    }
};

}   // namespace

std::vector<YamlFeature> findYamlFeatures(const std::string &yaml)
{
    std::istringstream stream(yaml);
    YAML::Parser parser(stream);
    FeatureCollector collector;
    // One call reads only the first document. No exception is caught here, so the text is expected
    // to parse.
    parser.HandleNextDocument(collector);
    // Orders the features by line, then by column. The stable sort keeps the parser's event order
    // among features reported at the same place.
    std::stable_sort(collector.features.begin(), collector.features.end(),
                     [](const YamlFeature &a, const YamlFeature &b) {
                         return a.line != b.line ? a.line < b.line : a.column < b.column;
                     });
    return collector.features;
}
