#pragma once

#include "Libraries/Yaml/Collections.h"
#include "Libraries/Yaml/Options.h"
#include "Platform/Files/DeletionGuard.h"

namespace Norvik::Yaml {

struct TYAMLVersionDirective {
  int Major{1};
  int Minor{2};

  String ToString() const;
  /// Whether both are 1.1 or 1.2.
  bool IsCompatible(const TYAMLVersionDirective& other) const;
};
using IYAMLVersionDirective = TYAMLVersionDirective;

struct TYAMLTagDirective {
  /// What `Handle` stands for.
  String Prefix;
  String Handle;

  String ToString() const { return Handle + u" " + Prefix; }
};
using IYAMLTagDirective = TYAMLTagDirective;

/// One YAML document or JSON text: a root value, its directives, and the options with which it is written.
class TYAMLDocument final : public TWeakReferencedObject {
 public:
  explicit TYAMLDocument(Ref<TYAMLValue> root = New<TYAMLSequence>()) : Root(root ? root : TYAMLValue::CreateNull()) {}

  const Ref<TYAMLValue> Root;
  TYAMLEmitOptions Options;
  TYAMLVersionDirective Version;
  /// In a parsed document the first two are the defaults, for "!" and "!!". The writer always leaves out the first two.
  std::vector<TYAMLTagDirective> TagDirectives;

  TYAMLMapping& AsMapping() const { return Root->AsMapping(); }
  TYAMLSequence& AsSequence() const { return Root->AsSequence(); }
  TYAMLSet& AsSet() const { return Root->AsSet(); }

  /// See `TYAMLPathProcessor`.
  Ref<TYAMLSequence> Query(StringView path) const;
  bool QuerySingle(StringView path, Ref<TYAMLValue>& match) const;

  String ToYAMLString();
  void WriteToFile(const Os::TGuardedPath& fileName);
};
using IYAMLDocument = TYAMLDocument;

}  // namespace Norvik::Yaml
