#include "Core/Variables/Secrets.h"

#include <algorithm>

#include "Core/Variables/VariableTypes.h"

namespace Norvik::Core {
namespace {

/// Shorter secrets are sought only as whole words.
constexpr size_t ShortestInWords = 4;

constexpr bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }
bool IsWordCharacter(char16_t c) { return IsDigit(c) || c == u'_' || IsLetter(c); }

/// One line of a secret as it is sought: upper-cased, trimmed, and with one space for each run of blanks.
struct TSought {
  String Text;
  /// Up to the first space; found with the library's search, the rest is compared where it was found.
  size_t HeadSize;
  bool IsShort;
};

void AddLine(StringView line, std::vector<TSought>& sought) {
  String text;
  for (const char16_t c : TrimmedView(line)) {
    if (!IsBlank(c)) {
      text += c;
    } else if (text.back() != u' ') {
      text += u' ';
    }
  }
  if (text.empty()) return;
  const size_t head = std::min(text.find(u' '), text.size());
  const bool isShort = text.size() < ShortestInWords;
  sought.push_back({AnsiUpperCase(text), head, isShort});
}

std::vector<TSought> SoughtShapes(const std::vector<String>& secrets) {
  std::vector<TSought> sought;
  for (const String& secret : secrets) {
    for (const String& line : SplitLines(secret)) AddLine(line, sought);
  }
  return sought;
}

/// The end of the match at `start`, whose head already matches, or `npos`.
size_t MatchEnd(StringView upper, size_t start, const TSought& sought) {
  size_t at = start + sought.HeadSize;
  for (size_t i = sought.HeadSize; i < sought.Text.size(); ++i) {
    if (sought.Text[i] == u' ') {
      if (at == upper.size() || !IsBlank(upper[at])) return StringView::npos;
      while (at < upper.size() && IsBlank(upper[at])) ++at;
    } else if (at == upper.size() || upper[at++] != sought.Text[i]) {
      return StringView::npos;
    }
  }
  return at;
}

struct TRange {
  size_t Start;
  size_t End;
};

void FindAll(StringView text, StringView upper, const TSought& sought, std::vector<TRange>& found) {
  const StringView head = StringView(sought.Text).substr(0, sought.HeadSize);
  for (size_t start = upper.find(head); start != StringView::npos; start = upper.find(head, start + 1)) {
    const size_t end = MatchEnd(upper, start, sought);
    if (end == StringView::npos) continue;
    if (sought.IsShort &&
        ((start > 0 && IsWordCharacter(text[start - 1])) || (end < text.size() && IsWordCharacter(text[end])))) {
      continue;
    }
    found.push_back({start, end});
    start = end - 1;
  }
}

}  // namespace

String WithoutSecrets(String text, const std::vector<String>& secrets) {
  if (secrets.empty() || text.empty()) return text;
  // The letters keep their places, since the upper case of each is one character.
  const String upper = AnsiUpperCase(text);
  std::vector<TRange> found;
  for (const TSought& sought : SoughtShapes(secrets)) FindAll(text, upper, sought, found);
  if (found.empty()) return text;

  // Where two overlap, as when one secret holds another, one mask covers both.
  std::ranges::sort(found, {}, &TRange::Start);
  String masked;
  size_t done = 0;
  for (size_t i = 0; i < found.size();) {
    size_t end = found[i].End;
    const size_t start = found[i].Start;
    for (++i; i < found.size() && found[i].Start < end; ++i) end = std::max(end, found[i].End);
    masked.append(text, done, start - done).append(PasswordMask);
    done = end;
  }
  return masked.append(text, done);
}

}  // namespace Norvik::Core
