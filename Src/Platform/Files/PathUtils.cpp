/*
 * Rewrites paths as text and works out the special folders of the user and the machine. The text
 * methods share one test, whether a path lies below a base, and leave joining and collapsing to
 * the functions of `Path.h`. Folder lookups take an absolute path from an environment variable and
 * otherwise fall back to a fixed default or the user's home. The only state that changes is the
 * system folder, which a mutex guards.
 */
#include "Platform/Files/PathUtils.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <mutex>

#include "Platform/Files/DeletionGuard.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Kernel/Environment.h"

namespace Norvik::Os {
namespace {

std::mutex sysDirectoryLock;
// Guarded by `sysDirectoryLock`. Empty stands for "/usr/bin".
String sysDirectory;

/// The folder that a variable names. One that is not absolute counts as not set.
std::optional<String> FolderIn(StringView value) {
  if (!value.starts_with(u'/')) return std::nullopt;
  return ExcludeTrailingPathDelimiter(FromNativePath(ToUtf8(value)));
}

String InheritedValue(StringView name) { return TEnvironment::Inherited().Find(name).value_or(u""); }

// `errorPrefix` begins the message raised when neither HOME nor the user database gives a folder.
String HomeFolder(StringView errorPrefix) {
  if (std::optional<String> home = FolderIn(InheritedValue(u"HOME"))) return *home;
  passwd entry;
  passwd* found = nullptr;
  std::array<char, 4096> buffer;
  getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found);
  if (!found) throw Exception(errorPrefix + u"Specified folder does not exist");
  // `pw_dir` points into `buffer`, so the text must be built before this returns.
  return FromNativePath(found->pw_dir);
}

/// Whether `path` is `base` or lies below it, by their texts.
bool StartsWithFolder(StringView path, StringView base) {
  if (!SamePath(path.substr(0, base.size()), base)) return false;
  // The match must end where a segment ends: "/a/bc" begins with "/a/b" but does not lie below it.
  // The size test comes first, which keeps the index inside `path`.
  return path.size() == base.size() || EndsWithPathDelimiter(base) || IsPathDelimiter(path[base.size()]);
}

}  // namespace

bool TPathUtils::IsPathRooted(StringView path) { return IsAbsolutePath(path) || Contains(path, u"\\\\"); }

bool TPathUtils::DirectoryExists(StringView folder) { return Os::DirectoryExists(folder); }

String TPathUtils::GetParentDir(StringView folder) {
  // Without this "/a/b/" would give itself; a lone "/" is kept.
  if (folder.size() > 1 && EndsWithPathDelimiter(folder)) folder.remove_suffix(1);
  const String parent = ExtractFilePath(folder);
  return parent.empty() ? String(folder) : parent;
}

String TPathUtils::ExpandRelativePath(StringView fileName, StringView relativeTo) {
  return fileName.empty() ? u"" : ExpandFileName(CombinePath(relativeTo, fileName));
}

String TPathUtils::ExtractRelativePath(StringView filePath, StringView basePath) {
  // The separator stays when the base lacks one: "/a/b/c" gives "/c" for "/a/b", and "c" for
  // "/a/b/".
  return String(StartsWithFolder(filePath, basePath) ? filePath.substr(basePath.size()) : filePath);
}

String TPathUtils::CompressRelativePath(StringView basePath, StringView path) {
  if (path.empty() || basePath.empty()) return CollapsePath(path);
  String combined(path);
  // A path such as "\y" counts as absolute, so `CombinePath` would drop the share; it is appended
  // by hand instead.
  if (basePath.starts_with(u"\\\\") && path.starts_with(u'\\') && !HasWindowsRoot(path)) {
    combined = ExcludeTrailingPathDelimiter(basePath) + path;
  } else if (!IsPathRooted(path)) {
    combined = NormalizeSeparators(CombinePath(basePath, path));
  } else if (!StartsWithFolder(path, basePath)) {
    return combined;
  }
  const String compressed = CollapsePath(combined);
  // For "/a/b" and "../c" the collapsed "/a/c" is outside the base, so "/a/b/../c" is returned.
  return StartsWithFolder(compressed, ExcludeTrailingPathDelimiter(CollapsePath(basePath))) ? compressed : combined;
}

std::optional<String> TPathUtils::SearchPath(StringView folders, StringView executable) {
  if (executable.empty()) return std::nullopt;
  if (IsAbsolutePath(executable))
    return FileExists(executable) ? std::optional(ExpandFileName(executable)) : std::nullopt;
  const String list = folders.empty() ? GetEnvironmentVariable(u"PATH") : String(folders);
  // Both separators become ":" first, so one split serves either kind of list.
  for (const String& folder : SplitAt(ReplaceAll(list, u";", u":"), u':')) {
    const String candidate = CombinePath(folder, executable);
    // An empty entry would leave the bare name, which is looked up in the current folder, so it is
    // skipped.
    if (!folder.empty() && FileExists(candidate)) return ExpandFileName(candidate);
  }
  return std::nullopt;
}

String TPathUtils::GetSysDirectory() {
  const std::lock_guard guard(sysDirectoryLock);
  return sysDirectory.empty() ? u"/usr/bin" : sysDirectory;
}

void TPathUtils::SetSysDirectory(StringView folder) {
  const std::lock_guard guard(sysDirectoryLock);
  sysDirectory = ExcludeTrailingPathDelimiter(folder);
}

String TPathUtils::GetTemporaryPath() {
  const String folder = FolderIn(GetEnvironmentVariable(u"TMPDIR")).value_or(u"/tmp");
  // The environment names it as it stands, a choice of whoever started the program.
  if (!TryForceDirectories(GuardDestination(TWrittenPath::AsNamed(folder), TGuardedOperation::Write)))
    throw Exception(u"Unable to find/create temporary path: " + folder);
  return folder;
}

String TPathUtils::GetUserAppDataFolder() {
  if (std::optional<String> folder = FolderIn(InheritedValue(u"XDG_CONFIG_HOME"))) return *folder;
  return CombinePath(HomeFolder(u"Unable to get Application Data folder path for user : "), u".config");
}

String TPathUtils::GetMyDocumentsFolder() {
  return CombinePath(HomeFolder(u"Error getting My Documents folder : "), u"Documents/");
}

String TPathUtils::GetCommonAppDataFolder() {
  const String folders = InheritedValue(u"XDG_CONFIG_DIRS");
  // Without a ":" `find` gives `npos` and the whole value is taken. "/a:/b" gives "/a/".
  return IncludeTrailingPathDelimiter(FolderIn(folders.substr(0, folders.find(u':'))).value_or(u"/etc/xdg"));
}

String TPathUtils::GetAppPath() { return ExtractFilePath(GetExecutableFileName()); }

String GetExecutableFileName() {
  // The link is resolved on the first call only, and later calls return the same text.
  static const String name = CanonicalPath(u"/proc/self/exe");
  return name;
}

}  // namespace Norvik::Os
