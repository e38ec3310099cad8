#include "Platform/Files/NestedValues.h"

#include <fcntl.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <climits>
#include <utility>

#include "Platform/Files/Native.h"
#include "Platform/Files/Path.h"

namespace Norvik::Os {
namespace {

/// The first separator from `at` on, or `stop`; eight characters at a time, since a value may be one long name.
size_t FindSeparator(StringView text, size_t at, size_t stop) {
#if defined(__SSE2__)
  const __m128i slash = _mm_set1_epi16(u'/'), backslash = _mm_set1_epi16(u'\\');
  for (; at + 8 <= stop; at += 8) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    const int marks = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(block, slash), _mm_cmpeq_epi16(block, backslash)));
    if (marks != 0) return at + static_cast<size_t>(std::countr_zero(static_cast<unsigned>(marks))) / 2;
  }
#endif
  while (at < stop && !IsPathDelimiter(text[at])) ++at;
  return at;
}

}  // namespace

TNestedValues::TNestedValues(StringView text, size_t start, size_t end, TValue kind, TEnds ends)
    : FText(text), FFrom(start), FStart(start), FEnd(end), FEnds(ends) {
  while (FStart < end && text[FStart] <= u' ') ++FStart;
  const StringView value = text.substr(FStart, end - FStart);
  if (HasWindowsRoot(value)) {
    FKind = TKind::Windows;
    return;
  }
  size_t from = FStart;
  if (IsAbsolutePath(value)) {
    FNative = "/";
    ++from;
  } else if (const String folder = GetCurrentDir(); folder.empty()) {
    FKind = TKind::Unrooted;
  } else {
    // A relative value goes after the current folder, whose parts come first. A thread reads the same one again.
    thread_local String lastFolder;
    thread_local TBytes lastNative;
    thread_local size_t lastDepth = 0;
    if (folder != lastFolder) {
      FNative = "/";
      for (size_t at = 0; at <= folder.size();) {
        const size_t stop = FindSeparator(folder, at, folder.size());
        Add(StringView(folder).substr(at, stop - at));
        at = stop + 1;
      }
      lastFolder = folder;
      lastNative = FNative;
      lastDepth = FDepth;
    }
    FNative = lastNative;
    FDepth = lastDepth;
  }
  FNative.reserve(FNative.size() + 1 + end - from);
  for (size_t at = from;;) {
    const size_t stop = kind == TValue::OneName ? end : FindSeparator(text, at, end);
    TPart part{at, stop, {FDepth, FNative.size()}, 0};
    part.Bytes = Add(text.substr(at, stop - at));
    FParts.push_back(part);
    if (stop >= end) break;
    at = stop + 1;
  }
  FFirstZero = FNative.find('\0');
}

size_t TNestedValues::Add(StringView part) {
  if (part.empty() || part == u".") return 0;
  FDepth = part != u".." ? FDepth + 1 : FDepth > 0 ? FDepth - 1 : 0;
  if (NeedsSeparator(FNative.size())) FNative += '/';
  const TBytes bytes = ToNativeText(part);
  FNative += bytes;
  return bytes.size();
}

bool TNestedValues::NeedsSeparator(size_t bytes) const { return bytes > 0 && !(bytes == 1 && FNative[0] == '/'); }

size_t TNestedValues::PartOf(size_t end) const {
  // The parts are in order, and the first starts where the value does.
  return static_cast<size_t>(std::ranges::upper_bound(FParts, end, {}, &TPart::Start) - FParts.begin()) - 1;
}

TNestedValues::TState TNestedValues::At(size_t end) const {
  const auto part = FParts.begin() + static_cast<ptrdiff_t>(PartOf(end));
  TState state = part->Before;
  const StringView partial = FText.substr(part->Start, end - part->Start);
  if (partial.empty() || partial == u".") return state;
  const bool isUp = partial == u"..";
  state.Depth = !isUp ? state.Depth + 1 : state.Depth > 0 ? state.Depth - 1 : 0;
  // What a value that ends a part leaves of its last name are blanks and quotes, a byte each.
  const size_t bytes = end == part->End          ? part->Bytes
                       : isUp                    ? 2
                       : FEnds == TEnds::AtParts ? part->Bytes - (part->End - end)
                                                 : ToNativeText(partial).size();
  state.Bytes += (NeedsSeparator(state.Bytes) ? 1 : 0) + bytes;
  return state;
}

bool TNestedValues::IsRootByText(size_t end) const {
  if (IsShorter(end)) return TNestedValues(FText, FFrom, end, TValue::Any, FEnds).IsRootByText(end);
  return FKind == TKind::Rooted && At(end).Depth == 0;
}

std::optional<TBytesView> TNestedValues::Native() const {
  if (FKind == TKind::Windows) return std::nullopt;
  return FNative.empty() ? TBytesView(".") : TBytesView(FNative);
}

bool TNestedValues::Names(size_t end, const TFileStatus& file) {
  // A value that ends between the halves of a pair reads its last half as a character of its own, as the longest
  // does not.
  const bool splitsPair = end < FEnd && (FText[end - 1] & 0xFC00) == 0xD800 && (FText[end] & 0xFC00) == 0xDC00;
  if (IsShorter(end) || splitsPair) return TNestedValues(FText, FFrom, end, TValue::Any, FEnds).Names(end, file);
  if (FKind == TKind::Windows) return false;
  std::optional<TFileStatus> status;
  if (end == FEnd) {
    // What the system finds at the longest it finds at each of its parts, whole, on the way there.
    status = StatusAt(FNative.size());
    if (status) FFirstMissing = FParts.size();
  } else if (const size_t part = PartOf(end); part == 0 || FindsUpTo(part - 1)) {
    // A shorter value of a chain goes through the parts before its own, so that where the system finds nothing at
    // them, found once for all levels in a few questions, it is not asked again.
    status = StatusAt(At(end).Bytes);
  }
  return status && status->IsSameFile(file);
}

bool TNestedValues::FindsUpTo(size_t part) {
  if (!FFirstMissing) {
    // The parts up to which the system finds something come first, so the first of the others is found by halves.
    size_t low = 0, high = FParts.size();
    while (low < high) {
      const size_t middle = low + (high - low) / 2;
      const size_t bytes = middle + 1 < FParts.size() ? FParts[middle + 1].Before.Bytes : FNative.size();
      if (StatusAt(bytes)) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    FFirstMissing = low;
  }
  return part < *FFirstMissing;
}

std::optional<TFileStatus> TNestedValues::StatusAt(size_t bytes) {
  // The system takes no path of PATH_MAX bytes or more, and finds nothing there, so it is not asked.
  if (bytes >= PATH_MAX || FFirstZero < bytes) return std::nullopt;
  if (bytes == 0) return Native::StatusAt(AT_FDCWD, ".", TLinks::Follow);
  // The system reads the name up to its first character 0, which stands for a moment where the shorter value ends,
  // so that no value is copied.
  const char kept = bytes < FNative.size() ? std::exchange(FNative[bytes], '\0') : '\0';
  std::optional<TFileStatus> status = Native::StatusAt(AT_FDCWD, FNative, TLinks::Follow);
  if (bytes < FNative.size()) FNative[bytes] = kept;
  return status;
}

}  // namespace Norvik::Os
