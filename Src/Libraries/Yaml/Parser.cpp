// The parser's tokens, documents and directives. Values are in ParserValues.cpp.

#include "Libraries/Yaml/Parser.h"

#include <algorithm>

#include "Libraries/Yaml/Characters.h"
#include "Libraries/Yaml/ParseException.h"
#include "Platform/Rtl/Convert.h"

namespace Norvik::Yaml {
namespace {

using enum TYAMLTokenKind;

constexpr TSet<TYAMLTokenKind> NotInJSON{SequenceItem, SetItem, Anchor,    Alias,    Tag,
                                         Literal,      Folded,  Directive, DocStart, DocEnd};

StringView NameOf(TYAMLTokenKind kind) { return kind == EndOfFile ? u"EOF" : EnumName(kind); }

}  // namespace

// One token is read ahead here, since the parsing methods start from a current FToken. In JSON
// mode this read can already throw.
TYAMLParser::TYAMLParser(TYAMLLexer& lexer, const TYAMLParserOptions& options) : FLexer(lexer), FOptions(options) {
  NextToken();
}

/// What fails in reading, such as a value that its tag cannot convert, is a parse error at the current token.
template <class Work>
auto TYAMLParser::Guarded(const Work& work) {
  try {
    return work();
  } catch (const EYAMLParseException&) {
    // Passed on as it is: the handler below would replace its message and its position by those of
    // the current token.
    throw;
  } catch (const Exception&) {
    Fail(u"Unexpected parsing error");
  }
}

Ref<TYAMLDocument> TYAMLParser::Parse() {
  return Guarded([this] {
    ResetDocumentState();
    ParseDirectives();
    Ref<TYAMLDocument> document = ParseDocument();
    ExpectDocumentEnd();
    return document;
  });
}

std::vector<Ref<TYAMLDocument>> TYAMLParser::ParseAll() {
  return Guarded([this] { return ParseEveryDocument(); });
}

std::vector<Ref<TYAMLDocument>> TYAMLParser::ParseEveryDocument() {
  std::vector<Ref<TYAMLDocument>> documents;
  while (true) {
    ResetDocumentState();
    ParseDirectives();
    if (At(EndOfFile)) break;
    // A `...` closes what came before it and makes no document of its own, whereas a `---` with
    // nothing after it makes one.
    if (MatchToken(DocEnd)) continue;
    documents.push_back(ParseDocument());
    // JSON has no document markers, so there values on lines of their own each become a document.
    if (!FOptions.JSONMode) ExpectDocumentEnd();
  }
  if (documents.empty()) documents.push_back(New<TYAMLDocument>(TYAMLValue::CreateNull()));
  return documents;
}

// Pending comments and the count of merged entries are left alone, so MaxMergedEntries holds for
// the whole input.
void TYAMLParser::ResetDocumentState() {
  FAnchors.clear();
  FKeyAnchor.reset();
  FVersion.reset();
  FTagDirectives = {{.Prefix = u"!", .Handle = u"!"}, {.Prefix = String(CoreSchemaPrefix), .Handle = u"!!"}};
}

void TYAMLParser::ParseDirectives() {
  bool hasDirectives = false;
  // The views below point into FToken.Value, so NextToken may run only after the directive has
  // been handled, in the loop's header.
  for (SkipNewlines(); At(Directive); NextToken(), SkipNewlines()) {
    hasDirectives = true;
    StringView line = StringView(FToken.Value).substr(1);
    // A `#` opens a comment only after a blank: `YAML 1.2 # x` is cut, while a `#` inside a tag
    // prefix stays.
    for (size_t mark = line.find(u'#'); mark != StringView::npos; mark = line.find(u'#', mark + 1)) {
      if (mark > 0 && IsOneOf(line[mark - 1], u" \t")) {
        line = line.substr(0, mark);
        break;
      }
    }
    const StringView name = line.substr(0, line.find_first_of(u" \t"));
    const StringView parameters = TrimmedView(line.substr(name.size()));
    if (SameText(name, u"YAML")) ParseYAMLDirective(parameters);
    if (SameText(name, u"TAG")) ParseTAGDirective(parameters);
  }
  if (hasDirectives && !At(DocStart)) Fail(u"Directives must be followed by a document start marker \"---\"");
}

// `1.2` is split at the point into 1 and 2 and accepted, `2.0` is refused as unsupported and `1.0`
// as incompatible. FVersion also serves to detect a second directive.
void TYAMLParser::ParseYAMLDirective(StringView parameters) {
  if (FVersion) Fail(u"Multiple YAML directives are not allowed in the same document");
  const size_t point = parameters.find(u'.');
  if (point == StringView::npos) Fail(u"Invalid YAML directive format, expected \"major.minor\"");
  const std::optional<int> major = TryStrToInt(parameters.substr(0, point));
  const std::optional<int> minor = TryStrToInt(parameters.substr(point + 1));
  if (!major || !minor) Fail(u"Invalid YAML version numbers");

  FVersion = {*major, *minor};
  if (*major > 1) Fail(Format(u"Unsupported YAML version %s - major version %d not supported", parameters, *major));
  if (*major < 1 || *minor < 1) Fail(Format(u"Incompatible YAML version %s", parameters));
}

void TYAMLParser::ParseTAGDirective(StringView parameters) {
  if (parameters.empty()) Fail(u"TAG directive requires handle and prefix");
  std::vector<String> words = SplitAt(ReplaceAll(parameters, u"\t", u" "), u' ');
  std::erase(words, u"");
  if (words.size() < 2) Fail(u"TAG directive requires both handle and prefix");
  const String& handle = words[0];
  if (!handle.starts_with(u'!')) Fail(u"TAG handle must start with \"!\"");
  if (!handle.ends_with(u'!')) Fail(u"Named TAG handle must end with \"!\"");

  // A handle already in the table has its entry replaced where it stands, which is how a document
  // redefines `!!`.
  const auto known = std::ranges::find(FTagDirectives, handle, &TYAMLTagDirective::Handle);
  (known != FTagDirectives.end() ? *known : FTagDirectives.emplace_back()) = {.Prefix = words[1], .Handle = handle};
}

Ref<TYAMLDocument> TYAMLParser::ParseDocument() {
  MatchToken(DocStart);
  const auto document = New<TYAMLDocument>(ParseValue({}));
  document->Version = FVersion.value_or(TYAMLVersionDirective());
  document->TagDirectives = FTagDirectives;
  return document;
}

void TYAMLParser::ExpectDocumentEnd() {
  SkipNewlines();
  if (!AtDocumentEnd()) FailUnexpectedToken();
}

// The first directive whose handle begins the text decides. In the default table `!` comes first,
// so `!!str` comes out as `!!str`, the spelling that ParseValue compares with.
String TYAMLParser::ResolveTag(StringView text) const {
  for (const TYAMLTagDirective& directive : FTagDirectives) {
    if (text.starts_with(directive.Handle)) return directive.Prefix + text.substr(directive.Handle.size());
  }
  return String(text);
}

void TYAMLParser::NextToken() {
  // Blocks are built from the tokens' offsets, so a growing indentation says nothing of its own.
  do {
    FToken = FLexer.NextToken();
  } while (At(Indent));
  // Tested on each token as it becomes current, so in JSON mode the methods that parse values
  // never meet a dash, an anchor, an alias or a tag.
  if (FOptions.JSONMode && NotInJSON.Contains(FToken.TokenKind)) FailUnexpectedToken();
}

// Moves the text out and reads on, so a caller that needs the token's line, column or offset must
// save it before.
String TYAMLParser::TakeText() {
  String text = std::move(FToken.Value);
  NextToken();
  return text;
}

// Consumes the colon too and leaves the value's first token current. Line breaks before the colon
// are skipped, as a flow mapping may put it on the next line.
String TYAMLParser::TakeKey() {
  if (FOptions.JSONMode && At(Value)) Fail(u"Object keys must be quoted strings in JSON");
  String key = TakeText();
  SkipNewlines();
  ExpectToken(Colon);
  return key;
}

bool TYAMLParser::AtDocumentEnd() const { return At(EndOfFile) || At(DocStart) || At(DocEnd); }

bool TYAMLParser::MatchToken(TYAMLTokenKind kind) {
  if (!At(kind)) return false;
  NextToken();
  return true;
}

void TYAMLParser::ExpectToken(TYAMLTokenKind kind) {
  if (!MatchToken(kind)) Fail(Format(u"Expected %s but got %s", NameOf(kind), NameOf(FToken.TokenKind)));
}

void TYAMLParser::SkipNewlines() {
  while (At(NewLine) || At(Comment)) {
    if (String comment = TakeText(); !comment.empty()) FPendingComments.push_back(std::move(comment));
  }
}

// With `# top` above `a:` and `b: 1` nested under it, the root mapping returns early and the
// comment goes to the mapping under `a`. Callers run this before they parse children, which would
// otherwise take the comments first.
void TYAMLParser::AssignPendingComments(TYAMLCollection& collection) {
  if (FIsDocumentLevel && !collection.GetParent()) return;
  collection.Comments = std::exchange(FPendingComments, {});
  FIsDocumentLevel = false;
}

// A comment that starts its own line is not this value's; it stays for SkipNewlines.
void TYAMLParser::CheckForSameLineComment(TYAMLValue& value) {
  if (At(Comment) && !FToken.StartsLine) value.Comment = TakeText();
}

void TYAMLParser::Fail(StringView message) const { throw EYAMLParseException(message, FToken.Line, FToken.Column); }

void TYAMLParser::FailUnexpectedToken() const {
  Fail(u"Unexpected token in value context : " + NameOf(FToken.TokenKind));
}

}  // namespace Norvik::Yaml
