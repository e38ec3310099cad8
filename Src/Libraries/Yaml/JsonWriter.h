#pragma once

#include "Libraries/Yaml/Collections.h"
#include "Libraries/Yaml/Options.h"
#include "Libraries/Yaml/TextWriter.h"

namespace Norvik::Yaml {

/// The body of a JSON string literal. Surrogates are escaped, so that a lone one survives.
String EscapeStringForJSON(StringView text);

/// Writes values as JSON. Sets become arrays; tags and comments are left out; a float that is not finite is null.
class TJSONWriterImpl {
 public:
  TJSONWriterImpl(TYAMLWriter& sink, const TYAMLEmitOptions& options) : FSink(sink), FOptions(options) {}

  void WriteValue(TYAMLValue& value);

 private:
  void WriteCollection(TYAMLCollection& collection);
  void WriteString(StringView text);
  void WriteNewlineAndIndent();

  TYAMLWriter& FSink;
  TYAMLEmitOptions FOptions;
  size_t FIndentLevel = 0;
};

}  // namespace Norvik::Yaml
