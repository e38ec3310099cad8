#include "Platform/Files/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <ctime>

#include "Platform/Files/DeletionGuard.h"
#include "Platform/Files/Native.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/ReachedPath.h"

namespace Norvik::Os {

/// The one maker of a `TFoundPath`: what a listing of the disk found.
struct Native::TFoundEntries {
  static TFoundPath Of(String path) { return TFoundPath(std::move(path)); }
};
namespace {

using enum TFileAttribute;

/// The extended attribute holds one letter for each bit that is set.
constexpr std::pair<TFileAttribute, char> StoredLetters[] = {{Hidden, 'H'}, {System, 'S'}, {Archive, 'A'}};
constexpr TFileAttributes Storable{Hidden, System, Archive};

TFileAttributes ReadStoredBits(const TBytes& path) {
  std::array<char, 16> buffer;
  const ssize_t size = getxattr(path.c_str(), Native::StoredBitsAttribute, buffer.data(), buffer.size());
  const TBytesView letters(buffer.data(), std::max<ssize_t>(size, 0));
  TFileAttributes bits;
  for (const auto& [bit, letter] : StoredLetters) bits.Set(bit, letters.find(letter) != TBytesView::npos);
  return bits;
}

bool WriteStoredBits(const TBytes& path, TFileAttributes bits) {
  TBytes letters;
  for (const auto& [bit, letter] : StoredLetters) {
    if (bits.Contains(bit)) letters += letter;
  }
  if (letters.empty()) return removexattr(path.c_str(), Native::StoredBitsAttribute) == 0;
  return setxattr(path.c_str(), Native::StoredBitsAttribute, letters.data(), letters.size(), 0) == 0;
}

bool IsFolder(const TBytes& path) {
  const std::optional<TFileStatus> status = Native::StatusAt(AT_FDCWD, path, TLinks::Follow);
  return status && status->IsFolder();
}

/// The `errno` value, or 0.
int MakeFolders(const TBytes& path) {
  if (IsFolder(path) || mkdir(path.c_str(), 0777) == 0) return 0;
  if (errno == ENOENT) {
    const size_t separator = path.rfind('/');
    if (separator == 0 || separator == TBytes::npos) return ENOENT;
    if (const int error = MakeFolders(path.substr(0, separator))) return error;
    if (mkdir(path.c_str(), 0777) == 0) return 0;
  }
  const int error = errno;
  return IsFolder(path) ? 0 : error;  // somebody else may have made it just now
}

bool MayAccess(StringView path, int how) {
  return faccessat(AT_FDCWD, ToNativePath(path).c_str(), how, AT_EACCESS) == 0;
}

timespec ToTimespec(const std::optional<TFileTime>& time) {
  return time ? timespec{time->Seconds, time->NanoSeconds} : timespec{0, UTIME_OMIT};
}

struct TOpenFolder {
  THandle Handle;
  std::vector<TFolderEntry> Entries;
};

TOpenFolder OpenAndList(int parent, const TBytes& nativeName, TLinks links, StringView path,
                        const TEntryFilter& isWanted = {}) {
  TOpenFolder folder{Native::OpenFolderAt(parent, nativeName, links)};
  if (!folder.Handle) throw EOSError(errno, u"list directory", path);
  folder.Entries = Native::ListOpenFolder(folder.Handle, path, isWanted);
  return folder;
}

/// False once the walk was stopped.
bool Walk(const TOpenFolder& folder, const std::function<TWalkStep(const TFolderEntry&)>& visit,
          const TWalkOptions& options) {
  for (const TFolderEntry& entry : folder.Entries) {
    Native::RaiseIfCancelled(options.IsCancelled);
    const TWalkStep step = visit(entry);
    if (step == TWalkStep::Stop) return false;
    if (step == TWalkStep::SkipFolder || !entry.IsRealFolder()) continue;

    TOpenFolder inner;
    try {
      inner = OpenAndList(folder.Handle.Get(), ToNativeText(entry.Name), TLinks::Keep, entry.Path);
    } catch (const EOSError& error) {
      if (error.Code() == ENOENT) continue;
      if (!options.OnError) throw;
      options.OnError(entry, error);
      continue;
    }
    if (!Walk(inner, visit, options)) return false;
    if (options.OnLeave) options.OnLeave(entry);
  }
  return true;
}

}  // namespace

bool TFileStatus::MayAwaitItsLock() const {
  // Far longer than the few instructions between creating a file and locking it, even on a machine under load.
  constexpr int64_t GraceSeconds = 60;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return Size == 0 && now.tv_sec - Modified.Seconds < GraceSeconds;
}

TFileTime TFileTime::FromLocal(TDateTime local) {
  const int64_t milliSeconds = LocalToUnixMilliSeconds(local);
  const int64_t fraction = (milliSeconds % 1000 + 1000) % 1000;
  return {(milliSeconds - fraction) / 1000, static_cast<uint32_t>(fraction * 1'000'000)};
}

TDateTime TFileTime::ToLocal() const { return UnixMilliSecondsToLocal(Seconds * 1000 + NanoSeconds / 1'000'000); }

std::optional<TFileStatus> FindFileStatus(StringView path, TLinks links) {
  // With a trailing separator the system would follow a link.
  const TBytes native = links == TLinks::Keep ? ToNativePath(ExcludeTrailingPathDelimiter(path)) : ToNativePath(path);
  return Native::StatusAt(AT_FDCWD, native, links);
}

TFileStatus GetFileStatus(StringView path, TLinks links) {
  const std::optional<TFileStatus> status = FindFileStatus(path, links);
  if (!status) throw EOSError(errno, u"access", path);
  return *status;
}

bool FileExists(StringView path) {
  const std::optional<TFileStatus> status = FindFileStatus(path);
  return status && !status->IsFolder();
}

bool DirectoryExists(StringView path) { return IsFolder(ToNativePath(path)); }

bool PathExists(StringView path) { return FindFileStatus(path, TLinks::Keep).has_value(); }

bool IsSameFile(StringView left, StringView right) {
  const std::optional<TFileStatus> first = FindFileStatus(left);
  const std::optional<TFileStatus> second = FindFileStatus(right);
  return first && second && first->IsSameFile(*second);
}

bool IsWritable(StringView path) {
  const std::optional<TFileStatus> status = FindFileStatus(path);
  return status && !status->IsReadOnly() && MayAccess(path, W_OK);
}

bool IsExecutable(StringView path) { return FileExists(path) && MayAccess(path, X_OK); }

void CreateDir(const TGuardedPath& path) {
  if (mkdir(ToNativePath(path).c_str(), 0777) != 0) throw EOSError(errno, u"create directory", path);
}

namespace {

/// The `errno` value, or 0. Below a lead each folder is made in the one above it, as it was reached.
int MakeFolders(const TGuardedPath& path) {
  try {
    const TReachedPath at(path, u"create directory", TReachedPath::TEnd::Named, TReachedPath::TWay::Made);
    if (at.Folder() == AT_FDCWD) return MakeFolders(ToNativePath(path));
    if (mkdirat(at.Folder(), at.Name().c_str(), 0777) == 0) return 0;
    const int error = errno;
    const std::optional<TFileStatus> status = Native::StatusAt(at.Folder(), at.Name(), TLinks::Follow);
    return status && status->IsFolder() ? 0 : error;
  } catch (const EGuardedPath&) {
    throw;  // a refusal says why
  } catch (const EOSError& error) {
    return error.Code();
  }
}

}  // namespace

void ForceDirectories(const TGuardedPath& path) {
  if (const int error = MakeFolders(path)) throw EOSError(error, u"create directory", path);
}

bool TryForceDirectories(const TGuardedPath& path) {
  try {
    return MakeFolders(path) == 0;
  } catch (const EGuardedPath&) {
    return false;
  }
}

void SetFileTime(const TGuardedPath& path, std::optional<TFileTime> modified, std::optional<TFileTime> accessed) {
  const timespec times[] = {ToTimespec(accessed), ToTimespec(modified)};
  const TReachedPath at(path, u"set the time of");
  if (utimensat(at.Folder(), at.Name().c_str(), times, 0) != 0) throw EOSError(errno, u"set the time of", path);
}

TFileAttributes GetFileAttributes(StringView path, TFileAttributes wanted) {
  return GetFileAttributes(path, GetFileStatus(path), wanted);
}

TFileAttributes GetFileAttributes(StringView path, const TFileStatus& status, TFileAttributes wanted) {
  const String name = ExtractFileName(ExcludeTrailingPathDelimiter(path));
  TFileAttributes found;
  found.Set(ReadOnly, status.IsReadOnly());
  found.Set(Hidden, name.starts_with(u'.') && name != u"." && name != u"..");
  found.Set(System, status.Kind == TFileKind::Special);
  if (!((wanted & Storable) - found).IsEmpty()) found = found | ReadStoredBits(ToNativePath(path));
  return found & wanted;
}

void ChangeFileAttributes(const TGuardedPath& path, TFileAttributes set, TFileAttributes clear) {
  // The bits are reached through the folder that was reached, which only a name through /proc can do for them.
  const TReachedPath at(path, u"set the attributes of");
  const TBytes native = at.Anywhere();
  const std::optional<TFileStatus> status = Native::StatusAt(at.Folder(), at.Name(), TLinks::Follow);
  if (!status) throw EOSError(errno, u"access", path);
  const uint32_t oldMode = status->Mode;
  uint32_t mode = oldMode;
  const auto changeMode = [&](uint32_t newMode) {
    if (newMode != mode && fchmodat(at.Folder(), at.Name().c_str(), newMode, 0) != 0)
      throw EOSError(errno, u"set the attributes of", path);
    mode = newMode;
  };

  const TFileAttributes stored = ReadStoredBits(native);
  if (const TFileAttributes newBits = ((stored - clear) | set) & Storable; newBits != stored) {
    changeMode(oldMode | S_IWUSR);  // only a writable file takes extended attributes
    if (!WriteStoredBits(native, newBits)) {
      const EOSError error(errno, u"set the attributes of", path);
      changeMode(oldMode);
      throw error;
    }
  }
  if (set.Contains(ReadOnly)) {
    changeMode(oldMode & ~0222u);
  } else {
    changeMode(clear.Contains(ReadOnly) ? oldMode | S_IWUSR : oldMode);
  }
}

std::vector<TFolderEntry> ListFolder(StringView folder, StringView mask) {
  if (HasWildcards(mask))
    return ListFolder(folder, [mask](StringView name, bool) { return MatchesSearchMask(name, mask); });
  // A plain name matches only the entry of that very name, so the folder is not read: many names in a large folder
  // would cost the square of its size. A name that a listing could not give back matches nothing.
  const THandle handle = Native::OpenFolderAt(AT_FDCWD, ToNativePath(folder), TLinks::Follow);
  if (!handle) throw EOSError(errno, u"list directory", folder);
  const TBytes name = ToNativeText(mask);
  const bool isListable = !mask.empty() && mask != u"." && mask != u".." &&
                          name.find_first_of(std::string_view("/\0", 2)) == TBytes::npos &&
                          FromNativePath(name) == mask;
  std::vector<TFolderEntry> entries;
  if (!isListable) return entries;
  if (std::optional<TFolderEntry> entry = Native::EntryOfOpenFolder(handle, folder, name)) entries.push_back(*entry);
  return entries;
}

std::vector<TFolderEntry> ListFolder(StringView folder, const TEntryFilter& isWanted) {
  return OpenAndList(AT_FDCWD, ToNativePath(folder), TLinks::Follow, folder, isWanted).Entries;
}

/// Enters each subfolder through the descriptor of the folder that listed it, never through a link, so that one swapped
/// for a link meanwhile leads nowhere.
static bool SearchFolder(int parent, const TBytes& nativeName, TLinks links, StringView folder, StringView subfolder,
                         StringView mask, const TSpecVisitor& visit, const TFolderFilter& enters) {
  const StringView named = folder.empty() ? u"." : folder;
  const THandle handle = Native::OpenFolderAt(parent, nativeName, links);
  if (!handle) {
    // What is no folder, or one that cannot be reached, has no matches; nor has a link that has taken a folder's place.
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR || error == ELOOP || !DirectoryExists(named)) return true;
    throw EOSError(error, u"list directory", named);
  }
  const TEntryFilter isWanted = [&](StringView name, bool) { return enters || MatchesSearchMask(name, mask); };
  std::vector<TFolderEntry> entries = Native::ListOpenFolder(handle, named, isWanted);
  for (TFolderEntry& entry : entries) {
    if (folder.empty()) {
      entry.Path = entry.Name;
      entry.Found = Native::TFoundEntries::Of(entry.Name);
    }
    if ((!enters || MatchesSearchMask(entry.Name, mask)) && !visit(entry, subfolder)) return false;
  }
  return !enters || std::ranges::all_of(entries, [&](const TFolderEntry& entry) {
    return !entry.IsRealFolder() || !enters(entry) ||
           SearchFolder(handle.Get(), ToNativeText(entry.Name), TLinks::Keep, entry.Path, subfolder + entry.Name + u"/",
                        mask, visit, enters);
  });
}

