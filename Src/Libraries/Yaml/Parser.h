#pragma once

#include <unordered_map>

#include "Libraries/Yaml/Document.h"
#include "Libraries/Yaml/Lexer.h"

namespace Norvik::Yaml {

/// How many entries the merge keys of one input may copy in all. Each merge copies the whole mapping that it names, so
/// many merges of one long mapping would otherwise fill the memory from a short text.
inline constexpr size_t MaxMergedEntries = 100'000;

/// Builds documents from a lexer's tokens. It serves one input; errors are `EYAMLParseException`s.
class TYAMLParser {
 public:
  TYAMLParser(TYAMLLexer& lexer, const TYAMLParserOptions& options);

  /// The first document; what follows its end is not read.
  Ref<TYAMLDocument> Parse();
  /// Never empty.
  std::vector<Ref<TYAMLDocument>> ParseAll();

 private:
  /// The key or dash that a value belongs to.
  struct TOwner {
    int Offset;
    bool IsKey{false};
  };
  /// Where a value goes. Only the values of block collections have an owner.
  struct TPlace {
    TYAMLValue* Parent{nullptr};
    std::optional<TOwner> Owner;
    /// The properties that the value has been given so far: a node takes one tag and one anchor.
    TYAMLTag Tag;
    bool IsAnchored{false};
  };
  struct TAnchor {
    Ref<TYAMLValue> Value;
    int Height;  // the levels below the value
  };
  struct TFlowBrackets;

  template <class Work>
  auto Guarded(const Work& work);
  std::vector<Ref<TYAMLDocument>> ParseEveryDocument();
  void ResetDocumentState();
  void ParseDirectives();
  void ParseYAMLDirective(StringView parameters);
  void ParseTAGDirective(StringView parameters);
  Ref<TYAMLDocument> ParseDocument();
  void ExpectDocumentEnd();

  Ref<TYAMLValue> ParseValue(const TPlace& place);
  bool IsValueMissing(const TPlace& place) const;
  void CheckBlockStart(const TPlace& place);
  bool ContinuesMapping(int level);
  Ref<TYAMLValue> ParseScalar(const TPlace& place);
  TYAMLScalar ReadPlainScalar(const TPlace& place);
  Ref<TYAMLValue> ParseMapping(const TPlace& place);
  Ref<TYAMLValue> ParseItems(Ref<TYAMLSequence> items);
  Ref<TYAMLValue> ParseFlowSequence(const TPlace& place);
  Ref<TYAMLValue> ParseFlowMapping(const TPlace& place);
  void FinishFlow(TYAMLValue& collection, const TFlowBrackets& brackets);
  Ref<TYAMLValue> ParseAnchoredValue(const TPlace& place);
  bool AtKeyOnThisLine();
  /// The anchor and tags before a key. The anchor waits in `FKeyAnchor` until `AnchorKey` gives it the key's text.
  void TakeKeyProperties();
  void AnchorKey(const String& key);
  Ref<TYAMLValue> ParseAlias();
  Ref<TYAMLValue> ParseTaggedValue(TPlace place);
  Ref<TYAMLValue> ConvertToSet(TYAMLValue& value, const TPlace& place);
  String ResolveTag(StringView text) const;
  void ReachDepth(int depth);

  void NextToken();
  String TakeText();
  String TakeKey();
  bool At(TYAMLTokenKind kind) const { return FToken.TokenKind == kind; }
  bool AtText() const { return At(TYAMLTokenKind::Value) || At(TYAMLTokenKind::QuotedString); }
  bool AtKey() { return AtText() && FLexer.PeekToken().TokenKind == TYAMLTokenKind::Colon; }
  bool AtDocumentEnd() const;
  bool MatchToken(TYAMLTokenKind kind);
  void ExpectToken(TYAMLTokenKind kind);
  void SkipNewlines();
  void AssignPendingComments(TYAMLCollection& collection);
  void CheckForSameLineComment(TYAMLValue& value);
  [[noreturn]] void Fail(StringView message) const;
  [[noreturn]] void FailUnexpectedToken() const;

  TYAMLLexer& FLexer;
  TYAMLParserOptions FOptions;
  TYAMLToken FToken;
  std::unordered_map<String, TAnchor> FAnchors;
  std::optional<String> FKeyAnchor;
  std::vector<String> FPendingComments;
  /// Until a collection has taken comments, a root takes none.
  bool FIsDocumentLevel{true};
  std::optional<TYAMLVersionDirective> FVersion;
  std::vector<TYAMLTagDirective> FTagDirectives;
  int FDepth{0};
  int FDeepest{0};
  size_t FMergedEntries{0};
};

}  // namespace Norvik::Yaml
