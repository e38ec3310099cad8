#pragma once

#include <algorithm>

#include "Platform/Rtl/Encoding.h"

namespace Norvik::Yaml {

enum class TYAMLDuplicateKeyBehavior { dkOverwrite, dkError };

struct TYAMLParserOptions {
  /// For block mappings; in a flow mapping the later value always wins.
  TYAMLDuplicateKeyBehavior DuplicateKeyBehavior{TYAMLDuplicateKeyBehavior::dkOverwrite};
  bool JSONMode{false};
};
using IYAMLParserOptions = TYAMLParserOptions;

/// `yofMixed` writes small collections of scalars on one line.
enum class TYAMLOutputFormat { yofBlock, yofFlow, yofMixed };
enum class TYAMLBlockScalarStyle { bssNone, bssLiteral, bssFolded };
enum class TYAMLBlockChompingIndicator { bciClip, bciStrip, bciKeep };

class TYAMLEmitOptions {
 public:
  TEncoding Encoding{TEncoding::Utf8};
  bool WriteBOM{false};
  TYAMLOutputFormat Format{TYAMLOutputFormat::yofBlock};
  bool QuoteStrings{false};
  bool EmitDocumentMarkers{false};
  bool EmitTags{true};
  bool EmitExplicitNull{false};
  bool EmitTagDirectives{false};
  bool EmitYAMLDirective{false};
  /// For JSON.
  bool PrettyPrint{true};
  /// For strings of several lines.
  TYAMLBlockScalarStyle BlockScalarStyle{TYAMLBlockScalarStyle::bssNone};
  TYAMLBlockChompingIndicator BlockChompingIndicator{TYAMLBlockChompingIndicator::bciClip};

  uint32_t GetIndentSize() const { return FIndentSize; }
  void SetIndentSize(uint32_t size) { FIndentSize = std::max(size, 1u); }
  /// Kept for hosts; no writer wraps its lines.
  uint32_t GetMaxLineLength() const { return FMaxLineLength; }
  void SetMaxLineLength(uint32_t length) { FMaxLineLength = std::max(length, 80u); }

 private:
  uint32_t FIndentSize{2};
  uint32_t FMaxLineLength{80};
};
using IYAMLEmitOptions = TYAMLEmitOptions;

}  // namespace Norvik::Yaml
