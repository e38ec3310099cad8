#pragma once

#include "Core/Parsing/BaseLexer.h"
#include "Core/Project/Formats/TextSyntax.h"

namespace Norvik::Core {

/// Cuts a project text into tokens. "project" is a keyword only at the very start, and within a script block a quote
/// is an ordinary character. A quoted token is what stands between the quotes, still escaped.
class TDSLLexer final : public TBaseLexer<TDSLTokenKind> {
 public:
  using TBaseLexer::TBaseLexer;

 private:
  TToken<TDSLTokenKind> ReadToken() override;
  TToken<TDSLTokenKind> ReadWord(int start);
  TToken<TDSLTokenKind> ReadQuotedText();

  bool FInScript = false;
};

}  // namespace Norvik::Core
