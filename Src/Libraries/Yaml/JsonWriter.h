#pragma once

#include <span>
#include <unordered_map>

#include "Libraries/Yaml/Collections.h"
#include "Libraries/Yaml/Options.h"
#include "Libraries/Yaml/TextWriter.h"

namespace Norvik::Yaml {

/// The body of a JSON string literal. Surrogates are escaped, so that a lone one survives.
String EscapeStringForJSON(StringView text);

/// JSON has no aliases, so a value that stands in several places is written in each. One text holds this many values
/// at most, and this many characters: a few shared values could otherwise make more text than memory holds.
inline constexpr size_t MaxJSONValues = 10'000'000;
inline constexpr size_t MaxJSONCharacters = 100'000'000;
/// What `MaxJSONValues` or `MaxJSONCharacters` refuses, before anything is written.
CZ_EXCEPTION(EJSONTooLarge, Exception);

/// Writes values as JSON. Sets become arrays; tags and comments are left out; a float that is not finite is null.
class TJSONWriterImpl {
 public:
  enum class TRoots { OneAfterAnother, AsArray };

  TJSONWriterImpl(TYAMLWriter& sink, const TYAMLEmitOptions& options) : FSink(sink), FOptions(options) {}

  struct TMeasure {
    size_t Values{0};
    size_t Characters{0};
  };

  /// Whole values, as the roots of documents are written. Raises `EJSONTooLarge` for a text that would hold too many
  /// values or characters.
  void WriteRoots(std::span<TYAMLValue* const> roots, TRoots form);
  /// What `WriteRoots` would write, each count up to one past its bound, worked out in the time that the values take to
  /// visit once.
  TMeasure Measure(std::span<TYAMLValue* const> roots, TRoots form) const;

 private:
  struct TSize;
  TSize SizeOf(TYAMLValue& value, std::unordered_map<const TYAMLValue*, TSize>& known) const;
  void WriteValue(TYAMLValue& value);
  void WriteCollection(TYAMLCollection& collection);
  void WriteNewlineAndIndent();

  TYAMLWriter& FSink;
  TYAMLEmitOptions FOptions;
  size_t FIndentLevel{0};
};

}  // namespace Norvik::Yaml
