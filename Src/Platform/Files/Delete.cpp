#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/Files/FileOperations.h"
#include "Platform/Files/Native.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/ReachedPath.h"

namespace Norvik::Os {
namespace {

/// The status of an entry that may be deleted, as it was reached. A folder is judged by the identity of what was
/// reached, so that no name on its way is resolved again; a link, which goes itself, by the place that it stands in.
TFileStatus StatusForDeletion(const TReachedPath& at, StringView path, StringView verb) {
  const std::optional<TFileStatus> status = Native::StatusAt(at.Folder(), at.Name(), TLinks::Keep);
  if (!status) throw EOSError(errno, verb, path);
  const bool isGuarded = status->IsFolder() ? IsGuardedFolder(*status, at.Judgment())
                                            : status->Kind == TFileKind::Link && IsGuardedFolder(path, TLinks::Keep);
  if (isGuarded) throw EGuardedPath(EPERM, verb, path);
  return *status;
}

bool IsMountPoint(const THandle& folder) {
  struct statx own, parent;
  if (statx(folder.Get(), "", AT_EMPTY_PATH, 0, &own) != 0) return false;
  if (own.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) return own.stx_attributes & STATX_ATTR_MOUNT_ROOT;
  return statx(folder.Get(), "..", 0, 0, &parent) == 0 &&
         (own.stx_dev_major != parent.stx_dev_major || own.stx_dev_minor != parent.stx_dev_minor);
}

/// Opens a folder below `parent` without following a link. Forcing gives its owner all rights on it, so that it can be
/// emptied, unless it is the root of another file system.
THandle OpenInner(int parent, const TBytes& name, uint32_t mode, TDeletion deletion) {
  THandle folder = Native::OpenFolderAt(parent, name, TLinks::Keep);
  if (deletion == TDeletion::Plain || (mode & S_IRWXU) == S_IRWXU || (folder && IsMountPoint(folder))) return folder;
  if (folder) {
    fchmod(folder.Get(), mode | S_IRWXU);
  } else {
    fchmodat(parent, name.c_str(), mode | S_IRWXU, AT_SYMLINK_NOFOLLOW);
    folder = Native::OpenFolderAt(parent, name, TLinks::Keep);
  }
  return folder;
}

/// Deletes anything but a real folder, as `DeleteFile` does.
void DeleteFileAt(int folder, const TBytes& name, StringView path, TDeletion deletion) {
  const std::optional<TFileStatus> status = Native::StatusAt(folder, name, TLinks::Keep);
  if (!status) throw EOSError(errno, u"delete file", path);
  if (status->IsFolder()) throw EOSError(EISDIR, u"delete file", path);
  if (status->IsReadOnly() && deletion == TDeletion::Plain) throw EOSError(EACCES, u"delete file", path);
  if (unlinkat(folder, name.c_str(), 0) != 0) throw EOSError(errno, u"delete file", path);
}

/// Works through descriptors, so a folder that is swapped for a link meanwhile cannot lead it out of the tree.
class TTreeDeleter {
 public:
  TTreeDeleter(TDeletion deletion, const TCancelFlag& isCancelled, TDeletionObserver& observer)
      : FDeletion(deletion), FIsCancelled(isCancelled), FObserver(observer) {}

  void Empty(const THandle& folder, StringView path) {
    const std::optional<std::vector<TBytes>> names = Native::ReadNames(folder);
    if (!names) return Fail(errno, path);
    for (const TBytes& name : *names) {
      Native::RaiseIfCancelled(FIsCancelled);
      Remove(folder.Get(), name, CombinePath(path, FromNativePath(name)));
    }
  }

  void Remove(int parent, const TBytes& name, StringView path) {
    const std::optional<TFileStatus> status = Native::StatusAt(parent, name, TLinks::Keep);
    if (!status) return Fail(errno, path);
    if (status->IsFolder()) return RemoveFolder(parent, name, status->Mode, path);
    FObserver.BeforeFile(path);
    const int code = status->IsReadOnly() && FDeletion == TDeletion::Plain ? EACCES : Unlink(parent, name, 0);
    if (code == 0) return FObserver.FileDeleted(path);
    FObserver.FileFailed(path, code);
    Fail(code, path);
  }

  void RaiseFirstFailure() const {
    if (FFailure) throw *FFailure;
  }

