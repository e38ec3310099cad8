#pragma once

#include <deque>
#include <optional>

#include "Libraries/Yaml/InputReader.h"
#include "Libraries/Yaml/Options.h"
#include "Platform/Rtl/Enum.h"

namespace Norvik::Yaml {

CZ_ENUM(TYAMLTokenKind, EndOfFile, NewLine, Indent, Key, Value, SequenceItem, Colon, Comma, LBracket, RBracket, LBrace,
        RBrace, QuotedString, Literal, Folded, Directive, DocStart, DocEnd, Anchor, Alias, Tag, Comment, SetItem);

struct TYAMLToken {
  TYAMLTokenKind TokenKind{TYAMLTokenKind::EndOfFile};
  /// The name between the marks of a tag's named handle.
  String Prefix;
  String Value;
  int Line{0};
  int Column{0};
  /// The indentation of the line, or of the "-" before the token.
  int IndentLevel{0};
  /// How many characters of its line stand before the token, and before the anchor or tag that leads up to it.
  int Offset{0};
  int EntryOffset{0};
  bool StartsLine{false};
  /// Whether the token, or the anchor or tag that leads up to it, is the first of its line.
  bool EntryStartsLine{false};
  /// Whether a tab stands between the token and what was before it on its line.
  bool FollowsTab{false};
};

/// Cuts YAML or JSON text into tokens. Errors are `EYAMLParseException`s at the reader's position.
class TYAMLLexer {
 public:
  TYAMLLexer(TInputReader& reader, const TYAMLParserOptions& options) : FReader(reader), FJSONMode(options.JSONMode) {}

  TYAMLToken NextToken();
  /// The token after the next `ahead` ones. A reference stays valid until that token is taken.
  const TYAMLToken& PeekToken(size_t ahead = 0);

 private:
  enum class TChomping { Clip, Strip, Keep };
  struct TBlockHeader {
    TChomping Chomping{TChomping::Clip};
    int Indentation{0};  // 0 when the first line decides
  };

  TYAMLToken Scan();
  bool MeasureIndentation(TYAMLToken& token);
  TYAMLTokenKind ScanContent(TYAMLToken& token);
  std::optional<TYAMLTokenKind> ScanIndicator(TYAMLToken& token);

  String ReadName(StringView error);
  void ReadTag(TYAMLToken& token);
  String ReadPlainValue();
  String ReadUnquotedString(String start);
  String ReadJSONNumber();
  std::optional<String> TryReadTimestamp();
  String ReadQuotedString();
  void ReadEscape(String& text);
  uint32_t ReadHexDigits(int count, StringView error);

  String ReadBlockScalar(TYAMLTokenKind style);
  TBlockHeader ReadBlockHeader();
  std::vector<String> ReadBlockLines(TYAMLTokenKind style, int indentation);

  template <class Predicate>
  String ReadWhile(Predicate predicate) {
    String text;
    while (!FReader.IsEOF() && predicate(FReader.GetCurrent())) text += FReader.Read();
    return text;
  }
  String ReadRestOfLine();
  /// Whether there was a tab.
  bool SkipWhitespace();
  /// At the start of a line that goes on with a quoted scalar.
  void CheckContinuationLine() const;
  void SkipLineBreak();
  void StartLine();
  bool AtLineEnd() const;
  bool AtMarker(char16_t c) const;
  bool EndsPlainScalar(char16_t c) const;
  [[noreturn]] void Fail(StringView message) const;

  TInputReader& FReader;
  bool FJSONMode;
  std::deque<TYAMLToken> FPeekedTokens;
  std::vector<int> FIndentStack{0};
  std::optional<int> FSequenceItemIndent;
  /// After a ":" on the same line, where a further ":" is plain text.
  bool FInValueContext{false};
  int FFlowDepth{0};
  /// The owner's offset when the outermost flow collection opened: its lines must be indented beyond it.
  int FFlowOwnerOffset{-1};

  int FLineStart{1};
  bool FIndentationMeasured{false};
  bool FLineHasToken{false};
  TYAMLTokenKind FPreviousKind{TYAMLTokenKind::NewLine};
  int FPreviousEntryOffset{0};
  bool FPreviousEntryStartsLine{false};
  /// The offset of the last key or dash, beyond which a block scalar must be indented. -1 at a document's root.
  int FOwnerOffset{-1};
};

}  // namespace Norvik::Yaml
