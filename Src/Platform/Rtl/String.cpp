#include "Platform/Rtl/String.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace Norvik {
namespace {

constexpr char16_t EscapedByteBase = 0xDC00;
constexpr UChar32 ReplacementCharacter = 0xFFFD;

char16_t AsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? c - 0x20 : c; }
char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? c + 0x20 : c; }
char16_t Upper(char16_t c) { return c < 0x80 ? AsciiUpper(c) : static_cast<char16_t>(u_toupper(c)); }
char16_t Lower(char16_t c) { return c < 0x80 ? AsciiLower(c) : static_cast<char16_t>(u_tolower(c)); }

template <char16_t (*Map)(char16_t)>
String Mapped(StringView text) {
  String result(text);
  for (char16_t& c : result) c = Map(c);
  return result;
}

constexpr uint64_t HighBits = 0x8080808080808080;

/// Where the run of ASCII bytes that starts at `position` ends. Most text is ASCII, and is read eight bytes at a time.
size_t EndOfAscii(TBytesView bytes, size_t position) {
  for (uint64_t word; position + sizeof word <= bytes.size(); position += sizeof word) {
    std::memcpy(&word, bytes.data() + position, sizeof word);
    if (word & HighBits) break;
  }
  while (position < bytes.size() && static_cast<uint8_t>(bytes[position]) < 0x80) ++position;
  return position;
}

/// Four bytes, each in the low half of a 16-bit lane.
constexpr uint64_t SpreadBytes(uint64_t fourBytes) {
  const uint64_t pairs = (fourBytes | fourBytes << 16) & 0x0000FFFF0000FFFF;
  return (pairs | pairs << 8) & 0x00FF00FF00FF00FF;
}

/// Copies the run of ASCII bytes that starts at `position` to `out`, a character for each byte, and returns where the
/// run ends. On a machine that stores the low byte first, eight bytes at a time become eight characters.
size_t WidenAscii(TBytesView bytes, size_t position, char16_t* out) {
  if constexpr (std::endian::native == std::endian::little) {
    for (uint64_t word; position + sizeof word <= bytes.size(); position += sizeof word, out += sizeof word) {
      std::memcpy(&word, bytes.data() + position, sizeof word);
      if (word & HighBits) break;
      const uint64_t characters[] = {SpreadBytes(word & 0xFFFFFFFF), SpreadBytes(word >> 32)};
      std::memcpy(out, characters, sizeof characters);
    }
  }
  for (; position < bytes.size() && static_cast<uint8_t>(bytes[position]) < 0x80; ++position) *out++ = bytes[position];
  return position;
}

/// Reads the character at `position` and steps over it. Negative when the bytes there are not UTF-8.
UChar32 NextUtf8(TBytesView bytes, size_t& position) {
  UChar32 c;
  U8_NEXT(reinterpret_cast<const uint8_t*>(bytes.data()), position, bytes.size(), c);
  return c;
}

enum class TEscapedBytes { Restore, Replace };

/// Four characters below 256, each in a 16-bit lane, as four bytes in the low half.
constexpr uint64_t GatherBytes(uint64_t fourCharacters) {
  const uint64_t pairs = (fourCharacters | fourCharacters >> 8) & 0x0000FFFF0000FFFF;
  return (pairs | pairs >> 16) & 0xFFFFFFFF;
}

/// Copies the ASCII characters that `text` begins with, and answers how many there are. Where the processor has them,
/// sixteen characters at a time are packed into bytes; on a machine that stores the low byte first, eight at a time.
size_t CopyAscii(StringView text, char* out) {
  size_t length = 0;
#if defined(__SSE2__)
  const __m128i notAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
  for (; length + 16 <= text.size(); length += 16) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + length));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + length + 8));
    const __m128i outside = _mm_and_si128(_mm_or_si128(low, high), notAscii);
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(outside, _mm_setzero_si128())) != 0xFFFF) break;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + length), _mm_packus_epi16(low, high));
  }
