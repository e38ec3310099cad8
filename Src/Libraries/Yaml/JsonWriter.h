#pragma once

#include "Libraries/Yaml/Collections.h"
#include "Libraries/Yaml/Options.h"
#include "Libraries/Yaml/TextWriter.h"

namespace Norvik::Yaml {

/// The body of a JSON string literal. Surrogates are escaped, so that a lone one survives.
String EscapeStringForJSON(StringView text);

/// JSON has no aliases, so a value that stands in several places is written in each: this many values at most.
inline constexpr size_t MaxJSONValues = 10'000'000;
/// What `MaxJSONValues` refuses, before anything is written.
CZ_EXCEPTION(EJSONTooLarge, Exception);

/// Writes values as JSON. Sets become arrays; tags and comments are left out; a float that is not finite is null.
class TJSONWriterImpl {
 public:
  TJSONWriterImpl(TYAMLWriter& sink, const TYAMLEmitOptions& options) : FSink(sink), FOptions(options) {}

  /// A whole value, as a document's root is written. Raises `EJSONTooLarge` for too many values.
  void WriteRoot(TYAMLValue& value);

 private:
  void WriteValue(TYAMLValue& value);
  void WriteCollection(TYAMLCollection& collection);
  void WriteString(StringView text);
  void WriteNewlineAndIndent();

  TYAMLWriter& FSink;
  TYAMLEmitOptions FOptions;
  size_t FIndentLevel{0};
};

}  // namespace Norvik::Yaml
