/*
 * Builds the value tree by recursive descent: ParseValue picks a method by the current token, and
 * the collection, anchor and tag methods call it again for what they contain. The place passed
 * down names the parent and, in block collections, the key or dash that owns the value; block
 * structure is found by comparing token offsets with that owner. A value's method starts at its
 * first token and leaves the one after it current. Known anchors, the anchor waiting for a key,
 * the depth and the merge total are members that the calls share.
 */
#include <algorithm>

#include "Libraries/Yaml/ParseException.h"
#include "Libraries/Yaml/Parser.h"
#include "Libraries/Yaml/Scalars.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Finally.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Yaml {
namespace {

using enum TYAMLTokenKind;

// Bounds the recursion of ParseValue: level 1000 passes and level 1001 fails. An anchor or a tag
// before a value uses a level of its own.
constexpr int MaxDepth = 1000;
constexpr StringView UnmatchedBracket = u"Unexpected closing bracket \"]\" - no matching opening bracket";
constexpr StringView UnmatchedBrace = u"Unexpected closing brace \"}\" - no matching opening brace";

}  // namespace

struct TYAMLParser::TFlowBrackets {
  TYAMLTokenKind Closing;
  StringView Name;
  StringView Unclosed;
  StringView Unmatched;
};

Ref<TYAMLValue> TYAMLParser::ParseValue(const TPlace& place) {
  SkipNewlines();
  // In `a:` followed by `b: 1` in the same column, `a` has no value, and the token of `b` is left
  // for the mapping.
  if (IsValueMissing(place)) {
    // `- !!str` with nothing after it is the empty text.
    if (SameText(place.Tag.Text(), u"!!str")) return New<TYAMLValue>(place.Parent, String(), place.Tag);
    return New<TYAMLValue>(place.Parent);
  }

  // Set up before the count rises, so FDepth is also restored when ReachDepth or a nested call
  // throws.
  const Finally leave([this] { --FDepth; });
  ReachDepth(++FDepth);
  CheckBlockStart(place);
  switch (FToken.TokenKind) {
    case Value:
    // A colon after the text makes it the first key of a mapping, also in `[a: 1]`, whose item
    // becomes a mapping of one entry.
    case QuotedString: return AtKey() ? ParseMapping(place) : ParseScalar(place);
    case Literal:
    case Folded: return ParseScalar(place);
    case SequenceItem: return ParseItems(New<TYAMLSequence>(place.Parent, place.Tag));
    case SetItem:
      if (FLexer.PeekToken().TokenKind == NewLine) Fail(u"complex keys in non flow format are not currently supported");
      return ParseItems(New<TYAMLSet>(place.Parent, place.Tag));
    case LBracket: return ParseFlowSequence(place);
    case LBrace: return ParseFlowMapping(place);
    case Anchor: return ParseAnchoredValue(place);
    case Alias: return ParseAlias();
    case Tag: return ParseTaggedValue(place);
    case RBracket: Fail(UnmatchedBracket);
    case RBrace: Fail(UnmatchedBrace);
    default: FailUnexpectedToken();
  }
}

bool TYAMLParser::IsValueMissing(const TPlace& place) const {
  if (At(EndOfFile)) return true;
  if (AtDocumentEnd()) return place.Owner || !place.Parent;
  // What follows on the line of the key or dash is its value; offsets count only for a token that
  // starts a line. With a key at offset 2, a token at 4 is its value and one at 0 is not.
  if (!place.Owner || !FToken.StartsLine) return false;
  // The dashes of a key's sequence may stand in the key's own column.
  if (FToken.Offset == place.Owner->Offset) return !(place.Owner->IsKey && At(SequenceItem));
  return FToken.Offset < place.Owner->Offset;
}

/// A block collection starts on a line of its own, or after the dash or "?" of a compact entry, and never after a tab.
void TYAMLParser::CheckBlockStart(const TPlace& place) {
  if (FOptions.JSONMode || FToken.EntryStartsLine || !(At(SequenceItem) || At(SetItem) || AtKey())) return;
  if (!place.Owner && place.Parent) return;  // in a flow collection
  if (!place.Owner || place.Owner->IsKey) Fail(u"A block collection cannot start on the line of its key or of \"---\"");
  if (FToken.FollowsTab) Fail(u"Tabs are not allowed for indentation in YAML");
}