#endif
  if constexpr (std::endian::native == std::endian::little) {
    for (uint64_t words[2]; length + 8 <= text.size(); length += 8) {
      std::memcpy(words, text.data() + length, sizeof words);
      if ((words[0] | words[1]) & 0xFF80'FF80'FF80'FF80) break;
      const uint64_t bytes = GatherBytes(words[0]) | GatherBytes(words[1]) << 32;
      std::memcpy(out + length, &bytes, sizeof bytes);
    }
  }
  while (length < text.size() && text[length] < 0x80) {
    out[length] = static_cast<char>(text[length]);
    ++length;
  }
  return length;
}

}  // namespace

size_t FindCharacter(StringView text, char16_t c, size_t from) {
  if (from >= text.size()) return StringView::npos;
#if defined(__SSE2__)
  // Sixteen characters at a time, as two halves whose marks, two bits a character, are joined once one is found.
  const __m128i wanted = _mm_set1_epi16(static_cast<short>(c));
  const auto marks = [&](size_t at) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    return _mm_cmpeq_epi16(block, wanted);
  };
  for (; from + 16 <= text.size(); from += 16) {
    const __m128i low = marks(from), high = marks(from + 8);
    if (_mm_movemask_epi8(_mm_or_si128(low, high)) == 0) continue;
    const auto found = static_cast<uint32_t>(_mm_movemask_epi8(low)) | static_cast<uint32_t>(_mm_movemask_epi8(high))
                                                                           << 16;
    return from + static_cast<size_t>(std::countr_zero(found)) / 2;
  }
#endif
  return text.find(c, from);
}

namespace {

/// Into `result`, whose memory serves again.
void EncodeUtf8(StringView text, TEscapedBytes escapedBytes, TBytes& result) {
  // Most text is ASCII, which is copied as it stands.
  result.resize(text.size());
  size_t length = CopyAscii(text, result.data());
  if (length == text.size()) return;
  result.resize(length + (text.size() - length) * U8_MAX_LENGTH);
  auto* out = reinterpret_cast<uint8_t*>(result.data());
  for (size_t position = length; position < text.size();) {
    UChar32 c;
    U16_NEXT(text.data(), position, text.size(), c);
    if (escapedBytes == TEscapedBytes::Restore && c >= EscapedByteBase + 0x80 && c <= EscapedByteBase + 0xFF) {
      out[length++] = static_cast<uint8_t>(c - EscapedByteBase);
    } else {
      U8_APPEND_UNSAFE(out, length, U_IS_SURROGATE(c) ? ReplacementCharacter : c);
    }
  }
  result.resize(length);
}

template <class Find>
String Replace(StringView text, StringView part, StringView replacement, Find find) {
  if (part.empty()) return String(text);
  String result;
  size_t start = 0;
  for (size_t found; (found = find(start)) != StringView::npos; start = found + part.size()) {
    result.append(text.substr(start, found - start)).append(replacement);
  }
  return std::move(result.append(text.substr(start)));
}

StringView WithoutLeadingBlanks(StringView text) {
  while (!text.empty() && text.front() <= u' ') text.remove_prefix(1);
  return text;
}

StringView WithoutTrailingBlanks(StringView text) {
  while (!text.empty() && text.back() <= u' ') text.remove_suffix(1);
  return text;
}

/// Removes the first line and its break from `text`, and returns the line.
StringView TakeLine(StringView& text) {
  const auto end = std::ranges::find_if(text, [](char16_t c) { return c == u'\r' || c == u'\n'; });
  const StringView line(text.begin(), end);
  text.remove_prefix(line.size());
  if (!text.empty()) text.remove_prefix(text.starts_with(LineBreak) ? 2 : 1);
  return line;
}

}  // namespace

String operator+(StringView left, StringView right) {
  String result;
  result.reserve(left.size() + right.size());
  result.append(left).append(right);
  return result;
}

String FromUtf8(TBytesView bytes) {
  String result(bytes.size(), u'\0');
  size_t length = 0;
  for (size_t position = 0; position < bytes.size();) {
    const size_t ascii = WidenAscii(bytes, position, result.data() + length);
    length += ascii - position;
    if ((position = ascii) == bytes.size()) break;
    const size_t start = position;
    if (const UChar32 c = NextUtf8(bytes, position); c >= 0) {
      U16_APPEND_UNSAFE(result.data(), length, c);
    } else {
      for (size_t i = start; i < position; ++i) result[length++] = EscapedByteBase + static_cast<uint8_t>(bytes[i]);
    }
  }
  result.resize(length);
  return result;
}

