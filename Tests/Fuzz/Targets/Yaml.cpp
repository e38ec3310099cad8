// YAML and JSON: read every document, then write them back as YAML and as JSON. The first byte picks JSON mode.

#include "Libraries/Yaml/Yaml.h"

#include "Fuzz.h"

using namespace Norvik;
using namespace Norvik::Yaml;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const TYAMLParserOptions options{.JSONMode = (data[0] & 1) != 0};
  Fuzz::Parse([&] {
    const TYAMLDocuments documents = TYAML::LoadAllFromString(Fuzz::TextOf(data + 1, size - 1), options);
    for (const auto& document : documents) document->ToYAMLString();
    TYAML::WriteToJSONString(documents);
  });
  return 0;
}
