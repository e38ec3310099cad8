// The lexer's readers of plain, quoted and block scalars.

#include <algorithm>

#include "Libraries/Yaml/Characters.h"
#include "Libraries/Yaml/Lexer.h"
#include "Libraries/Yaml/Scalars.h"

namespace Norvik::Yaml {
namespace {

bool IsBlankOrBreak(char16_t c) { return IsWhitespace(c) || IsLineBreak(c); }

/// Whether a colon ends the text or stands before a blank.
bool IsMappingEntry(StringView text) {
  // True for "a:" and "a: 1", false for "b:c".
  for (size_t colon = text.find(u':'); colon != StringView::npos; colon = text.find(u':', colon + 1)) {
    if (colon + 1 == text.size() || IsWhitespace(text[colon + 1])) return true;
  }
  return false;
}

/// Where the date or time that goes on at `position` ends.
size_t EndOfTimestampWord(StringView text, size_t position) {
  for (; position < text.size(); ++position) {
    const char16_t c = text[position];
    // In "2024-01-02: x" the colon ends the word, while the one in "10:30" belongs to it.
    const bool endsKey = c == u':' && (position + 1 == text.size() || IsBlankOrBreak(text[position + 1]));
    if (endsKey || c == 0 || IsBlankOrBreak(c) || IsOneOf(c, u"#,[]{}")) break;
  }
  return position;
}

/// The length of the timestamp at the start of a text, with a time after one blank; 0 when none starts there.
size_t TimestampLength(StringView text) {
  // Four digits and a dash are the whole test; what follows the dash is not checked here.
  if (text.size() < 5 || text[4] != u'-' || !std::ranges::all_of(text.substr(0, 4), IsDigit)) return 0;
  const size_t end = EndOfTimestampWord(text, 0);
  if (end + 1 >= text.size() || text[end] != u' ' || !IsDigit(text[end + 1])) return end;
  const StringView ahead = text.substr(end + 1, 10);
  // A time needs a colon before the next blank. In "2024-01-02 10:30:00" the date ends at 10 and
  // the colon is found, so the length is 19. In "2024-01-02 10 x" none is found, and the length
  // stays 10.
  return ahead.find(u':') < ahead.find_first_of(u" \t\r\n") ? EndOfTimestampWord(text, end + 1) : end;
}

}  // namespace

bool TYAMLLexer::EndsPlainScalar(char16_t c) const {
  // The first colon of a line ends a key. After it colons are text, so "a: b:c" has the value
  // "b:c".
  if (c == u':') return !FInValueContext;
  return IsLineBreak(c) || c == u'#' || ((FJSONMode || FFlowDepth > 0) && IsOneOf(c, u",[]{}"));
}

String TYAMLLexer::ReadPlainValue() {
  // Tried before the other readers, and leaves the reader where it was when it finds nothing.
  if (std::optional<String> timestamp = TryReadTimestamp()) return std::move(*timestamp);
  // As in `[-]`: an indicator alone is no plain scalar.
  if (!FJSONMode && FFlowDepth > 0 && IsOneOf(FReader.GetCurrent(), u"-?:") &&
      (IsOneOf(FReader.Peek(), u",[]{}") || IsBlankOrBreak(FReader.Peek()) || FReader.Peek() == 0)) {
    Fail(u"Invalid plain scalar in flow collection");
  }
  if (!FJSONMode) {
    String text = ReadUnquotedString({});
    // As in `key: a: 1`, where a mapping would start on its key's line.
    if (FInValueContext && FFlowDepth == 0 && IsMappingEntry(text))
      Fail(u"A block collection cannot start on the line of its key or of \"---\"");
    return WithoutDigitSeparators(std::move(text));
  }

  const char16_t c = FReader.GetCurrent();
  if (c == u'.' && IsDigit(FReader.Peek())) Fail(u"Decimal numbers must have a leading digit before the dot in JSON");
  // Words such as true and null take the second way, like other bare text.
  return IsDigit(c) || c == u'+' || c == u'-' ? ReadJSONNumber() : ReadUnquotedString({});
}

String TYAMLLexer::ReadUnquotedString(String start) {
  // The start holds characters that ReadJSONNumber has already taken from the reader, so nothing
  // is read twice. Blanks before a comment or a line break are trimmed off.
  return Trim(start += ReadWhile([this](char16_t c) { return !EndsPlainScalar(c); }));
}

/// The colons of a time would end any other plain scalar, so a timestamp is taken whole when the scalar ends with it.
std::optional<String> TYAMLLexer::TryReadTimestamp() {
  const StringView rest = FReader.Rest();
  const size_t length = TimestampLength(rest);
  if (length == 0) return std::nullopt;
  const size_t next = rest.find_first_not_of(u" \t", length);
  // In "2024-01-02 # note" a comment follows, so the date stands alone. In "2024-01-02 x" more
  // text follows, and the whole is left to be read as an ordinary scalar.
  if (next != StringView::npos && !EndsPlainScalar(rest[next])) return std::nullopt;
  FReader.Skip(static_cast<int>(length));
  return Trim(rest.substr(0, length));
}

String TYAMLLexer::ReadJSONNumber() {
  String text;
  // Takes one character if it is among those given, and tells whether it did.
  const auto take = [&](StringView characters) {
    const bool found = IsOneOf(FReader.GetCurrent(), characters);
    if (found) text += FReader.Read();
    return found;
  };

  take(u"+-");
  if (take(u"0")) {
    // A number with a base prefix, such as 0x1F, is kept as it is written, without a check of its
    // digits.
    if (take(u"bBoOxX")) return ReadUnquotedString(text);
    if (IsDigit(FReader.GetCurrent())) Fail(u"Numbers with leading zeros are not valid in JSON");
  }
  text += ReadWhile([](char16_t c) { return IsDigit(c) || c == u'_'; });
  // Digit separators are dropped, so 1_000 becomes 1000.
  std::erase(text, u'_');
  if (take(u".")) {
    text += ReadWhile(IsDigit);
    // A second dot means that this is no number: 1.2.3 goes on as text from "1.2.".
    if (take(u".")) return ReadUnquotedString(text);
  }
  if (take(u"eE")) {
    take(u"+-");
    if (!IsDigit(FReader.GetCurrent())) {
      Fail(u"Invalid number format in JSON: exponent must have at least one digit after e/E");
    }
    text += ReadWhile(IsDigit);
  }
  // Stops at the first character that does not fit, which is left for the next token.
  return text;
}

String TYAMLLexer::ReadQuotedString() {
  const char16_t quote = FReader.Read();
  String text;
  while (true) {
    if (FReader.IsEOF()) Fail(u"Unterminated quoted string");
    const char16_t c = FReader.GetCurrent();
    if (c == quote) {
      FReader.Read();
      // In single quotes a doubled quote stands for one. The first has just been stepped over, and
      // the second is added at the end of the loop, so 'it''s' gives it's.
      if (quote == u'"' || FReader.GetCurrent() != quote) return text;
    } else if (c == u'\\' && IsLineBreak(FReader.Peek())) {
      if (FJSONMode) Fail(u"Line continuation (backslash followed by newline) is not valid in JSON");
      FReader.Read();
      SkipLineBreak();
      // Has to come before the blanks are skipped, since it counts them. Break and blanks add
      // nothing to the text: "a", a backslash, a break and "  b" give "ab".
      CheckContinuationLine();
      SkipWhitespace();
      continue;
    } else if (c == u'\\' && quote == u'"') {
      ReadEscape(text);
      continue;
    } else if (IsLineBreak(c)) {
      if (FJSONMode) Fail(u"Literal line breaks are not allowed in JSON strings. Use \\n for newlines.");
      text += FReader.Read();
      // CR and LF are taken together, so that the check below stands at the start of the next
      // line.
      if (c == u'\r' && FReader.GetCurrent() == u'\n') text += FReader.Read();
      CheckContinuationLine();
      continue;
    }
    text += FReader.Read();
  }
}

/// The line must not be a document marker, and in a block it must be indented beyond the key or dash of the scalar.
void TYAMLLexer::CheckContinuationLine() const {
  if (AtMarker(u'-') || AtMarker(u'.')) Fail(u"A document marker cannot stand inside a quoted scalar");
  const StringView rest = FReader.Rest();
  const size_t blanks = std::min(rest.find_first_not_of(u' '), rest.size());
  const bool isEmpty = blanks == rest.size() || IsLineBreak(rest[blanks]);
  // With the key at offset 0 a further line needs at least one space; at the root the owner is -1,
  // and none is needed. Empty lines pass, and inside a flow collection this indentation is not
  // checked.
  if (FFlowDepth == 0 && !isEmpty && static_cast<int>(blanks) <= FOwnerOffset)
    Fail(u"The continuation lines of a quoted scalar must be indented");
}

void TYAMLLexer::ReadEscape(String& text) {
  FReader.Read();
  if (FReader.IsEOF()) Fail(u"Unterminated quoted string");
  const char16_t letter = FReader.GetCurrent();
  // Searched by letter here, while the JSON writer searches the same table by character.
  const TEscape* escape = std::ranges::find(Escapes, letter, &TEscape::Letter);
  const bool isNamed = escape != std::end(Escapes);
  if (!isNamed && !IsOneOf(letter, u" \t/uUx")) Fail(String(u"Invalid escape sequence: \\") + letter);
  if (FJSONMode && !IsOneOf(letter, JsonEscapeLetters)) {
    Fail(String(u"Invalid escape sequence in JSON: \\") + letter + u" is not supported");
  }
  FReader.Read();

  // Letters outside the table stand for themselves, as in "\/", unless one of the three hex forms
  // below replaces the code.
  uint32_t code = isNamed ? escape->Character : letter;
  if (letter == u'x') code = ReadHexDigits(2, u"Invalid hex escape sequence: \\x requires 2 hex digits");
  if (letter == u'u') code = ReadHexDigits(4, u"Invalid Unicode escape sequence: \\u requires 4 hex digits");
  if (letter == u'U') code = ReadHexDigits(8, u"Invalid Unicode escape sequence: \\U requires 8 hex digits");
  if (code > 0x10FFFF) {
    // Beyond the last Unicode code point there is nothing to encode, so a question mark takes its
    // place.
    text += u'?';
  } else if (code > 0xFFFF) {
    // 0xD7C0 is 0xD800 less 0x40, which takes off the 0x10000 that surrogates leave out. For
    // 0x1F600 the halves are 0xD7C0 + 0x7D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
    text += {static_cast<char16_t>(0xD7C0 + (code >> 10)), static_cast<char16_t>(0xDC00 | (code & 0x3FF))};
  } else {
    text += static_cast<char16_t>(code);
  }
}

uint32_t TYAMLLexer::ReadHexDigits(int count, StringView error) {
  uint32_t value = 0;
  for (; count > 0; --count, FReader.Read()) {
    const std::optional<int> digit = DigitValue(FReader.GetCurrent(), 16);
    if (!digit) Fail(error);
    // At most 8 digits of 4 bits are asked for, so 32 bits hold them.
    value = value * 16 + *digit;
  }
  return value;
}

String TYAMLLexer::ReadBlockScalar(TYAMLTokenKind style) {
  const TBlockHeader header = ReadBlockHeader();
  while (IsLineBreak(FReader.GetCurrent())) FReader.Read();
  std::vector<String> lines = ReadBlockLines(style, header.Indentation);
  // Input that ends inside the last line of text has no line break there to keep; a last line of only spaces is
  // still a line, and keeps its break.
  const bool isCut = FReader.IsEOF() && !IsLineBreak(FReader.GetPrevious()) && !lines.empty() &&
                     lines.back().find_first_not_of(u' ') != String::npos;
  // The breaks of the scalar's lines are already read, so the next token starts a fresh line with
  // no NewLine token before it.
  StartLine();

  if (header.Chomping != TChomping::Keep) {
    const size_t kept = header.Chomping == TChomping::Clip ? 1 : 0;
    while (lines.size() > kept && lines.back().empty()) lines.pop_back();
  }
  // The empty last line makes the joined text end with a break. For a literal "a" with two empty
  // lines below, Strip gives "a", Clip adds one break and Keep adds three.
  if (header.Chomping != TChomping::Strip && !lines.empty() && !isCut) lines.emplace_back();
  return Join(lines, LineBreak);
}

TYAMLLexer::TBlockHeader TYAMLLexer::ReadBlockHeader() {
  TBlockHeader header;
  // The first Read steps over the "|" or ">". Sign and digit may come in either order, as in "|2-"
  // and "|-2".
  for (FReader.Read(); !AtLineEnd() && FReader.GetCurrent() != u'#'; FReader.Read()) {
    const char16_t c = FReader.GetCurrent();
    if (c == u'-' || c == u'+') {
      header.Chomping = c == u'-' ? TChomping::Strip : TChomping::Keep;
    } else if (IsDigit(c)) {
      // One digit from 1 to 9 is allowed, so "|10" fails at its 0.
      if (c == u'0' || header.Indentation > 0) Fail(u"Invalid indentation indicator in block scalar header");
      header.Indentation = c - u'0';
    } else if (!IsWhitespace(c)) {
      Fail(u"Unexpected text after block scalar header");
    }
  }
  ReadRestOfLine();
  return header;
}

std::vector<String> TYAMLLexer::ReadBlockLines(TYAMLTokenKind style, int explicitIndentation) {
  const bool folds = style == TYAMLTokenKind::Folded;
  std::vector<String> lines;
  std::optional<int> indentation;
  bool paragraphIsOpen = false;

  // Each round begins at the start of a line, which is what AtMarker relies on.
  for (; !FReader.IsEOF() && !AtMarker(u'-') && !AtMarker(u'.'); SkipLineBreak()) {
    // A line that turns out to lie outside the scalar is given back with its spaces, so that
    // MeasureIndentation can count them.
    FReader.SavePosition();
    const int blanks = static_cast<int>(ReadWhile([](char16_t c) { return c == u' '; }).size());
    if (AtLineEnd()) {
      // Spaces beyond the indentation are content: at an indentation of 2, a blank line of 5
      // spaces keeps 3. A folded scalar gets no line here, but its paragraph ends, so a break
      // parts the texts around the blank line.
      if (!folds) lines.emplace_back(indentation ? std::max(blanks - *indentation, 0) : 0, u' ');
      paragraphIsOpen = false;
      continue;
    }
    if (blanks <= FOwnerOffset || blanks < indentation.value_or(folds ? explicitIndentation : 0)) {
      FReader.RestorePosition();
      break;
    }
    // Settled by the first line with text and fixed from then on.
    if (!indentation) indentation = explicitIndentation > 0 ? explicitIndentation : blanks;

    const String text = ReadRestOfLine();
    // A line that goes on with a tab is kept as it stands, as one with more spaces is.
    const bool isProse = folds && blanks == *indentation && !IsWhitespace(text.front());
    if (isProse && paragraphIsOpen) {
      // Lines "a" and "b" of one paragraph become "a b".
      lines.back() += u" " + Trim(text);
    } else {
      // At an indentation of 2, a line with 4 spaces keeps 2 of them.
      lines.push_back(isProse ? Trim(text) : String(std::max(blanks - *indentation, 0), u' ') + text);
    }
    // A line kept as it stands also closes the paragraph, so the prose after it starts a new line.
    paragraphIsOpen = isProse;
  }
  // When a marker or the end of the input stops the loop, the mark of the last line is still set.
  FReader.ClearSavedPosition();
  return lines;
}

}  // namespace Norvik::Yaml
