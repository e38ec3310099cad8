#pragma once

// Paths as text. In a path that a user wrote both "\" and "/" separate; the paths that we build use "/". "C:\x" and
// "\\host\x" are rooted and do not exist. An empty path names nothing.

#include "Platform/Rtl/String.h"

namespace Norvik::Os {

inline constexpr StringView PathDelimiters = u"/\\";
constexpr bool IsPathDelimiter(char16_t c) { return c == u'/' || c == u'\\'; }

/// Whether a path begins with a drive ("C:\") or a share ("\\"). Such paths are compared without case.
bool HasWindowsRoot(StringView path);
/// Whether it begins with a separator or a drive.
bool IsAbsolutePath(StringView path);
bool EndsWithPathDelimiter(StringView path);
/// Whether one of its parts is "..", which could climb out of the folder that it starts from.
bool HasParentPart(StringView path);
/// Turns "\" into "/", except in a path with a drive or a share.
String NormalizeSeparators(StringView path);
/// Compares the texts; the two separators are equal.
bool SamePath(StringView left, StringView right);

/// For "a/b/c.txt" these give "a/b/", "a/b", "c.txt" and ".txt". The folder of "/a" is "/".
String ExtractFilePath(StringView path);
String ExtractFileDir(StringView path);
String ExtractFileName(StringView path);
String ExtractFileExt(StringView path);
/// `extension` includes its dot, or is empty.
String ChangeFileExt(StringView path, StringView extension);

/// An empty path stays empty, so that it cannot turn into the root.
String IncludeTrailingPathDelimiter(StringView path);
/// A root keeps its separator.
String ExcludeTrailingPathDelimiter(StringView path);
/// `path` below `folder`, or `path` alone when it is absolute or `folder` is empty.
String CombinePath(StringView folder, StringView path);
/// Removes "." and ".." and doubled separators by text alone. It keeps the root, leading ".." and a trailing separator.
String CollapsePath(StringView path);
/// What `CollapsePath` keeps of a path: its root, then its segments, by their places in it, with `Separator` between
/// them; "." alone where a relative path keeps nothing, and a separator at the end where it had one.
struct TCollapsedPath {
  size_t Root{0};
  std::vector<std::pair<size_t, size_t>> Segments;
  char16_t Separator{u'/'};
  bool IsDot{false};
  bool EndsWithSeparator{false};
};
TCollapsedPath CollapsedParts(StringView path);
/// The collapsed, absolute form of a path.
String ExpandFileName(StringView path);
/// The absolute form of a path that is not empty, with "/" between its parts. Unlike `ExpandFileName` it keeps "." and
/// "..", which a link before them may give another meaning.
String AbsolutePath(StringView path);

/// The folder that relative paths start from: one process-wide value. We never call `chdir`.
String GetCurrentDir();
/// False when there is no such folder.
bool SetCurrentDir(StringView folder);

bool HasWildcards(StringView text);
/// Tests a name against a search mask, with case. Only "*" and "?" are special; "*.*" matches every name, and "x.*"
/// also "x".
bool MatchesSearchMask(StringView name, StringView mask);

// Names on the disk are data. In text, their "\", "*", "?", CR and LF are U+F000 plus the code, so that nothing takes
// them for syntax, and bytes that are not UTF-8 are U+DC80 to U+DCFF.

/// A name or path that the system gave us, as text.
String FromNativePath(TBytesView bytes);
/// The bytes for a name or a program's argument; nothing else is rewritten.
TBytes ToNativeText(StringView text);
/// The absolute path to hand to the system or a library. It is empty, which no call finds, for a path that is empty,
/// holds a null character or has a drive or share.
TBytes ToNativePath(StringView path);

/// The absolute path with all links resolved. The file and its folders need not exist.
String CanonicalPath(StringView path);

/// The entry that deleting, moving or renaming `path` acts on, with "." and ".." at its end collapsed by text, so that
/// "link/." and "link/sub/.." name the link and never what it leads to, as `rm` refuses to act on them.
String EntryOf(StringView path);

}  // namespace Norvik::Os
