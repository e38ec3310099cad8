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
    /// The record of the value that it gave, when that was written with references of its own.
    Os::TTrace Source{};
  };

  /// The record of a value written as `written`, for a reference that gave it.
  static Os::TTrace Value(StringView written, std::initializer_list<TReference> references) {
    return {std::make_shared<const Os::TTextRecord>(String(written), Spans(references)), 0};
  }

  /// A path that no reference led.
  static Os::TWrittenPath Plain(StringView path) { return {String(path), Os::TTracedText::Data(String(path))}; }
  /// A path written as `written` that expanded to `expanded`, with these references.
  static Os::TWrittenPath Led(StringView written, StringView expanded, std::initializer_list<TReference> references) {
    return {String(written), {String(expanded), Value(written, references)}};
  }

 private:
  static std::vector<Os::TTracedSpan> Spans(std::initializer_list<TReference> references) {
    std::vector<Os::TTracedSpan> spans;
    for (const TReference& each : references)
      spans.push_back({each.Start, each.Length, String(each.Written), each.Source});
    return spans;
  }
};

}  // namespace Norvik::Testing
