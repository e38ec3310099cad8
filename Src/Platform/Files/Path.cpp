/*
 * Takes paths apart, joins them and converts them between the program's UTF-16 text and the
 * system's bytes. Most of it works on text alone, accepting both separators and recognising
 * Windows roots, which have no native form here. Relative paths are resolved against a current
 * folder that this code keeps itself behind a lock. Characters of a disk name that the text form
 * would misread are moved to a private range on the way in and back on the way out.
 */
#include "Platform/Files/Path.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <mutex>

namespace Norvik::Os {
namespace {

namespace fs = std::filesystem;

// An escaped character is this base plus its code, so "*" (0x2A) is held as 0xF02A.
constexpr char16_t EscapeBase = 0xF000;
constexpr int MaxLinks = 40;

constexpr bool NeedsEscape(int c) { return c == '\\' || c == '*' || c == '?' || c == '\r' || c == '\n'; }
// The difference is an int and turns negative for lower characters, which then match nothing.
constexpr bool IsEscape(char16_t c) { return NeedsEscape(c - EscapeBase); }

bool HasDrive(StringView path) {
  return path.size() >= 3 && IsAsciiLetter(path[0]) && path[1] == u':' && IsPathDelimiter(path[2]);
}

// "C:\a" gives 3, "\\host" 2, "/a" 1 and "a" 0. "C:" without a separator has no root and counts as
// relative.
size_t RootLength(StringView path) {
  if (HasDrive(path)) return 3;
  if (path.starts_with(u"\\\\")) return 2;
  return !path.empty() && IsPathDelimiter(path[0]) ? 1 : 0;
}

// A Windows path keeps the separator of its own root, so "C:/a" goes on with "/" and "C:\a" with
// "\".
char16_t SeparatorFor(StringView path) { return HasWindowsRoot(path) ? path[RootLength(path) - 1] : u'/'; }

// Without a separator the search gives npos, and adding 1 wraps it to 0, the start of the text.
size_t NameStart(StringView path) { return path.find_last_of(PathDelimiters) + 1; }

size_t ExtensionStart(StringView path) {
  const size_t dot = path.rfind(u'.');
  // A dot in a folder's name does not count: "/a.b/c" has no extension. A name like ".profile" is
  // all extension.
  return dot != StringView::npos && dot >= NameStart(path) ? dot : path.size();
}

String WithSlashes(StringView path) {
  String result(path);
  std::ranges::replace(result, u'\\', u'/');
  return result;
}

bool MatchesWildcards(StringView name, StringView mask) {
  size_t inName = 0;
  size_t inMask = 0;
  size_t lastStar = StringView::npos;
  size_t starEnd = 0;
  while (inName < name.size()) {
    if (inMask < mask.size() && mask[inMask] == u'*') {
      lastStar = inMask++;
      starEnd = inName;
    } else if (inMask < mask.size() && (mask[inMask] == u'?' || mask[inMask] == name[inName])) {
      // A "?" takes both halves of a surrogate pair, so it stands for one whole character.
      const bool takesPair = mask[inMask++] == u'?' && (name[inName] & 0xFC00) == 0xD800;
      inName += takesPair ? 2 : 1;
    } else if (lastStar != StringView::npos) {
      // On a mismatch the last star takes one more character and the mask resumes after it. "aab"
      // against "*ab" fails at the second "a", restarts there and matches. Earlier stars need no
      // retry, since the last one can take up whatever they leave.
      inMask = lastStar + 1;
      inName = ++starEnd;
    } else {
      return false;
    }
  }
  // What is left of the mask once the name is used up may only be stars.
  return mask.find_first_not_of(u'*', inMask) == StringView::npos;
}

std::mutex currentDirLock;

/// Never destroyed: a thread that outlives `main`, such as a dispatcher that lets go of the last application and so
/// deletes its temporary log, still makes paths absolute.
String& CurrentDir() {
  // The folder is read from the system once, at first use, and stays empty if that fails. Callers
  // hold `currentDirLock` while they use the reference.
  static String& folder = *new String([] {
    std::error_code deleted;
    return FromNativePath(fs::current_path(deleted).native());
  }());
  return folder;
}

}  // namespace

bool HasWindowsRoot(StringView path) { return RootLength(path) > 1; }

bool HasParentPart(StringView path) {
  for (size_t start = 0; start <= path.size();) {
    size_t end = start;
    while (end < path.size() && !IsPathDelimiter(path[end])) ++end;
    if (path.substr(start, end - start) == u"..") return true;
    start = end + 1;
  }
  return false;
}

bool IsAbsolutePath(StringView path) { return RootLength(path) > 0; }

bool EndsWithPathDelimiter(StringView path) { return !path.empty() && IsPathDelimiter(path.back()); }

String NormalizeSeparators(StringView path) { return HasWindowsRoot(path) ? String(path) : WithSlashes(path); }

bool SamePath(StringView left, StringView right) {
  // The root of `left` decides how to compare. Nothing is collapsed first, so "/a" and "/a/"
  // differ.
  return HasWindowsRoot(left) ? SameText(WithSlashes(left), WithSlashes(right))
                              : WithSlashes(left) == WithSlashes(right);
}

String ExtractFilePath(StringView path) { return String(path.substr(0, NameStart(path))); }

String ExtractFileDir(StringView path) { return ExcludeTrailingPathDelimiter(path.substr(0, NameStart(path))); }

String ExtractFileName(StringView path) { return String(path.substr(NameStart(path))); }

String ExtractFileExt(StringView path) { return String(path.substr(ExtensionStart(path))); }

String ChangeFileExt(StringView path, StringView extension) { return path.substr(0, ExtensionStart(path)) + extension; }

String IncludeTrailingPathDelimiter(StringView path) {
  String result(path);
  // An empty path stays empty, as a separator alone would turn it into the root.
  if (!path.empty() && !EndsWithPathDelimiter(path)) result += SeparatorFor(path);
  return result;
}

String ExcludeTrailingPathDelimiter(StringView path) {
  // The root is never cut, so "/" stays "/" and "C:\" keeps its separator.
  const size_t root = RootLength(path);
  while (path.size() > root && EndsWithPathDelimiter(path)) path.remove_suffix(1);
  return String(path);
}

String CombinePath(StringView folder, StringView path) {
  return IsAbsolutePath(path) ? String(path) : IncludeTrailingPathDelimiter(folder) + path;
}

TCollapsedPath CollapsedParts(StringView path) {
  // The segments are positions and lengths in `path`, so they are of use only together with that
  // same text.
  TCollapsedPath collapsed{.Root = RootLength(path), .Separator = SeparatorFor(path)};
  std::vector<std::pair<size_t, size_t>>& kept = collapsed.Segments;
  const auto isParent = [&](const std::pair<size_t, size_t>& segment) {
    return path.substr(segment.first, segment.second) == u"..";
  };
  for (size_t start = collapsed.Root; start <= path.size();) {
    const size_t end = std::min(path.find_first_of(PathDelimiters, start), path.size());
    const std::pair<size_t, size_t> segment{start, end - start};
    const StringView name = path.substr(start, end - start);
    start = end + 1;
    if (name.empty() || name == u".") continue;
    // A ".." removes the name before it. With none to remove it is kept in a relative path and
    // dropped after a root: "a/../../b" becomes "../b", but "/../b" becomes "/b".
    if (name == u".." && !kept.empty() && !isParent(kept.back())) {
      kept.pop_back();
    } else if (name != u".." || collapsed.Root == 0) {
      kept.push_back(segment);
    }
  }
  // "a/.." leaves nothing, which is written as "."; an empty path stays empty.
  collapsed.IsDot = kept.empty() && collapsed.Root == 0 && !path.empty();
  // A bare root already ends with its separator and must not get a second one.
  collapsed.EndsWithSeparator = (!kept.empty() || collapsed.IsDot) && EndsWithPathDelimiter(path);
  return collapsed;
}

String CollapsePath(StringView path) {
  const TCollapsedPath collapsed = CollapsedParts(path);
  String result = NormalizeSeparators(path.substr(0, collapsed.Root));
  for (size_t i = 0; i < collapsed.Segments.size(); ++i) {
    if (i > 0) result += collapsed.Separator;
    result += path.substr(collapsed.Segments[i].first, collapsed.Segments[i].second);
  }
  if (collapsed.IsDot) result += u'.';
  if (collapsed.EndsWithSeparator) result += collapsed.Separator;
  return result;
}

// The ".." parts go by text, without asking the disk, so a link before one is not followed.
String ExpandFileName(StringView path) { return path.empty() ? u"" : CollapsePath(CombinePath(GetCurrentDir(), path)); }

String AbsolutePath(StringView path) {
  if (IsAbsolutePath(path)) return NormalizeSeparators(path);
  // One string, built in place: the current folder never has a root of Windows.
  String result;
  {
    // The lock covers only the copy of the folder; the rest works on the local string. "." and
    // ".." stay in the result.
    const std::lock_guard guard(currentDirLock);
    const String& folder = CurrentDir();
    result.reserve(folder.size() + 1 + path.size());
    result = folder;
  }
  if (!result.empty() && !EndsWithPathDelimiter(result)) result += u'/';
  result += path;
  for (size_t at = 0; (at = FindCharacter(result, u'\\', at)) != String::npos; ++at) result[at] = u'/';
  return result;
}

String GetCurrentDir() {
  const std::lock_guard guard(currentDirLock);
  return CurrentDir();
}

bool SetCurrentDir(StringView folder) {
  // This must happen before the lock is taken: `ExpandFileName` reads the current folder under the
  // same mutex, which a thread cannot take twice.
  String expanded = ExcludeTrailingPathDelimiter(ExpandFileName(folder));
  if (struct stat status; stat(ToNativePath(expanded).c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return false;
  const std::lock_guard guard(currentDirLock);
  // Only this stored folder changes, not the working directory of the process, so a relative name
  // given straight to the system does not follow it.
  CurrentDir() = std::move(expanded);
  return true;
}

bool HasWildcards(StringView text) { return text.find_first_of(u"*?") != StringView::npos; }

bool MatchesSearchMask(StringView name, StringView mask) {
  // A final ".*" also matches a name without an extension: "*.*" takes "README", and "a.*" takes
  // "a".
  return MatchesWildcards(name, mask) ||
         (mask.ends_with(u".*") && MatchesWildcards(name, mask.substr(0, mask.size() - 2)));
}

String FromNativePath(TBytesView bytes) {
  String result;
  result.reserve(bytes.size());
  for (const char16_t c : FromUtf8(bytes)) {
    if (IsEscape(c)) {
      // The name really holds one of our escapes: as raw bytes it finds its way back.
      for (const unsigned char byte : ToUtf8({&c, 1})) result += static_cast<char16_t>(0xDC00 + byte);
    } else {
      // Unescaped, a backslash in a disk name would read as a separator and a star as a wildcard.
      result += NeedsEscape(c) ? static_cast<char16_t>(EscapeBase + c) : c;
    }
  }
  return result;
}

TBytes ToNativeText(StringView text) {
  // An escape takes three bytes, so a text of as many bytes as characters holds none, and is not read again for them.
  if (TBytes bytes = ToUtf8(text); bytes.size() == text.size() || std::ranges::none_of(text, IsEscape)) return bytes;
  String plain(text);
  for (char16_t& c : plain) {
    if (IsEscape(c)) c -= EscapeBase;
  }
  return ToUtf8(plain);
}

TBytes ToNativePath(StringView path) {
  // An empty result means that the system cannot be asked: it has no Windows roots, and a
  // character 0 would cut the path short.
  if (path.empty() || HasWindowsRoot(path) || path.find(u'\0') != StringView::npos) return {};
  return ToNativeText(AbsolutePath(path));
}

String CanonicalPath(StringView path) {
  fs::path resolved = ToNativePath(path);
  if (resolved.empty()) return String(path);
  // The bound ends the loop when links lead in a circle.
  for (int links = 0; links < MaxLinks; ++links) {
    std::error_code error;
    if (fs::path canonical = fs::weakly_canonical(resolved, error); !error) resolved = std::move(canonical);
    // What remains to be followed is a link to a file that does not exist yet.
    const fs::path target = fs::read_symlink(resolved, error);
    if (error) break;
    // A relative target is taken from the link's own folder, while an absolute one replaces the
    // whole path. If "/a/l" leads to the missing "new/f", the next round starts from "/a/new/f".
    resolved = resolved.parent_path() / target;
  }
  return ExcludeTrailingPathDelimiter(FromNativePath(resolved.native()));
}

String EntryOf(StringView path) {
  const String entry = ExcludeTrailingPathDelimiter(path);
  const String name = ExtractFileName(entry);
  // A last "." or ".." does not name an entry in its parent, so it is resolved by text: "/a/b/.."
  // gives "/a". Otherwise the path stays as written, and a link at its end is not followed.
  return name == u"." || name == u".." ? ExcludeTrailingPathDelimiter(ExpandFileName(entry)) : entry;
}

}  // namespace Norvik::Os
