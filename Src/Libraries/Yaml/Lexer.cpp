/*
 * Cuts the text into tokens on demand. NextToken serves tokens that PeekToken has queued, or else
 * calls Scan, which measures the indentation once per line, skips blanks and lets ScanContent pick
 * a reader by the current character. What a character means depends on state carried from token to
 * token: the stack of indentations, the flow depth, the offset of the last key or dash, and
 * whether a colon has come on this line. Scanning changes that state, so peeked tokens are kept
 * and not scanned again.
 */
#include "Libraries/Yaml/Lexer.h"

#include <algorithm>

#include "Libraries/Yaml/Characters.h"
#include "Libraries/Yaml/ParseException.h"

namespace Norvik::Yaml {
namespace {

using enum TYAMLTokenKind;

// The stack starts with level 0, which counts too, so 99 deeper levels fit.
constexpr size_t MaxIndentLevels = 100;

}  // namespace

TYAMLToken TYAMLLexer::NextToken() {
  if (FPeekedTokens.empty()) return Scan();
  TYAMLToken token = std::move(FPeekedTokens.front());
  FPeekedTokens.pop_front();
  return token;
}

// The queue is a deque because its push_back leaves references to earlier elements valid, which a
// vector's need not.
const TYAMLToken& TYAMLLexer::PeekToken(size_t ahead) {
  while (FPeekedTokens.size() <= ahead) FPeekedTokens.push_back(Scan());
  return FPeekedTokens[ahead];
}

TYAMLToken TYAMLLexer::Scan() {
  TYAMLToken token{.Line = FReader.GetLine(), .Column = FReader.GetColumn()};
  token.IndentLevel = FSequenceItemIndent.value_or(FIndentStack.back());
  // The first scan of a line may return just an Indent token. The flag is set by then, so the next
  // scan goes on with the content of the same line.
  if (!std::exchange(FIndentationMeasured, true) && MeasureIndentation(token)) return token;

  // A plain scalar of nothing but control characters is no token.
  do {
    token.FollowsTab = SkipWhitespace();
    token.Line = FReader.GetLine();
    token.Column = FReader.GetColumn();
    // Positions count from 1 and FLineStart is that of the line's first character, so the first
    // character has offset 0.
    token.Offset = FReader.GetPosition() - FLineStart;
    const bool isProperty = FPreviousKind == Anchor || FPreviousKind == Tag;
    // In "&a key: 1" the key has offset 3 but entry offset 0. Through several properties in a row
    // the first one's offset is handed on; a line break between them ends that, as NewLine is then
    // the previous kind.
    token.EntryOffset = isProperty ? FPreviousEntryOffset : token.Offset;
    // Set before ScanContent, which clears the flag again through StartLine when the token is a
    // line break.
    token.StartsLine = !std::exchange(FLineHasToken, true);
    token.EntryStartsLine = isProperty ? FPreviousEntryStartsLine : token.StartsLine;
    token.TokenKind = FReader.IsEOF() ? EndOfFile : ScanContent(token);
  } while (token.TokenKind == Value && token.Value.empty());

  FPreviousKind = token.TokenKind;
  FPreviousEntryOffset = token.EntryOffset;
  FPreviousEntryStartsLine = token.EntryStartsLine;
  return token;
}

bool TYAMLLexer::MeasureIndentation(TYAMLToken& token) {
  int level = 0;
  for (; IsWhitespace(FReader.GetCurrent()); FReader.Read()) {
    const bool isTab = FReader.GetCurrent() == u'\t';
    if (isTab && !FJSONMode) Fail(u"Tabs are not allowed for indentation in YAML");
    level += isTab ? 2 : 1;
  }
  token.IndentLevel = level;
  // As in `f: [a,` with `b]` below it: a flow collection in a block goes on to the right of its key or dash.
  if (!FJSONMode && FFlowDepth > 0 && level <= FFlowOwnerOffset && !AtLineEnd() && FReader.GetCurrent() != u'#')
    Fail(u"The lines of a flow collection must be indented");
  // Only a deeper line gets a token. For a shallower one the stack is popped in silence: with 0,
  // 2, 4 on it, a line at 2 drops the 4, and the parser can tell by IndentLevel.
  if (level > FIndentStack.back()) {
    if (FIndentStack.size() == MaxIndentLevels) Fail(u"Maximum nesting depth exceeded");
    FIndentStack.push_back(level);
    token.TokenKind = Indent;
    return true;
  }
  while (level < FIndentStack.back()) FIndentStack.pop_back();
  return false;
}

TYAMLTokenKind TYAMLLexer::ScanContent(TYAMLToken& token) {
  // Indicators go first; a "-" or "?" that turns out to be text, as in "-5", comes back empty and
  // falls through to the plain scalar.
  if (const std::optional<TYAMLTokenKind> indicator = ScanIndicator(token)) return *indicator;
  switch (FReader.GetCurrent()) {
    case u'\r':
    case u'\n':
      SkipLineBreak();
      StartLine();
      return NewLine;
    case u'\'':
      if (FJSONMode) Fail(u"Single-quoted strings are not valid in JSON");
      [[fallthrough]];
    case u'"': token.Value = ReadQuotedString(); return QuotedString;
    case u'#':
      FReader.Read();
      SkipWhitespace();
      token.Value = ReadRestOfLine();
      return Comment;
    // The value keeps its "%", while a comment loses its "#".
    case u'%': token.Value = ReadRestOfLine(); return Directive;
    case u'!': ReadTag(token); return Tag;
    case u'&': token.Value = ReadName(u"Invalid anchor name"); return Anchor;
    case u'*': token.Value = ReadName(u"Invalid alias name"); return Alias;
    case u'|': token.Value = ReadBlockScalar(Literal); return Literal;
    case u'>': token.Value = ReadBlockScalar(Folded); return Folded;
    default: token.Value = ReadPlainValue(); return Value;
  }
}

std::optional<TYAMLTokenKind> TYAMLLexer::ScanIndicator(TYAMLToken& token) {
  const char16_t c = FReader.GetCurrent();
  // Must come before the switch, where the first "-" of "---" has no blank after it and would be
  // taken for text.
  if (token.Offset == 0 && (AtMarker(u'-') || AtMarker(u'.'))) {
    FReader.Skip(3);
    // Back at a document's root, where a block scalar may start at offset 0.
    FOwnerOffset = -1;
    if (c == u'-') return DocStart;
    SkipWhitespace();
    if (!AtLineEnd() && FReader.GetCurrent() != u'#') Fail(u"Unexpected content after document end marker");
    return DocEnd;
  }

  TYAMLTokenKind kind;
  switch (c) {
    case u'-':
    case u'?':
      // An indicator needs a blank or a break behind it, or the end of the input.
      if (!IsWhitespace(FReader.Peek()) && !IsLineBreak(FReader.Peek()) && FReader.Rest().size() > 1)
        return std::nullopt;
      kind = c == u'-' ? SequenceItem : SetItem;
      FOwnerOffset = token.Offset;
      // Later tokens on the line take the dash's offset as their IndentLevel: after "  - " it is
      // 2.
      if (kind == SequenceItem) FSequenceItemIndent = token.IndentLevel = token.Offset;
      break;
    case u':':
      kind = Colon;
      FInValueContext = true;
      // The previous token is the key. Its entry offset counts, so an anchor before the key does
      // not shift the limit for the lines below.
      FOwnerOffset = FPreviousEntryOffset;
      break;
    case u',': kind = Comma; break;
    case u'[': kind = LBracket; break;
    case u'{': kind = LBrace; break;
    case u']': kind = RBracket; break;
    case u'}': kind = RBrace; break;
    default: return std::nullopt;
  }
  // After a comma a new key may follow: in "{a: 1, b: 2}" the scalar b must end at its colon
  // again.
  if (IsOneOf(c, u",[]{")) FInValueContext = false;
  // Kept for the outermost collection alone, since keys inside it go on changing FOwnerOffset.
  if ((kind == LBracket || kind == LBrace) && FFlowDepth++ == 0) FFlowOwnerOffset = FOwnerOffset;
  // A closing bracket without an opening one still gives a token, but the depth never falls below
  // 0.
  if ((kind == RBracket || kind == RBrace) && FFlowDepth > 0) --FFlowDepth;
  FReader.Read();
  return kind;
}

/// The name ends before a blank, a line break or a flow indicator; any other character would make it one that is not
/// read.
String TYAMLLexer::ReadName(StringView error) {
  FReader.Read();
  String name = ReadWhile(IsIdentifierChar);
  const char16_t next = FReader.GetCurrent();
  if (name.empty() || !(AtLineEnd() || IsWhitespace(next) || IsOneOf(next, u",[]{}"))) Fail(error);
  return name;
}

// Four forms: "!<x>" gives the value "!<x>", "!x" gives "x", "!h!x" gives the prefix "h" and the
// value "x", and "!!x" gives an empty prefix and the value "!!x".
void TYAMLLexer::ReadTag(TYAMLToken& token) {
  FReader.Read();
  if (FReader.GetCurrent() == u'<') {
    token.Value = u"!" + ReadWhile([](char16_t c) { return c != u'>' && !IsLineBreak(c); });
    if (FReader.GetCurrent() == u'>') token.Value += FReader.Read();
    return;
  }
  token.Value = ReadWhile(IsIdentifierChar);
  if (FReader.GetCurrent() == u'!') {
    FReader.Read();
    token.Prefix = token.Value;
    token.Value = (token.Prefix.empty() ? u"!!" : u"") + ReadWhile(IsIdentifierChar);
  }
  if (token.Value.empty()) Fail(u"Invalid tag name");
}

String TYAMLLexer::ReadRestOfLine() { return ReadWhile(std::not_fn(IsLineBreak)); }

bool TYAMLLexer::SkipWhitespace() {
  bool hasTab = false;
  while (IsWhitespace(FReader.GetCurrent())) hasTab |= FReader.Read() == u'\t';
  return hasTab;
}

void TYAMLLexer::SkipLineBreak() {
  if (FReader.Read() == u'\r' && FReader.GetCurrent() == u'\n') FReader.Read();
}

void TYAMLLexer::StartLine() {
  // Needs the reader to be past the line break already. The flow depth and the owner's offset are
  // left alone, as they outlast a line.
  FLineStart = FReader.GetPosition();
  FIndentationMeasured = FLineHasToken = FInValueContext = false;
  FSequenceItemIndent.reset();
}

bool TYAMLLexer::AtLineEnd() const { return FReader.IsEOF() || IsLineBreak(FReader.GetCurrent()); }

// Looks at the characters alone, not at the column, so callers must ask at the start of a line.
// "---x" is no marker.
bool TYAMLLexer::AtMarker(char16_t c) const {
  const StringView rest = FReader.Rest();
  return rest.size() >= 3 && rest[0] == c && rest[1] == c && rest[2] == c &&
         (rest.size() == 3 || IsWhitespace(rest[3]) || IsLineBreak(rest[3]));
}

void TYAMLLexer::Fail(StringView message) const {
  throw EYAMLParseException(message, FReader.GetLine(), FReader.GetColumn());
}

}  // namespace Norvik::Yaml