bool SearchFileSpec(StringView spec, const TSpecVisitor& visit, const TFolderFilter& enters) {
  const String mask = ExtractFileName(spec);
  const String folder = ExtractFilePath(spec);
  return mask.empty() || SearchFolder(AT_FDCWD, ToNativePath(folder.empty() ? u"." : folder), TLinks::Follow, folder,
                                      {}, mask, visit, enters);
}

namespace Native {

/// `prefix` is the folder's path with a separator after it.
static std::optional<TFolderEntry> EntryAt(const THandle& folder, StringView path, StringView prefix, TBytesView bytes,
                                           String name) {
  const TBytes raw(bytes);
  std::optional<TFileStatus> status = StatusAt(folder.Get(), raw, TLinks::Keep);
  if (!status && errno == ENOENT) return std::nullopt;
  if (!status) throw EOSError(errno, u"list directory", path);
  const bool isLink = status->Kind == TFileKind::Link;
  if (isLink) status = StatusAt(folder.Get(), raw, TLinks::Follow).value_or(*status);
  String entryPath = prefix + name;
  TFoundPath found = TFoundEntries::Of(entryPath);
  return TFolderEntry{std::move(name), std::move(entryPath), std::move(found), *status, isLink};
}

std::optional<TFolderEntry> EntryOfOpenFolder(const THandle& folder, StringView path, TBytesView name) {
  return EntryAt(folder, path, IncludeTrailingPathDelimiter(NormalizeSeparators(path)), name, FromNativePath(name));
}

std::vector<TFolderEntry> ListOpenFolder(const THandle& folder, StringView path, const TEntryFilter& isWanted) {
  std::vector<TFolderEntry> entries;
  const String prefix = IncludeTrailingPathDelimiter(NormalizeSeparators(path));
  const auto add = [&](TBytesView bytes, bool mayBeFolder) {
    String name = FromNativePath(bytes);
    if (isWanted && !isWanted(name, mayBeFolder)) return;
    // One that is gone since the listing is left out.
    if (std::optional<TFolderEntry> entry = EntryAt(folder, path, prefix, bytes, std::move(name)))
      entries.push_back(std::move(*entry));
  };
  if (!ForEachName(folder, add)) throw EOSError(errno, u"list directory", path);
  std::ranges::sort(entries, [](const TFolderEntry& left, const TFolderEntry& right) {
    const int order = CompareText(left.Name, right.Name);
    return order != 0 ? order < 0 : left.Name < right.Name;
  });
  return entries;
}

}  // namespace Native

void WalkFolder(StringView folder, const std::function<TWalkStep(const TFolderEntry&)>& visit,
                const TWalkOptions& options) {
  Walk(OpenAndList(AT_FDCWD, ToNativePath(folder), TLinks::Follow, folder), visit, options);
}

}  // namespace Norvik::Os
