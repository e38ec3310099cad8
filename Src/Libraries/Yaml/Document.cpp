#include "Libraries/Yaml/Document.h"

#include "Libraries/Yaml/Path.h"
#include "Libraries/Yaml/Yaml.h"

namespace Norvik::Yaml {

String TYAMLVersionDirective::ToString() const { return Format(u"%d.%d", Major, Minor); }

bool TYAMLVersionDirective::IsCompatible(const TYAMLVersionDirective& other) const {
  const auto isKnown = [](const TYAMLVersionDirective& v) { return v.Major == 1 && (v.Minor == 1 || v.Minor == 2); };
  return isKnown(*this) && isKnown(other);
}

Ref<TYAMLSequence> TYAMLDocument::Query(StringView path) const { return TYAMLPathProcessor::Query(*Root, path); }

bool TYAMLDocument::QuerySingle(StringView path, Ref<TYAMLValue>& match) const {
  return TYAMLPathProcessor::QuerySingle(*Root, path, match);
}

String TYAMLDocument::ToYAMLString() { return TYAML::WriteToString(*this); }

void TYAMLDocument::WriteToFile(const Os::TGuardedPath& fileName) { TYAML::WriteToFile(*this, fileName); }

}  // namespace Norvik::Yaml
