#pragma once

#include <unordered_map>
#include <unordered_set>

#include "Libraries/Yaml/Document.h"
#include "Libraries/Yaml/TextWriter.h"

namespace Norvik::Yaml {

/// Writes values and documents as YAML, with their comments. A string is quoted whenever it would not read back as
/// itself. Tags are written for the values of block mappings only. A value that stands in several places is written
/// once, with an anchor, and as an alias everywhere after, so the text grows with the nodes and not with the paths.
class TYAMLWriterImpl {
 public:
  TYAMLWriterImpl(TYAMLWriter& sink, const TYAMLEmitOptions& options) : FSink(sink), FOptions(options) {}

  /// With the directives and markers that the options ask for.
  void WriteDocument(const TYAMLDocument& document);
  /// A whole value, as a document's root is written.
  void WriteRoot(TYAMLValue& value);

 private:
  /// What stands before a value: an anchor the first time that a shared value is written, an alias after.
  struct TMark {
    String Text;
    bool IsAlias{false};
  };

  void NameSharedValues(TYAMLValue& root);
  TMark MarkOf(const TYAMLValue& value);
  /// `indent` counts blanks, here and below.
  void WriteValue(TYAMLValue& value, size_t indent);
  /// Where an entry stands: only the values of block mappings have their tags written, and a mapping in an item is
  /// always a block.
  enum class TEntry { Tagged, InItem };

  void WriteMapping(TYAMLMapping& mapping, size_t indent);
  /// One key or item: `lead` and the value, on one line or with the value's lines at `inner`.
  void WriteEntry(size_t indent, StringView lead, TYAMLValue& value, size_t inner, TEntry entry);
  void WriteItems(TYAMLCollection& items, size_t indent);
  void WriteSequenceMapping(TYAMLMapping& mapping, size_t indent);
  /// Writes `lead` and a scalar on one line, or a block scalar with its lines at `innerIndent`.
  void WriteScalar(size_t indent, StringView lead, TYAMLValue& value, size_t innerIndent);
  void WriteLine(size_t indent, StringView text, StringView comment = {});

  bool ShouldUseFlowStyle(TYAMLValue& value) const;
  bool ShouldUseBlockScalar(const TYAMLValue& value) const;
  /// The value's own mark is the caller's to write.
  void AppendFlow(String& text, TYAMLValue& value);
  String FlowText(TYAMLValue& value);
  String FormatScalar(const TYAMLValue& value) const;
  String FormatString(StringView text) const;
  String FormatTag(const TYAMLValue& value) const;

  TYAMLWriter& FSink;
  TYAMLEmitOptions FOptions;
  /// The anchor of each value that stands in several places of the value being written.
  std::unordered_map<const TYAMLValue*, String> FAnchors;
  std::unordered_set<const TYAMLValue*> FWritten;
};

}  // namespace Norvik::Yaml
