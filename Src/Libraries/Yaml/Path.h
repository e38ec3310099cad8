#pragma once

#include <memory>

#include "Libraries/Yaml/Collections.h"

namespace Norvik::Yaml {

CZ_EXCEPTION(EYAMLPathError, Exception);

struct TPathOperator;

/// A parsed query in the manner of JSONPath: `$.servers[0].name`, `$..name`, `$.list[1:3]`,
/// `$.items[?(@.price < 10 && @.tags contains 'a')]`. It looks into sequences and mappings, but not into sets.
class TYAMLPathProcessor {
 public:
  /// Raises `EYAMLPathError` on a syntax error.
  explicit TYAMLPathProcessor(StringView expression);
  ~TYAMLPathProcessor();

  /// A new sequence of the matched values themselves, in the order found.
  Ref<TYAMLSequence> Query(TYAMLValue& root) const;
  /// The first match, or false and a null value.
  bool QuerySingle(TYAMLValue& root, Ref<TYAMLValue>& match) const;

  /// For these two an empty expression is no error, and matches nothing.
  static Ref<TYAMLSequence> Query(TYAMLValue& root, StringView expression);
  static bool QuerySingle(TYAMLValue& root, StringView expression, Ref<TYAMLValue>& match);

 private:
  std::vector<TPathOperator> FOperators;
};

}  // namespace Norvik::Yaml