void TYAMLParser::ReachDepth(int depth) {
  if (depth > MaxDepth) Fail(u"Maximum nesting depth exceeded");
  FDeepest = std::max(FDeepest, depth);
}

Ref<TYAMLValue> TYAMLParser::ParseScalar(const TPlace& place) {
  Ref<TYAMLValue> value = New<TYAMLValue>(place.Parent, At(Value) ? ReadPlainScalar(place) : TakeText(), place.Tag);
  CheckForSameLineComment(*value);
  return value;
}

TYAMLScalar TYAMLParser::ReadPlainScalar(const TPlace& place) {
  const int line = FToken.Line, column = FToken.Column;
  String text = TakeText();
  if (At(Value) && !place.Parent && (IsAsciiLetter(text.front()) || text.front() == u'_')) {
    Fail(u"Missing colon after key \"" + text + u"\"");
  }
  while (At(Value)) text += u" " + TakeText();

  const TYAMLValueType type = FOptions.JSONMode ? JSONScalarType(text) : YAMLScalarType(text);
  if (type == TYAMLValueType::vtFloat && !SpecialFloat(text) && !TryStrToFloat(text)) {
    // Thrown at the saved position, as the current token already lies behind the number.
    throw EYAMLParseException(u"Number out of range for a double: \"" + text + u"\"", line, column);
  }
  if (type != TYAMLValueType::vtString) return {type, std::move(text)};
  // Any text that gets here in JSON mode fails; this test comes first to give numbers of another
  // base their own message.
  if (FOptions.JSONMode && NumberBase(text) != 10) {
    Fail(u"Invalid number format in JSON: \"" + text +
         u"\". JSON does not support hex, octal, or binary number literals.");
  }
  if (FOptions.JSONMode) {
    Fail(u"Invalid literal value in JSON: \"" + text +
         u"\". JSON only supports true, false, null, numbers, and quoted strings.");
  }
  if (HasInvalidCharacters(text)) Fail(u"Invalid characters in unquoted string: \"" + text + u"\"");
  return text;
}

Ref<TYAMLValue> TYAMLParser::ParseMapping(const TPlace& place) {
  const auto mapping = New<TYAMLMapping>(place.Parent, place.Tag);
  AssignPendingComments(*mapping);
  const int level = FToken.EntryOffset;
  do {
    TakeKeyProperties();
    if (AtKey() && FLexer.PeekToken().Line != FToken.Line) Fail(u"An implicit key cannot run over several lines");
    // Tested before TakeKey moves the text away. A plain `<<` is not stored under that name, so
    // several merge keys are no duplicates.
    if (FOptions.DuplicateKeyBehavior == TYAMLDuplicateKeyBehavior::dkError && mapping->ContainsKey(FToken.Value)) {
      Fail(u"duplicated mapping key : \"" + FToken.Value + u"\"");
    }
    const bool isMerge = At(Value) && FToken.Value == u"<<";
    const TOwner owner{.Offset = FToken.EntryOffset, .IsKey = true};
    const String key = TakeKey();
    AnchorKey(key);
    Ref<TYAMLValue> value = ParseValue({mapping, owner});
    // A merge value that is no mapping is dropped. The entries are counted before they are copied,
    // so the limit stops the copy itself: with 40,000 entries two merges reach 80,000 and the
    // third fails at 120,000.
    if (!isMerge) {
      mapping->SetItem(key, std::move(value));
    } else if (value->IsMapping()) {
      FMergedEntries += value->GetCount();
      if (FMergedEntries > MaxMergedEntries) {
        Fail(Format(u"Merge keys would copy more than %d entries", MaxMergedEntries));
      }
      mapping->MergeMapping(value->AsMapping());
    }
    SkipNewlines();
  } while (ContinuesMapping(level));
  return mapping;
}

// With level 2, an entry at 0 ends the mapping and is left to an outer one, one at 2 continues it
// and one at 4 fails.
bool TYAMLParser::ContinuesMapping(int level) {
  if (!(AtKey() || At(Anchor) || At(Tag)) || FToken.EntryOffset < level) return false;
  if (FToken.EntryOffset > level) Fail(u"Bad indentation of a mapping entry");
  return true;
}

