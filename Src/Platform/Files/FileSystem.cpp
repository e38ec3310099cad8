/*
 * Answers questions about single paths by way of `FindFileStatus`, and goes through folders in two
 * ways. `WalkFolder` visits a folder's entries one by one and descends as soon as it meets a real
 * subfolder, while `SearchFileSpec` visits all matches of a folder before it enters any subfolder.
 * Both list a folder in full through an open descriptor, and open each inner folder by its bare
 * name relative to that descriptor with `TLinks::Keep`. Only the starting folder may therefore be
 * reached through a link. A visitor's wish to stop travels up the recursion as false.
 */
#include "Platform/Files/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <ctime>

#include "Platform/Files/Native.h"
#include "Platform/Files/Path.h"

namespace Norvik::Os {

namespace {

using enum TFileAttribute;

bool IsFolder(const TBytes& path) {
  const std::optional<TFileStatus> status = Native::StatusAt(AT_FDCWD, path, TLinks::Follow);
  return status && status->IsFolder();
}

// Asks for the effective user, as an open would, where plain `access` asks for the real one.
bool MayAccess(StringView path, int how) {
  return faccessat(AT_FDCWD, ToNativePath(path).c_str(), how, AT_EACCESS) == 0;
}

struct TOpenFolder {
  THandle Handle;
  std::vector<TFolderEntry> Entries;
  /// How many real folders below the first one it lies.
  size_t Depth{0};
};

TOpenFolder OpenAndList(int parent, const TBytes& nativeName, TLinks links, StringView path,
                        const TEntryFilter& isWanted = {}, size_t depth = 0) {
  TOpenFolder folder{Native::OpenFolderAt(parent, nativeName, links), {}, depth};
  if (!folder.Handle) throw EOSError(errno, u"list directory", path);
  folder.Entries = Native::ListOpenFolder(folder.Handle, path, isWanted, depth);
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
    // Only the opening and listing are guarded. The recursion stays outside, so that an error
    // raised by `visit` further down is not taken for a folder that cannot be listed.
    try {
      inner =
          OpenAndList(folder.Handle.Get(), ToNativeText(entry.Name), TLinks::Keep, entry.Path, {}, folder.Depth + 1);
    } catch (const EOSError& error) {
      // The folder was removed after its parent was listed, perhaps by `visit` itself, so it is
      // passed over without `OnError` or `OnLeave`.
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

std::optional<TFileStatus> FindFileStatus(StringView path, TLinks links) {
  // With a trailing separator the system would follow a link.
  const TBytes native = links == TLinks::Keep ? ToNativePath(ExcludeTrailingPathDelimiter(path)) : ToNativePath(path);
  return Native::StatusAt(AT_FDCWD, native, links);
}

TFileStatus GetFileStatus(StringView path, TLinks links) {
  const std::optional<TFileStatus> status = FindFileStatus(path, links);
  // The reason is still the `errno` that the failed lookup left, so a call put in between could
  // change what is reported.
  if (!status) throw EOSError(errno, u"access", path);
  return *status;
}

bool FileExists(StringView path) {
  const std::optional<TFileStatus> status = FindFileStatus(path);
  return status && !status->IsFolder();
}

bool DirectoryExists(StringView path) { return IsFolder(ToNativePath(path)); }

// `Keep` looks at the link itself, which is why one that leads nowhere still counts.
bool PathExists(StringView path) { return FindFileStatus(path, TLinks::Keep).has_value(); }

bool IsSameFile(StringView left, StringView right) {
  const std::optional<TFileStatus> first = FindFileStatus(left);
  const std::optional<TFileStatus> second = FindFileStatus(right);
  return first && second && first->IsSameFile(*second);
}

bool IsWritable(StringView path) {
  const std::optional<TFileStatus> status = FindFileStatus(path);
  // Both tests are needed: for root the system grants write access even where the mode has no
  // write bits.
  return status && !status->IsReadOnly() && MayAccess(path, W_OK);
}

bool IsExecutable(StringView path) { return FileExists(path) && MayAccess(path, X_OK); }

TFileAttributes GetFileAttributes(StringView path, TFileAttributes wanted) {
  return GetFileAttributes(path, GetFileStatus(path), wanted);
}

TFileAttributes GetFileAttributes(const TFolderEntry& entry, TFileAttributes wanted) {
  return GetFileAttributes(entry.Path, entry.Status, wanted);
}

TFileAttributes GetFileAttributes(StringView path, const TFileStatus& status, TFileAttributes wanted) {
  // Without its trailing separator, "/home/.cache/" yields the name ".cache" and is found to be
  // hidden.
  const String name = ExtractFileName(ExcludeTrailingPathDelimiter(path));
  TFileAttributes found;
  found.Set(ReadOnly, status.IsReadOnly());
  found.Set(Hidden, name.starts_with(u'.') && name != u"." && name != u"..");
  found.Set(System, status.Kind == TFileKind::Special);
  // Reads the stored bits only if a wanted one is still open after the name and status were
  // judged. With `wanted` as `Hidden` alone, ".git" is settled by its name and costs no further
  // call.
  if (!((wanted & Native::StorableBits) - found).IsEmpty()) found = found | Native::ReadStoredBits(ToNativePath(path));
  return found & wanted;
}

TListedFolder::TListedFolder(StringView folder)
    : FPath(folder), FHandle(Native::OpenFolderAt(AT_FDCWD, ToNativePath(folder), TLinks::Follow)) {
  if (!FHandle) throw EOSError(errno, u"list directory", folder);
}

std::vector<TFolderEntry> TListedFolder::List(StringView mask) const {
  if (HasWildcards(mask)) return List([mask](StringView name, bool) { return MatchesSearchMask(name, mask); });
  // A plain name matches only the entry of that very name, so the folder is not read: many names in a large folder
  // would cost the square of its size. A name that a listing could not give back matches nothing.
  const TBytes name = ToNativeText(mask);
  // "a/b" would reach into an inner folder, and a zero character would cut the name short in a
  // system call. The explicit length 2 keeps that zero in the searched set.
  const bool isListable = !mask.empty() && mask != u"." && mask != u".." &&
                          name.find_first_of(std::string_view("/\0", 2)) == TBytes::npos &&
                          FromNativePath(name) == mask;
  std::vector<TFolderEntry> entries;
  if (!isListable) return entries;
  if (std::optional<TFolderEntry> entry = Native::EntryOfOpenFolder(FHandle, FPath, name, FDepth))
    entries.push_back(*entry);
  return entries;
}

std::vector<TFolderEntry> TListedFolder::List(const TEntryFilter& isWanted) const {
  return Native::ListOpenFolder(FHandle, FPath, isWanted, FDepth);
}

// Opens the bare name relative to this folder's descriptor, so renaming a parent meanwhile does
// not lead elsewhere. The result owns its own descriptor and does not depend on this object.
TListedFolder TListedFolder::Enter(const TFolderEntry& folder) const {
  THandle inner = Native::OpenFolderAt(FHandle.Get(), ToNativeText(folder.Name), TLinks::Keep);
  if (!inner) throw EOSError(errno, u"list directory", folder.Path);
  return TListedFolder(folder.Path, std::move(inner), FDepth + 1);
}

std::vector<TFolderEntry> ListFolder(StringView folder, StringView mask) { return TListedFolder(folder).List(mask); }

std::vector<TFolderEntry> ListFolder(StringView folder, const TEntryFilter& isWanted) {
  return TListedFolder(folder).List(isWanted);
}

/// Enters each subfolder through the descriptor of the folder that listed it, never through a link, so that one swapped
/// for a link meanwhile leads nowhere.
static bool SearchFolder(int parent, const TBytes& nativeName, TLinks links, StringView folder, StringView subfolder,
                         size_t depth, StringView mask, const TSpecVisitor& visit, const TFolderFilter& enters) {
  const StringView named = folder.empty() ? u"." : folder;
  // Shared with every entry found here, so the descriptor stays open as long as a visitor keeps a
  // copy of one of them.
  const auto handle = std::make_shared<const THandle>(Native::OpenFolderAt(parent, nativeName, links));
  if (!*handle) {
    // What is no folder, or one that cannot be reached, has no matches; nor has a link that has taken a folder's place.
    const int error = errno;
    // The code was saved first because `DirectoryExists` makes system calls of its own. A folder
    // that exists but may not be read still raises.
    if (error == ENOENT || error == ENOTDIR || error == ELOOP || !DirectoryExists(named)) return true;
    throw EOSError(error, u"list directory", named);
  }
  // When subfolders are entered, every name must be listed, since a folder "lib" has to be
  // searched for "*.c" although it does not match. The mask is then applied before `visit`.
  const TEntryFilter isWanted = [&](StringView name, bool) { return enters || MatchesSearchMask(name, mask); };
  std::vector<TFolderEntry> entries = Native::ListOpenFolder(*handle, named, isWanted, depth);
  for (TFolderEntry& entry : entries) {
    entry.Listing = handle;
    // For a spec without a folder, such as "*.c", the paths are given as "a.c" and not "./a.c".
    // Deeper levels get the entry's path as their folder and need no such change.
    if (folder.empty()) {
      entry.Path = entry.Name;
      entry.Found = Native::TFoundEntries::Of(entry.Name);
    }
    if ((!enters || MatchesSearchMask(entry.Name, mask)) && !visit(entry, subfolder)) return false;
  }
  return !enters || std::ranges::all_of(entries, [&](const TFolderEntry& entry) {
    return !entry.IsRealFolder() || !enters(entry) ||
           SearchFolder(handle->Get(), ToNativeText(entry.Name), TLinks::Keep, entry.Path,
                        subfolder + entry.Name + u"/", depth + 1, mask, visit, enters);
  });
}

bool SearchFileSpec(StringView spec, const TSpecVisitor& visit, const TFolderFilter& enters) {
  const String mask = ExtractFileName(spec);
  const String folder = ExtractFilePath(spec);
  // A spec that ends in a separator, such as "src/", has an empty mask: nothing is visited and the
  // search counts as complete.
  return mask.empty() || SearchFolder(AT_FDCWD, ToNativePath(folder.empty() ? u"." : folder), TLinks::Follow, folder,
                                      {}, 0, mask, visit, enters);
}

void WalkFolder(StringView folder, const std::function<TWalkStep(const TFolderEntry&)>& visit,
                const TWalkOptions& options) {
  // The starting folder is opened outside `Walk`, so a failure there raises even when `OnError` is
  // given.
  Walk(OpenAndList(AT_FDCWD, ToNativePath(folder), TLinks::Follow, folder), visit, options);
}

}  // namespace Norvik::Os
