#pragma once

#include "Core/Parsing/TextPosition.h"
#include "Core/Parsing/TextReader.h"

namespace Norvik::Core {

/// A plain value that views the source text, so it must not outlive that.
template <class TKind>
struct TToken {
  /// Counts from 1; 0 is no token at all.
  int Index{0};
  TKind Kind{};
  StringView Value;
  /// What messages show in place of the value, unless empty.
  StringView DisplayString;
  /// The end position has the offset behind the last character, but the column of that character.
  TTextPositionRange Range;

  bool Exists() const { return Index > 0; }
  bool IsKind(TKind kind) const { return Kind == kind; }
  StringView ToDisplayString() const { return DisplayString.empty() ? Value : DisplayString; }
};

/// The base of a lexer: it keeps track of token starts, lines and columns, and of one token of look-ahead. A language
/// supplies `ReadToken`. The text is not copied, and must outlive the lexer and its tokens.
template <class TKind>
class TBaseLexer {
 public:
  using TTokenKind = TKind;

  explicit TBaseLexer(StringView text) : FState{TTextReader(text)} {}
  virtual ~TBaseLexer() = default;

  TToken<TKind> Next() {
    if (!HasLookAhead()) return ReadToken();
    FState = FStateAfterLookAhead;
    return FLookAhead;
  }

  /// What `Next` will give. It is lexed only once, unless the reader is moved in between.
  const TToken<TKind>& PeekNext() {
    if (!HasLookAhead()) {
      const TLexerState state = FState;
      FLookAhead = ReadToken();
      FLookAheadFrom = state.Reader.Offset();
      FStateAfterLookAhead = std::exchange(FState, state);
    }
    return FLookAhead;
  }

  bool IsAtStart() const { return FState.Reader.IsAtStart(); }
  bool IsAtEnd() const { return FState.Reader.IsAtEnd(); }
  int Offset() const { return FState.Reader.Offset(); }
  /// The place behind the last token.
  TTextPosition TextPosition() const { return {Offset(), FState.CurrentLine, Offset() - FState.CurrentLineStart}; }
  StringView Text() const { return FState.Reader.Content(); }

 protected:
  enum class TLineEnd { No, Yes };

  /// Reads the characters of one token from `Reader`, and returns `CreateToken`.
  virtual TToken<TKind> ReadToken() = 0;

  TTextReader& Reader() { return FState.Reader; }

  /// The token that covers everything read since the one before.
  TToken<TKind> CreateToken(TKind kind, StringView displayString = {}, TLineEnd lineEnd = TLineEnd::No) {
    const TTextPosition start{FState.TokenStart, FState.TokenLine, FState.TokenStart - FState.TokenLineStart + 1};
    if (lineEnd == TLineEnd::Yes) IncLine();
    TTextPosition end = TextPosition();
    if (lineEnd == TLineEnd::Yes) end.Character = 1;

    FState.TokenStart = end.Offset;
    FState.TokenLine = FState.CurrentLine;
    FState.TokenLineStart = FState.CurrentLineStart;
    const StringView value = FState.Reader.SubString(start.Offset, end.Offset - start.Offset);
    return {FState.TokenIndex++, kind, value, displayString, {start, end}};
  }

  /// Goes on at `offset`, as if the tokens before it had been read. No line may end in between.
  void SkipTo(int offset) {
    FState.Reader.SetOffset(offset);
    FState.TokenStart = offset;
  }
  /// The same where one line ends in between, and the next one begins at `lineStart`.
  void SkipToNextLine(int lineStart, int offset) {
    FState.Reader.SetOffset(lineStart);
    IncLine();
    FState.TokenLine = FState.CurrentLine;
    FState.TokenLineStart = FState.CurrentLineStart;
    SkipTo(offset);
  }
  /// Leaves the first character out of the token being read.
  void IncTokenStart() { ++FState.TokenStart; }
  /// Notes a line break that was just read inside a token.
  void IncLine() {
    ++FState.CurrentLine;
    FState.CurrentLineStart = Offset();
  }

 private:
  struct TLexerState {
    TTextReader Reader;
    int TokenIndex{1};
    int TokenStart{1};
    int TokenLine{1};
    int TokenLineStart{1};
    int CurrentLine{1};
    int CurrentLineStart{1};
  };

  bool HasLookAhead() const { return FLookAhead.Index == FState.TokenIndex && FLookAheadFrom == Offset(); }

  TLexerState FState;
  TToken<TKind> FLookAhead;
  int FLookAheadFrom{0};
  TLexerState FStateAfterLookAhead{FState};
};

}  // namespace Norvik::Core
