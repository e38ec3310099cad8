#include "Platform/Files/NestedValues.h"

#include <fcntl.h>

#include <algorithm>
#include <climits>
#include <utility>

#include "Platform/Files/Native.h"
#include "Platform/Files/Path.h"

namespace Norvik::Os {

TNestedValues::TNestedValues(StringView text, size_t start, size_t end)
    : FText(text), FFrom(start), FStart(start), FEnd(end) {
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
    // A relative value goes after the current folder, whose parts come first.
    FNative = "/";
    for (size_t at = 0; at <= folder.size();) {
      const size_t stop = std::min(folder.find_first_of(PathDelimiters, at), folder.size());
      Add(StringView(folder).substr(at, stop - at));
      at = stop + 1;
    }
  }
  for (size_t at = from;;) {
    size_t stop = at;
    while (stop < end && !IsPathDelimiter(text[stop])) ++stop;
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

TNestedValues::TState TNestedValues::At(size_t end) const {
  // The parts are in order, and the first starts where the value does.
  const auto part = std::prev(std::ranges::upper_bound(FParts, end, {}, &TPart::Start));
  TState state = part->Before;
  const StringView partial = FText.substr(part->Start, end - part->Start);
  if (partial.empty() || partial == u".") return state;
  const bool isUp = partial == u"..";
  state.Depth = !isUp ? state.Depth + 1 : state.Depth > 0 ? state.Depth - 1 : 0;
  // What a value that ends a part leaves of its last name are blanks and quotes, a byte each.
  const size_t bytes = end == part->End ? part->Bytes : isUp ? 2 : part->Bytes - (part->End - end);
  state.Bytes += (NeedsSeparator(state.Bytes) ? 1 : 0) + bytes;
  return state;
}

bool TNestedValues::IsRootByText(size_t end) const {
  if (IsShorter(end)) return TNestedValues(FText, FFrom, end).IsRootByText(end);
  return FKind == TKind::Rooted && At(end).Depth == 0;
}

std::optional<TBytes> TNestedValues::Native(size_t end) const {
  if (IsShorter(end)) return TNestedValues(FText, FFrom, end).Native(end);
  if (FKind == TKind::Windows) return std::nullopt;
  const size_t bytes = At(end).Bytes;
  return bytes == 0 ? TBytes(".") : FNative.substr(0, bytes);
}

bool TNestedValues::Names(size_t end, const TFileStatus& file) {
  if (IsShorter(end)) return TNestedValues(FText, FFrom, end).Names(end, file);
  if (FKind == TKind::Windows) return false;
  const size_t bytes = At(end).Bytes;
  // The system takes no path of PATH_MAX bytes or more, and finds nothing there, so it is not asked.
  if (bytes >= PATH_MAX || FFirstZero < bytes) return false;
  if (bytes == 0) {
    const std::optional<TFileStatus> status = Native::StatusAt(AT_FDCWD, ".", TLinks::Follow);
    return status && status->IsSameFile(file);
  }
  // The system reads the name up to its first character 0, which stands for a moment where the shorter value ends,
  // so that no value is copied.
  const char kept = bytes < FNative.size() ? std::exchange(FNative[bytes], '\0') : '\0';
  const std::optional<TFileStatus> status = Native::StatusAt(AT_FDCWD, FNative, TLinks::Follow);
  if (bytes < FNative.size()) FNative[bytes] = kept;
  return status && status->IsSameFile(file);
}

}  // namespace Norvik::Os
