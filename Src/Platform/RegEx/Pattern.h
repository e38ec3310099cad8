#pragma once

#include "Platform/RegEx/RegEx.h"

struct pcre2_real_code_16;

namespace Norvik {

/// A compiled pattern: all that we ask of PCRE2. One that did not compile raises its error whenever it is used.
class TPattern {
 public:
  /// Offsets from 0, both `npos` for a group that took no part.
  struct TRange {
    size_t Start;
    size_t End;
  };

  /// From the cache of recent patterns, if it is there.
  static std::shared_ptr<const TPattern> Get(StringView pattern, RegExOptions options);
  TPattern(StringView pattern, RegExOptions options);

  void RequireValid() const;
  /// The groups of the first match at or after `from`, or none.
  std::vector<TRange> Find(StringView subject, size_t from) const;
  /// Negative when there is no such group.
  int GroupNumber(StringView name) const;

 private:
  std::unique_ptr<pcre2_real_code_16, void (*)(pcre2_real_code_16*)> FCode;
  String FError;
};

}  // namespace Norvik