TBytes ToUtf8(StringView text) {
  TBytes bytes;
  EncodeUtf8(text, TEscapedBytes::Restore, bytes);
  return bytes;
}

TBytes ToValidUtf8(StringView text) {
  TBytes bytes;
  EncodeUtf8(text, TEscapedBytes::Replace, bytes);
  return bytes;
}

void AssignValidUtf8(StringView text, TBytes& bytes) { EncodeUtf8(text, TEscapedBytes::Replace, bytes); }

bool IsValidUtf8(TBytesView bytes) {
  for (size_t position = EndOfAscii(bytes, 0); position < bytes.size(); position = EndOfAscii(bytes, position)) {
    if (NextUtf8(bytes, position) < 0) return false;
  }
  return true;
}

bool IsLetter(char16_t c) { return c < 0x80 ? IsAsciiLetter(c) : u_isalpha(c); }

String UpperCase(StringView text) { return Mapped<AsciiUpper>(text); }
String LowerCase(StringView text) { return Mapped<AsciiLower>(text); }
String AnsiUpperCase(StringView text) { return Mapped<Upper>(text); }
char16_t AnsiUpperChar(char16_t c) { return Upper(c); }
String AnsiLowerCase(StringView text) { return Mapped<Lower>(text); }

int CompareAsciiText(StringView left, StringView right) {
  const auto [l, r] = std::ranges::mismatch(left, right, {}, AsciiUpper, AsciiUpper);
  if (l != left.end() && r != right.end()) return AsciiUpper(*l) - AsciiUpper(*r);
  return (l != left.end()) - (r != right.end());
}

int CompareText(StringView left, StringView right) {
  const size_t common = std::min(left.size(), right.size());
  for (size_t i = 0; i < common; ++i) {
    if (left[i] == right[i]) continue;
    if (const int difference = Upper(left[i]) - Upper(right[i])) return difference;
  }
  return (left.size() > common) - (right.size() > common);
}

bool StartsWithText(StringView text, StringView start) { return SameText(text.substr(0, start.size()), start); }

bool EndsWithText(StringView text, StringView end) {
  return text.size() >= end.size() && SameText(text.substr(text.size() - end.size()), end);
}

size_t FindText(StringView text, StringView part, size_t from) {
  if (part.size() > text.size()) return StringView::npos;
  for (size_t i = from; i <= text.size() - part.size(); ++i) {
    if (CompareText(text.substr(i, part.size()), part) == 0) return i;
  }
  return StringView::npos;
}

size_t HashText(StringView text) {
  uint64_t hash = 0xCBF29CE484222325;  // FNV-1a
  for (const char16_t c : text) hash = (hash ^ Upper(c)) * 0x100000001B3;
  return hash;
}

String ReplaceText(StringView text, StringView part, StringView replacement) {
  return Replace(text, part, replacement, [&](size_t from) { return FindText(text, part, from); });
}

String ReplaceAll(StringView text, StringView part, StringView replacement) {
  return Replace(text, part, replacement, [&](size_t from) { return text.find(part, from); });
}

StringView TrimmedView(StringView text) { return WithoutTrailingBlanks(WithoutLeadingBlanks(text)); }
String Trim(StringView text) { return String(TrimmedView(text)); }
String TrimLeft(StringView text) { return String(WithoutLeadingBlanks(text)); }
String TrimRight(StringView text) { return String(WithoutTrailingBlanks(text)); }

std::vector<String> SplitAt(StringView text, char16_t separator) {
  std::vector<String> pieces;
  if (text.empty()) return pieces;
  for (size_t end; (end = text.find(separator)) != StringView::npos; text.remove_prefix(end + 1)) {
    pieces.emplace_back(text.substr(0, end));
  }
  pieces.emplace_back(text);
  return pieces;
}

std::vector<String> SplitLines(StringView text) {
  std::vector<String> lines;
  while (!text.empty()) lines.emplace_back(TakeLine(text));
  return lines;
}

