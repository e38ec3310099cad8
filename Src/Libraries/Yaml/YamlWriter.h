#pragma once

#include "Libraries/Yaml/Document.h"
#include "Libraries/Yaml/TextWriter.h"

namespace Norvik::Yaml {

/// Writes values and documents as YAML, with their comments. A string is quoted whenever it would not read back as
/// itself. Tags are written for the values of block mappings only.
class TYAMLWriterImpl {
 public:
  TYAMLWriterImpl(TYAMLWriter& sink, const TYAMLEmitOptions& options) : FSink(sink), FOptions(options) {}

  /// With the directives and markers that the options ask for.
  void WriteDocument(const TYAMLDocument& document);
  /// `indent` counts blanks, here and below.
  void WriteValue(TYAMLValue& value, size_t indent = 0);

 private:
  void WriteMapping(TYAMLMapping& mapping, size_t indent);
  void WriteItems(TYAMLCollection& items, size_t indent);
  void WriteSequenceMapping(TYAMLMapping& mapping, size_t indent);
  /// Writes `lead` and a scalar on one line, or a block scalar with its lines at `innerIndent`.
  void WriteScalar(size_t indent, StringView lead, TYAMLValue& value, size_t innerIndent);
  void WriteLine(size_t indent, StringView text, StringView comment = {});

  bool ShouldUseFlowStyle(TYAMLValue& value) const;
  bool ShouldUseBlockScalar(const TYAMLValue& value) const;
  void AppendFlow(String& text, TYAMLValue& value) const;
  String FlowText(TYAMLValue& value) const;
  String FormatScalar(const TYAMLValue& value) const;
  String FormatString(StringView text) const;
  String FormatTag(const TYAMLValue& value) const;

  TYAMLWriter& FSink;
  TYAMLEmitOptions FOptions;
};

}  // namespace Norvik::Yaml
