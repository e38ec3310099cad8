#pragma once

// Written paths for the guard's own tests, which stand below the expander that makes them in the product.

#include <initializer_list>

#include "Platform/Files/WrittenPath.h"

namespace Norvik::Testing {

struct TWrittenPaths {
  /// A reference of the path's record, which gave what stands at [Start, Start + Length) of the expanded text.
  struct TReference {
    size_t Start{0};
    size_t Length{0};
    StringView Written;
  };

  /// A path that no reference led.
  static Os::TWrittenPath Plain(StringView path) { return {String(path), Os::TTracedText::Data(String(path))}; }
  /// A path written as `written` that expanded to `expanded`, with these references.
  static Os::TWrittenPath Led(StringView written, StringView expanded, std::initializer_list<TReference> references) {
    std::vector<Os::TTracedSpan> spans;
    for (const TReference& each : references) spans.push_back({each.Start, each.Length, String(each.Written), {}});
    return {String(written),
            {String(expanded), {std::make_shared<const Os::TTextRecord>(String(written), std::move(spans)), 0}}};
  }
};

}  // namespace Norvik::Testing
