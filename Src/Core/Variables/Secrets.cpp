#include "Core/Variables/Secrets.h"

#include <algorithm>

#include "Core/Variables/VariableTypes.h"

namespace Norvik::Core {
namespace {

/// Shorter secrets are sought only as whole words.
constexpr size_t ShortestInWords = 4;

constexpr bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }
bool IsWordCharacter(char16_t c) { return IsDigit(c) || c == u'_' || IsLetter(c); }
char16_t Folded(char16_t c) { return c < 0x80 ? (c >= u'a' && c <= u'z' ? c - 0x20 : c) : AnsiUpperChar(c); }

/// One line of a secret as it is sought: upper-cased, trimmed, and with one space for each run of blanks.
struct TSought {
  String Text;
  bool IsShort;
};

void AddLine(StringView line, std::vector<TSought>& sought) {
  String text;
  for (const char16_t c : TrimmedView(line)) {
    if (!IsBlank(c)) {
      text += Folded(c);
    } else if (text.back() != u' ') {
      text += u' ';
    }
  }
  if (text.empty()) return;
  const bool isShort = text.size() < ShortestInWords;
  sought.push_back({std::move(text), isShort});
}

/// Every message of a run is masked with the same few secrets, so their shapes are worked out once for each thread.
const std::vector<TSought>& SoughtShapes(const std::vector<String>& secrets) {
  thread_local std::vector<String> lastSecrets;
  thread_local std::vector<TSought> shapes;
  if (secrets == lastSecrets) return shapes;
  shapes.clear();
  for (const String& secret : secrets) {
    for (const String& line : SplitLines(secret)) AddLine(line, shapes);
  }
  lastSecrets = secrets;
  return shapes;
}

/// The end of the match at `start`, or `npos`.
size_t MatchEnd(StringView text, size_t start, const TSought& sought) {
  size_t at = start;
  for (const char16_t c : sought.Text) {
    if (at == text.size()) return StringView::npos;
    if (c != u' ') {
      if (Folded(text[at++]) != c) return StringView::npos;
    } else {
      if (!IsBlank(text[at])) return StringView::npos;
      while (at < text.size() && IsBlank(text[at])) ++at;
    }
  }
  return at;
}

struct TRange {
  size_t Start;
  size_t End;
};

void FindAll(StringView text, const TSought& sought, std::vector<TRange>& found) {
  const char16_t first = sought.Text.front();
  for (size_t start = 0; start + sought.Text.size() <= text.size(); ++start) {
    if (Folded(text[start]) != first) continue;
    const size_t end = MatchEnd(text, start, sought);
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
  std::vector<TRange> found;
  for (const TSought& sought : SoughtShapes(secrets)) FindAll(text, sought, found);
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