String Join(std::span<const String> pieces, StringView separator) {
  String result;
  for (const String& piece : pieces) {
    if (&piece != pieces.data()) result += separator;
    result += piece;
  }
  return result;
}

namespace {

bool IsAscii(StringView text) {
  return std::ranges::all_of(text, [](char16_t c) { return c < 0x80; });
}

char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c; }

}  // namespace

size_t EditDistanceText(StringView left, StringView right, size_t limit) {
  // Most names are ASCII, whose case is folded in place rather than in copies.
  String lowerLeft, lowerRight;
  const bool isAscii = IsAscii(left) && IsAscii(right);
  if (!isAscii) {
    lowerLeft = LowerCase(left);
    lowerRight = LowerCase(right);
  }
  const StringView from = isAscii ? left : StringView(lowerLeft), to = isAscii ? right : StringView(lowerRight);
  const auto same = [&](size_t i, size_t j) {
    return isAscii ? LowerAscii(from[i]) == LowerAscii(to[j]) : from[i] == to[j];
  };
  const size_t beyond = limit + 1;
  if ((from.size() > to.size() ? from.size() - to.size() : to.size() - from.size()) > limit) return beyond;
  // One row of the table at a time: `row[j]` is the distance between the start of `from` and the first j of `to`. A
  // cell more than `limit` from the diagonal is above the limit, so only the band around it is worked out, and the walk
  // stops at a row whose every cell is above it.
  thread_local std::vector<size_t> row;  // kept from one call to the next, since a search measures many names
  row.assign(to.size() + 1, beyond);
  for (size_t j = 0; j < row.size() && j <= limit; ++j) row[j] = j;
  for (size_t i = 1; i <= from.size(); ++i) {
    const size_t first = i > limit ? i - limit : 1;
    const size_t last = limit >= to.size() ? to.size() : std::min(to.size(), i + limit);
    size_t diagonal = row[first - 1];
    row[first - 1] = first == 1 && i <= limit ? i : beyond;
    size_t least = row[first - 1];
    for (size_t j = first; j <= last; ++j) {
      const size_t above = row[j];
      row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (same(i - 1, j - 1) ? 0 : 1), beyond});
      diagonal = above;
      least = std::min(least, row[j]);
    }
    if (least > limit) return beyond;
  }
  return std::min(row.back(), beyond);
}

void TNearestNames::Add(StringView name) {
  const auto index = static_cast<uint32_t>(FNames.size());
  FNames.emplace_back(name);
  if (const auto at = std::ranges::lower_bound(FLengths, name.size()); at == FLengths.end() || *at != name.size())
    FLengths.insert(at, name.size());
  uint32_t node = 0;
  const auto reach = [&] {
    TNode& here = FNodes[node];
    if (here.First == None) here.First = index;
    here.Deepest = std::max(here.Deepest, static_cast<uint32_t>(name.size()));
  };
  reach();
  for (const char16_t c : name) {
    const char16_t folded = LowerAscii(c);
    uint32_t child = FNodes[node].FirstChild;
    while (child != None && FNodes[child].Char != folded) child = FNodes[child].NextSibling;
    if (child == None) {
      child = static_cast<uint32_t>(FNodes.size());
      FNodes.push_back({folded, None, FNodes[node].FirstChild});
      FNodes[node].FirstChild = child;
    }
    node = child;
    reach();
  }
  if (FNodes[node].Ends == None) FNodes[node].Ends = index;
}

