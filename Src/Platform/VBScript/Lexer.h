#pragma once

#include "Platform/Rtl/Variant.h"

namespace Norvik::VBScript {

struct TToken {
  /// A `Word` may be a keyword; a name in square brackets never is.
  enum class TKind { Word, BracketedName, Literal, Symbol, EndOfLine, EndOfText };

  TKind Kind{TKind::EndOfText};
  /// Points into the script's text.
  StringView Text;
  Variant Value;
  int Line{0};
  int Column{0};
  bool FollowsBlank{false};
};

/// Without comments and line continuations. The last token is the end of the text.
std::vector<TToken> Tokenise(StringView text);

/// Takes "&H1F", "&O17" or "&17" from the start of `text`.
std::optional<Variant> ReadRadixNumber(StringView& text);

}  // namespace Norvik::VBScript
