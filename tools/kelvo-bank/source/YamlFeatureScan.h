#pragma once

#include <QString>

#include <string>
#include <vector>

// A place where a YAML source uses an anchor, an alias or a tag. Each gives text a meaning
// that authors rarely mean: in "title: && and &" the first "&" makes "&" an anchor, and the
// title loses its first word. A source must quote such text instead.
struct YamlFeature
{
    int line = 0;     // 1-based
    int column = 0;   // 1-based
    QString what;     // "the anchor '&name'", "an alias", "the tag '!!str'"
};

// Every anchor, alias and explicit tag of the first document of `yaml`, in source order.
// The text must already be known to parse (YAML::Load succeeded).
std::vector<YamlFeature> findYamlFeatures(const std::string &yaml);