  /// What has gone already counts as deleted.
  static int Unlink(int parent, const TBytes& name, int flags) {
    return unlinkat(parent, name.c_str(), flags) == 0 || errno == ENOENT ? 0 : errno;
  }

 private:
  void RemoveFolder(int parent, const TBytes& name, uint32_t mode, StringView path) {
    THandle folder = OpenInner(parent, name, mode, FDeletion);
    if (folder && IsMountPoint(folder)) return Fail(EBUSY, path);
    const int openError = folder ? 0 : errno;
    FObserver.BeforeEmptying(path);
    if (folder) Empty(folder, path);
    const auto remove = [&] {
      const int code = Unlink(parent, name, AT_REMOVEDIR);
      return code != 0 && openError != 0 ? openError : code;
    };
    Fail(FObserver.RemoveFolder(path, remove), path);
  }

  void Fail(int code, StringView path) {
    if (code != 0 && code != ENOENT && !FFailure) FFailure.emplace(code, u"delete", path);
  }

  const TDeletion FDeletion;
  const TCancelFlag& FIsCancelled;
  TDeletionObserver& FObserver;
  std::optional<EOSError> FFailure;
};

}  // namespace

void DeleteFile(const TGuardedPath& path, TDeletion deletion) {
  const TReachedPath at(path, u"delete file");
  StatusForDeletion(at, path, u"delete file");
  DeleteFileAt(at.Folder(), at.Name(), path, deletion);
}

bool TryDeleteFile(const TGuardedPath& path) {
  try {
    const TReachedPath at(path, u"delete file");
    return !IsGuardedFolder(path, TLinks::Keep) && unlinkat(at.Folder(), at.Name().c_str(), 0) == 0;
  } catch (const EOSError&) {
    return false;  // a folder on the way is gone, and so is the file
  }
}

void RemoveDir(const TGuardedPath& path) {
  const String entry = EntryOf(path);
  const TReachedPath at(path, u"remove directory", TReachedPath::TEnd::Entry);
  const bool isLink = StatusForDeletion(at, entry, u"remove directory").Kind == TFileKind::Link;
  if (unlinkat(at.Folder(), at.Name().c_str(), isLink ? 0 : AT_REMOVEDIR) != 0) {
    throw EOSError(errno, u"remove directory", path);
  }
}

void DeleteTree(const TGuardedPath& path, TDeletion deletion, const TCancelFlag& isCancelled) {
  const String entry = EntryOf(path);  // the same entry, as the operation names it
  const TFileKind kind =
      StatusForDeletion(TReachedPath(path, u"remove directory", TReachedPath::TEnd::Entry), entry, u"remove directory")
          .Kind;
  if (kind == TFileKind::Link) return RemoveDir(path);
  if (kind != TFileKind::Folder) throw EOSError(ENOTDIR, u"remove directory", path);
  const TOpenedFolder folder(path, TLinks::Keep, TScope::Everything, u"remove directory", deletion);
  if (folder.IsMountPoint()) throw EOSError(EBUSY, u"delete", entry);
  TDeletionObserver nobody;
  folder.Empty(deletion, isCancelled, nobody);
  if (const int code = folder.Remove()) throw EOSError(code, u"delete", entry);
}

void CleanFolder(const TGuardedPath& path, TDeletion deletion, const TCancelFlag& isCancelled,
                 TDeletionObserver&& observer) {
  TOpenedFolder(path, TLinks::Follow, TScope::Everything, u"clean directory").Empty(deletion, isCancelled, observer);
}

TOpenedFolder::TOpenedFolder(const TGuardedPath& path, TLinks links, TScope scope, StringView verb, TDeletion deletion)
    : FPath(path) {
  const bool takesAll = scope == TScope::Everything;
  if (takesAll && IsGuardedFolder(path, links)) throw EGuardedPath(EPERM, verb, path);
  // A mask with a literal character may touch the guarded folder that the path names itself, but not one that a link
  // at its end leads to, which a swap may have put there.
  const bool namesGuarded = !takesAll && IsGuardedFolder(path, TLinks::Keep);
  const TReachedPath at(path, verb);
  int parent = AT_FDCWD;
  if (at.Folder() != AT_FDCWD) {
    // Below a lead: through the folder that the guard opened.
    FParent = THandle(fcntl(at.Folder(), F_DUPFD_CLOEXEC, 0));
    if (!FParent) throw EOSError(errno, verb, path);
    parent = FParent.Get();
    FName = at.Name();
  } else {
    const String entry = AbsolutePath(links == TLinks::Keep ? EntryOf(path) : ExcludeTrailingPathDelimiter(path));
    const String name = ExtractFileName(entry);
    if (!name.empty()) {
      FParent = Native::OpenFolderAt(AT_FDCWD, ToNativePath(ExtractFileDir(entry)), TLinks::Follow);
      if (!FParent) throw EOSError(errno, verb, path);
      parent = FParent.Get();
    }
    FName = name.empty() ? ToNativePath(entry) : ToNativeText(name);
  }
  const std::optional<TFileStatus> seen = Native::StatusAt(parent, FName, TLinks::Keep);
  if (!seen) throw EOSError(errno, verb, path);
  const THandle* lead = at.Lead();
  const bool isLeads = lead && (links == TLinks::Follow || seen->Kind != TFileKind::Link);
  if (isLeads) {
    // The lead's folder itself: emptied through what the guard opened and judged, whatever its name leads to now.
    const std::optional<TFileStatus> opened = Native::StatusAt(lead->Get(), {}, TLinks::Keep);
    FFolder = THandle(fcntl(lead->Get(), F_DUPFD_CLOEXEC, 0));
    if (FFolder && opened && deletion == TDeletion::Forced && (opened->Mode & S_IRWXU) != S_IRWXU)
      fchmod(FFolder.Get(), opened->Mode | S_IRWXU);
  } else if (links == TLinks::Follow && seen->Kind == TFileKind::Link) {
    FFolder = Native::OpenFolderAt(parent, FName, TLinks::Follow);
  } else {
    FFolder = OpenInner(parent, FName, seen->Mode, deletion);
  }
  if (!FFolder) throw EOSError(errno, verb, path);
  // The lead's folder is what the guard judged, and no swap changes it since: below a link to a home or the project's
  // folder, a mask with a literal character there is what it is in the same path written out, which names that folder
  // itself. The system's own folders stay kept from a link in a lead's own value, as from one at the end of a path.
  const bool picksInJudged = isLeads && !takesAll && !IsSystemFolder(FFolder);
  if (!namesGuarded && !picksInJudged && IsGuardedFolder(FFolder)) throw EGuardedPath(EPERM, verb, path);
}

TOpenedFolder::TOpenedFolder(String path, THandle parent, TBytes name, TDeletion deletion)
    : FPath(std::move(path)), FParent(std::move(parent)), FName(std::move(name)) {
  const std::optional<TFileStatus> seen = Native::StatusAt(FParent.Get(), FName, TLinks::Keep);
  if (seen) FFolder = OpenInner(FParent.Get(), FName, seen->Mode, deletion);
  if (!FFolder) throw EOSError(errno, u"delete", FPath);
  if (IsGuardedFolder(FFolder)) throw EGuardedPath(EPERM, u"delete", FPath);  // such as one mounted here
  if (Os::IsMountPoint(FFolder)) throw EOSError(EBUSY, u"delete", FPath);
}

std::vector<TFolderEntry> TOpenedFolder::List(StringView mask) const {
  return Native::ListOpenFolder(FFolder, FPath,
                                [mask](StringView name, bool) { return MatchesSearchMask(name, mask); });
}

void TOpenedFolder::DeleteFile(const TFolderEntry& entry, TDeletion deletion) const {
  DeleteFileAt(FFolder.Get(), ToNativeText(entry.Name), entry.Path, deletion);
}

void TOpenedFolder::Empty(TDeletion deletion, const TCancelFlag& isCancelled, TDeletionObserver& observer) const {
  TTreeDeleter deleter(deletion, isCancelled, observer);
  deleter.Empty(FFolder, ExcludeTrailingPathDelimiter(FPath));
  deleter.RaiseFirstFailure();
}

void TOpenedFolder::ClearReadOnly() const {
  const std::optional<TFileStatus> status = Native::StatusAt(FFolder.Get(), {}, TLinks::Keep);
  if (!status || (!(status->Mode & S_IWUSR) && fchmod(FFolder.Get(), status->Mode | S_IWUSR) != 0)) {
    throw EOSError(errno, u"set the attributes of", FPath);
  }
}

bool TOpenedFolder::IsMountPoint() const { return Os::IsMountPoint(FFolder); }

std::optional<String> TOpenedFolder::WayTo(StringView path) const {
  const String own = IncludeTrailingPathDelimiter(NormalizeSeparators(FPath));
  const String named = NormalizeSeparators(path);
  if (own.size() <= 1 || named.size() <= own.size() || !named.starts_with(own)) return std::nullopt;
  String way = ExcludeTrailingPathDelimiter(named.substr(own.size()));
  for (size_t start = 0; start <= way.size();) {
    const size_t end = std::min(way.find(u'/', start), way.size());
    const StringView part = StringView(way).substr(start, end - start);
    if (part.empty() || part == u"." || part == u"..") return std::nullopt;  // reached by its path alone
    start = end + 1;
  }
  return way;
}

std::pair<int, TBytes> TOpenedFolder::Reach(StringView way) const {
  const String folder = ExtractFileDir(way);
  if (folder.empty()) return {FFolder.Get(), ToNativeText(way)};
  std::vector<TBytes> names;
  for (size_t start = 0; start < folder.size();) {
    const size_t end = std::min(folder.find(u'/', start), folder.size());
    names.push_back(ToNativeText(StringView(folder).substr(start, end - start)));
    start = end + 1;
  }
  // The folders held for the entries before that are on this way are not entered again.
  size_t kept = 0;
  while (kept < FReached.size() && kept < names.size() && FReached[kept].first == names[kept]) ++kept;
  // Only the deepest of them are open, so that a deep tree holds a bounded number of descriptors.
  if (kept > 0 && !FReached[kept - 1].second) kept = 0;
  FReached.erase(FReached.begin() + static_cast<std::ptrdiff_t>(kept), FReached.end());
  for (size_t i = kept; i < names.size(); ++i) {
    THandle reached =
        Native::OpenFolderAt(i == 0 ? FFolder.Get() : FReached.back().second.Get(), names[i], TLinks::Keep);
    if (!reached) throw EOSError(errno, u"delete", CombinePath(FPath, way));
    // Another file system below the folder is left whole, as a tree's deletion leaves it.
    if (Os::IsMountPoint(reached)) throw EOSError(EBUSY, u"delete", CombinePath(FPath, way));
    FReached.emplace_back(names[i], std::move(reached));
  }
  const size_t open = std::min(FReached.size(), Native::HeldFolders);
  for (size_t i = FReached.size() - open; i-- > 0 && FReached[i].second;) FReached[i].second = THandle();
  return {FReached.back().second.Get(), ToNativeText(ExtractFileName(way))};
}

void TOpenedFolder::DeleteBelow(StringView way, TDeletion deletion) const {
  const auto [folder, name] = Reach(way);
  DeleteFileAt(folder, name, CombinePath(FPath, way), deletion);
}

bool TOpenedFolder::DeleteCopied(StringView way, const TFileStatus& copied, std::optional<TFileStatus>* left) const {
  std::pair<int, TBytes> reached;
  try {
    reached = Reach(way);
  } catch (const EOSError& error) {
    // Its folder went, with it, or something else took the folder's name, which stays.
    if (error.Code() == ENOENT || error.Code() == ENOTDIR || error.Code() == ELOOP) return true;
    throw;
  }
  const int code = Native::UnlinkIfAsCopied(reached.first, reached.second, copied, left);
  if (code != 0 && code != ESTALE) throw EOSError(code, u"delete", CombinePath(FPath, way));
  return code == 0;
}

TOpenedFolder TOpenedFolder::OpenBelow(StringView way, TDeletion deletion) const {
  const auto [folder, name] = Reach(way);
  THandle parent(fcntl(folder, F_DUPFD_CLOEXEC, 0));
  if (!parent) throw EOSError(errno, u"delete", CombinePath(FPath, way));
  return TOpenedFolder(CombinePath(FPath, way), std::move(parent), name, deletion);
}

bool TOpenedFolder::IsSameAs(const TFileStatus& status) const {
  const std::optional<TFileStatus> opened = Native::StatusAt(FFolder.Get(), {}, TLinks::Keep);
  return opened && opened->IsSameFile(status);
}

int TOpenedFolder::Remove() const {
  return TTreeDeleter::Unlink(FParent ? FParent.Get() : AT_FDCWD, FName, AT_REMOVEDIR);
}

}  // namespace Norvik::Os