// Serves sequences and sets alike. The first indicator and its offset are fixed: in `- - a`, a
// dash at offset 2 on the next line continues the inner sequence and one at offset 0 ends it.
Ref<TYAMLValue> TYAMLParser::ParseItems(Ref<TYAMLSequence> items) {
  AssignPendingComments(*items);
  const TYAMLTokenKind indicator = FToken.TokenKind;
  const TOwner owner{FToken.Offset};
  for (; FToken.Offset == owner.Offset && MatchToken(indicator); SkipNewlines()) {
    items->AddItem(ParseValue({items, owner}));
  }
  return items;
}

Ref<TYAMLValue> TYAMLParser::ParseFlowSequence(const TPlace& place) {
  const auto sequence = New<TYAMLSequence>(place.Parent, place.Tag);
  AssignPendingComments(*sequence);
  NextToken();
  SkipNewlines();
  const bool isJSON = FOptions.JSONMode;
  if (isJSON && At(Comma)) Fail(u"Missing array element: array cannot start with comma in JSON");

  for (bool hasItem = !At(RBracket); hasItem;) {
    if (isJSON && AtKey()) Fail(u"Invalid syntax: object key-value pairs are not allowed in JSON arrays");
    sequence->AddItem(ParseValue({sequence}));
    SkipNewlines();
    hasItem = MatchToken(Comma);
    SkipNewlines();
    if (hasItem && isJSON && At(Comma)) Fail(u"Missing array element: consecutive commas are not allowed in JSON");
    if (hasItem && isJSON && At(RBracket)) Fail(u"Missing array element: trailing comma is not allowed in JSON");
  }
  // ParseValue accepts the end of the file as a missing value, so an unclosed `[a,` leaves the
  // loop and is caught here.
  if (At(EndOfFile)) Fail(u"Unexpected end of file in flow sequence (missing \"]\")");
  FinishFlow(*sequence, {RBracket, u"bracket", u"Expected \",\" or \"]\" in flow sequence", UnmatchedBracket});
  return sequence;
}

Ref<TYAMLValue> TYAMLParser::ParseFlowMapping(const TPlace& place) {
  const auto mapping = New<TYAMLMapping>(place.Parent, place.Tag);
  AssignPendingComments(*mapping);
  NextToken();
  SkipNewlines();

  for (bool hasEntry = !At(RBrace); hasEntry; hasEntry = MatchToken(Comma)) {
    SkipNewlines();
    if (At(EndOfFile)) Fail(u"Unexpected end of file in flow mapping (expected key)");
    TakeKeyProperties();
    if (!AtText()) Fail(u"Expected key in flow mapping");
    const String key = TakeKey();
    AnchorKey(key);
    // Stores without asking DuplicateKeyBehavior and without merging, so `<<` is an ordinary key
    // here.
    mapping->SetItem(key, ParseValue({mapping}));
    SkipNewlines();
  }
  FinishFlow(*mapping, {RBrace, u"brace", u"Expected \",\" or \"}\" in flow mapping", UnmatchedBrace});
  return mapping;
}

void TYAMLParser::FinishFlow(TYAMLValue& collection, const TFlowBrackets& brackets) {
  if (!MatchToken(brackets.Closing)) Fail(brackets.Unclosed);
  CheckForSameLineComment(collection);
  // Only a root goes on: nothing but a comment, a line break or the end may follow it, while a
  // nested collection leaves the next token to its parent.
  if (collection.GetParent() || At(EndOfFile) || At(NewLine)) return;

  if (At(brackets.Closing)) Fail(brackets.Unmatched);
  if (AtText()) Fail(u"Unexpected text after closing " + brackets.Name);
  if (At(Comma)) Fail(u"Unexpected comma after closing " + brackets.Name);
  Fail(u"Unexpected token after closing " + brackets.Name + u": " + EnumName(FToken.TokenKind));
}

bool TYAMLParser::AtKeyOnThisLine() {
  // In `&a !!str key: v` both properties are the key's, also after those of its mapping on the line before.
  if (FToken.StartsLine) return false;
  // `ahead` is the index of the token after `token`. With `!!str key:` current, the loop moves to
  // `key` and sets `ahead` to 1, where the colon is.
  size_t ahead = 0;
  const TYAMLToken* token = &FToken;
  while (token->TokenKind == Anchor || token->TokenKind == Tag) {
    token = &FLexer.PeekToken(ahead++);
    if (token->StartsLine) return false;
  }
  const bool isText = token->TokenKind == Value || token->TokenKind == QuotedString;
  return isText && FLexer.PeekToken(ahead).TokenKind == Colon;
}