uint32_t TNearestNames::FindWithin(StringView name, uint32_t limit) const {
  // The cells of a row are those of the band around the diagonal, where the distance can be within the limit: cell k
  // of the row at depth d is the distance between the d characters on the way and the first d - limit + k of `name`.
  const size_t width = 2 * size_t{limit} + 1;
  const uint32_t beyond = limit + 1;
  const auto column = [&](size_t depth, size_t k) { return static_cast<std::ptrdiff_t>(depth + k) - limit; };
  std::vector<uint32_t> rows(width);
  for (size_t k = 0; k < width; ++k) {
    const std::ptrdiff_t j = column(0, k);
    rows[k] = j >= 0 && static_cast<size_t>(j) <= name.size() ? static_cast<uint32_t>(j) : beyond;
  }
  const auto isWithin = [&](size_t depth) {
    const std::ptrdiff_t k = static_cast<std::ptrdiff_t>(name.size() + limit) - static_cast<std::ptrdiff_t>(depth);
    return k >= 0 && static_cast<size_t>(k) < width && rows[depth * width + static_cast<size_t>(k)] <= limit;
  };
  uint32_t found = FNodes[0].Ends != None && isWithin(0) ? FNodes[0].Ends : None;
  // Depth first, the parent's row kept below those of its children while they are walked.
  std::vector<std::pair<uint32_t, size_t>> pending;
  for (uint32_t child = FNodes[0].FirstChild; child != None; child = FNodes[child].NextSibling)
    pending.emplace_back(child, 1);
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    const TNode& here = FNodes[node];
    if (here.First >= found || here.Deepest + limit < name.size()) continue;
    if (rows.size() < (depth + 1) * width) rows.resize((depth + 1) * width);
    const uint32_t* above = &rows[(depth - 1) * width];
    uint32_t* row = &rows[depth * width];
    uint32_t least = beyond;
    for (size_t k = 0; k < width; ++k) {
      const std::ptrdiff_t j = column(depth, k);
      uint32_t cell = beyond;
      if (j == 0) {
        cell = static_cast<uint32_t>(depth);
      } else if (j > 0 && static_cast<size_t>(j) <= name.size()) {
        const uint32_t up = k + 1 < width ? above[k + 1] : beyond;
        const uint32_t left = k > 0 ? row[k - 1] : beyond;
        const uint32_t diagonal = above[k] + (LowerAscii(name[static_cast<size_t>(j) - 1]) == here.Char ? 0 : 1);
        cell = std::min({up + 1, left + 1, diagonal, beyond});
      }
      row[k] = cell;
      least = std::min(least, cell);
    }
    if (least > limit) continue;
    if (here.Ends != None && here.Ends < found && isWithin(depth)) found = here.Ends;
    for (uint32_t child = here.FirstChild; child != None; child = FNodes[child].NextSibling)
      pending.emplace_back(child, depth + 1);
  }
  return found;
}

String TNearestNames::Nearest(StringView name) const {
  if (FLengths.empty()) return {};
  // No name is nearer than the difference of the lengths.
  const auto longer = std::ranges::lower_bound(FLengths, name.size());
  size_t least = String::npos;
  if (longer != FLengths.end()) least = *longer - name.size();
  if (longer != FLengths.begin()) least = std::min(least, name.size() - *std::prev(longer));
  const size_t close = 1 + name.size() / 3;
  for (size_t limit = least; limit <= close; ++limit) {
    if (const uint32_t found = FindWithin(name, static_cast<uint32_t>(limit)); found != None) return FNames[found];
  }
  return {};
}

String Concat(std::initializer_list<StringView> pieces) {
  size_t size = 0;
  for (const StringView piece : pieces) size += piece.size();
  // Copied into place, since each append would check the room again.
  String result(size, u'\0');
  char16_t* end = result.data();
  for (const StringView piece : pieces) {
    if (piece.empty()) continue;
    std::memcpy(end, piece.data(), piece.size() * sizeof(char16_t));
    end += piece.size();
  }
  return result;
}

StringView FirstLineBreak(StringView text) {
  const size_t end = text.find_first_of(LineBreak);
  if (end == StringView::npos || text.substr(end).starts_with(LineBreak)) return LineBreak;
  return text[end] == u'\n' ? u"\n" : u"\r";
}

String AdjustLineBreaks(StringView text, StringView lineBreak) {
  String result;
  result.reserve(text.size());
  while (!text.empty()) {
    const size_t rest = text.size();
    const StringView line = TakeLine(text);
    result += line;
    if (line.size() < rest) result += lineBreak;
  }
  return result;
}

String QuotedStr(StringView text, char16_t quote) {
  const String single(1, quote);
  return single + ReplaceAll(text, single, single + single) + single;
}

}  // namespace Norvik
