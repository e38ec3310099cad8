#include "Core/Project/Formats/TextLexer.h"

#include <algorithm>

namespace Norvik::Core {

using enum TDSLTokenKind;

// As views, so that their length is not counted again for every token.
constexpr StringView WhiteSpaceText = u"White Space";
constexpr StringView LineEndText = u"CRLF";
constexpr StringView BeginKeyword = u"begin";
constexpr StringView EndKeyword = u"end";

namespace {

/// The index behind `keyword`, when the line from `at` holds blanks and the keyword and then ends.
std::optional<size_t> EndOfKeywordLine(StringView text, size_t at, StringView keyword) {
  while (at < text.size() && (text[at] == u' ' || text[at] == u'\t')) ++at;
  // Most lines hold no line's end where the keyword's would be, which settles them at once.
  const size_t end = at + keyword.size();
  if (end >= text.size() || (text[end] != u'\r' && text[end] != u'\n')) return std::nullopt;
  if (!std::equal(keyword.begin(), keyword.end(), text.begin() + static_cast<ptrdiff_t>(at))) return std::nullopt;
  return end;
}

}  // namespace

TToken<TDSLTokenKind> TDSLLexer::ReadToken() {
  const int start = Offset();
  switch (Reader().Read()) {
    case u'\0': return CreateToken(tkEOF);
    case u'+': return CreateToken(tkPlus);
    case u'=': return CreateToken(tkEquals);
    case u'>': return CreateToken(tkGreaterThan);
    case u'"': return FInScript ? ReadWord(start) : ReadQuotedText();
    case u' ':
    case u'\t':
      Reader().ReadWhile([](char16_t c) { return c == u' ' || c == u'\t'; });
      return CreateToken(tkWhiteSpace, WhiteSpaceText);
    case u'\r':
      if (Reader().Peek() == u'\n') Reader().Read();
      [[fallthrough]];
    case u'\n': return CreateToken(tkLineEnd, LineEndText, TLineEnd::Yes);
    default: return ReadWord(start);
  }
}

TToken<TDSLTokenKind> TDSLLexer::ReadWord(int start) {
  // Every character that ends a word is a blank or below (a character 0 too), so one comparison settles most.
  const StringView text = Reader().Content();
  const char16_t* const end = text.data() + text.size();
  const char16_t* c = text.data() + Offset() - 1;
  while (c != end && (*c > u' ' || !EndsWord(*c))) ++c;
  Reader().SetOffset(static_cast<int>(c - text.data()) + 1);
  const TDSLTokenKind kind = GetKeyword(Reader().SubString(start, Offset() - start));
  if (kind == tkBeginScript || kind == tkEndScript) FInScript = kind == tkBeginScript;
  return CreateToken(kind == tkProject && start > 1 ? tkText : kind);
}

std::optional<StringView> TDSLLexer::ReadPlainValue() {
  // Within a script block a quote is an ordinary character.
  if (FInScript) return std::nullopt;
  const StringView text = Reader().Content();
  size_t start = Offset() - 1;  // an index, where offsets count from 1
  if (start + 3 > text.size() || text[start] != u' ' || text[start + 1] != u'=' || text[start + 2] != u' ') {
    return std::nullopt;
  }
  start += 3;

  size_t end = start;
  size_t lineEnd = start;
  if (start < text.size() && text[start] == u'"') {
    end = ++start;
    while (end < text.size() && text[end] != u'"' && text[end] != u'\\' && text[end] != u'\r' && text[end] != u'\n') {
      ++end;
    }
    if (end == text.size() || text[end] != u'"') return std::nullopt;
    lineEnd = end + 1;
  } else {
    // These begin tokens of their own.
    if (start < text.size() && (text[start] == u'+' || text[start] == u'=' || text[start] == u'>')) return std::nullopt;
    while (end < text.size() && (text[end] > u' ' || !EndsWord(text[end]))) ++end;
    if (end == start) return std::nullopt;
    // A keyword would be a token of its own kind, and no value.
    const TDSLTokenKind kind = GetKeyword(text.substr(start, end - start));
    if (kind != TDSLTokenKind::tkText && kind != TDSLTokenKind::tkProject) return std::nullopt;
    lineEnd = end;
  }
  if (lineEnd == text.size() || (text[lineEnd] != u'\r' && text[lineEnd] != u'\n')) return std::nullopt;
  SkipTo(static_cast<int>(lineEnd) + 1);
  return text.substr(start, end - start);
}

bool TDSLLexer::ReadBeginLine() {
  if (FInScript) return false;
  const StringView text = Reader().Content();
  size_t lineStart = Offset() - 1;  // an index, where offsets count from 1
  if (lineStart < text.size() && text[lineStart] == u'\r') ++lineStart;
  if (lineStart >= text.size() || text[lineStart++] != u'\n') return false;
  const std::optional<size_t> end = EndOfKeywordLine(text, lineStart, BeginKeyword);
  if (!end) return false;
  SkipToNextLine(static_cast<int>(lineStart) + 1, static_cast<int>(*end) + 1);
  return true;
}

bool TDSLLexer::ReadEndLine() {
  const StringView text = Reader().Content();
  const size_t start = Offset() - 1;  // an index, where offsets count from 1
  // Most lines begin with the name of a property, whose first letter settles them.
  if (FInScript || start >= text.size() || (text[start] != u'e' && text[start] != u' ' && text[start] != u'\t')) {
    return false;
  }
  const std::optional<size_t> end = EndOfKeywordLine(text, start, EndKeyword);
  if (!end) return false;
  SkipTo(static_cast<int>(*end) + 1);
  return true;
}

TToken<TDSLTokenKind> TDSLLexer::ReadQuotedText() {
  IncTokenStart();
  const int line = TextPosition().Line;
  const StringView text = Reader().Content();
  size_t next = Reader().Offset() - 1;  // an index, where offsets count from 1
  for (bool isEscaped = false; next < text.size() && (isEscaped || text[next] != u'"'); ++next) {
    isEscaped = text[next] == u'\\' && !isEscaped;
    if (text[next] == u'\n') {
      Reader().SetOffset(static_cast<int>(next) + 2);
      IncLine();
    }
  }
  if (next >= text.size() && !FUnclosedQuoteLine) FUnclosedQuoteLine = line;
  if (TextPosition().Line != line) FLastQuoteOverLines = TQuoteLines{line, TextPosition().Line};
  Reader().SetOffset(static_cast<int>(next) + 1);
  const TToken<TDSLTokenKind> token = CreateToken(tkQuotedText);
  if (Reader().Read() == u'"') IncTokenStart();
  return token;
}

}  // namespace Norvik::Core