void TYAMLParser::TakeKeyProperties() {
  while (At(Anchor) || At(Tag)) {
    if (At(Anchor)) {
      if (FKeyAnchor) Fail(u"A key can have only one anchor");
      FKeyAnchor = FToken.Value;
    }
    NextToken();
  }
  if (FKeyAnchor && !AtText()) Fail(u"Expected a key after its anchor");
}

// Runs before the entry's value is parsed, so `&a key: *a` finds the anchor. The exchange empties
// FKeyAnchor for the next key.
void TYAMLParser::AnchorKey(const String& key) {
  const std::optional<String> name = std::exchange(FKeyAnchor, std::nullopt);
  if (name && !FAnchors.try_emplace(*name, New<TYAMLValue>(nullptr, key), 0).second)
    Fail(Format(u"Anchor \"%s\" already defined", *name));
}

Ref<TYAMLValue> TYAMLParser::ParseAnchoredValue(const TPlace& place) {
  const int line = FToken.Line, column = FToken.Column;
  const String name = TakeText();
  // In `&a key: v` the anchor names the key.
  if (AtKeyOnThisLine()) {
    if (FKeyAnchor) Fail(u"A key can have only one anchor");
    // ParseMapping, reached through the call below, gives the waiting anchor to its first key. The
    // place is passed on unchanged, for the anchor is not the mapping's.
    FKeyAnchor = name;
    return ParseValue(place);
  }
  if (place.IsAnchored) throw EYAMLParseException(u"A node can have only one anchor", line, column);
  TPlace anchored = place;
  anchored.IsAnchored = true;
  // An alias brings the whole height of its value along, so chains of them must count against the depth too.
  const int deepestBefore = std::exchange(FDeepest, FDepth);
  Ref<TYAMLValue> value = ParseValue(anchored);
  // Registered only once the value is complete, so `&a [*a]` is an undefined alias and no value
  // can contain itself.
  if (!FAnchors.try_emplace(name, value, FDeepest - FDepth).second)
    Fail(Format(u"Anchor \"%s\" already defined", name));
  value->Anchor = name;
  FDeepest = std::max(FDeepest, deepestBefore);
  return value;
}

Ref<TYAMLValue> TYAMLParser::ParseAlias() {
  const TAnchor* anchor = FindValue(FAnchors, FToken.Value);
  if (!anchor) Fail(Format(u"Undefined alias \"%s\"", FToken.Value));
  ReachDepth(FDepth + anchor->Height);
  NextToken();
  return anchor->Value;
}

Ref<TYAMLValue> TYAMLParser::ParseTaggedValue(TPlace place) {
  const int line = FToken.Line, column = FToken.Column;
  const String tag = ResolveTag(TakeText());
  // In `!!str 23: x` the tag is the key's. Keys are texts.
  if (AtKeyOnThisLine()) return ParseValue(place);
  if (!place.Tag.Text().empty()) throw EYAMLParseException(u"A node can have only one tag", line, column);
  place.Tag = tag;
  Ref<TYAMLValue> value = ParseValue(place);
  return SameText(place.Tag.Text(), u"!!set") && !value->IsSet() ? ConvertToSet(*value, place) : value;
}

// A mapping gives its keys and loses its values, a sequence gives the texts of its items: `[a, b]`
// and `{a: 1, b: 2}` both become the set of `a` and `b`.
Ref<TYAMLValue> TYAMLParser::ConvertToSet(TYAMLValue& value, const TPlace& place) {
  if (!value.IsCollection()) Fail(u"Cannot apply !!set tag to scalar value");
  const auto set = New<TYAMLSet>(place.Parent, place.Tag);
  for (int i = 0; i < value.GetCount(); ++i) {
    set->AddValue(value.IsMapping() ? value.AsMapping().GetKey(i) : value.GetNodes(i)->AsString());
  }
  return set;
}

}  // namespace Norvik::Yaml
