#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdio>

#include "Platform/Files/File.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/Native.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/ReachedPath.h"
#include "Platform/Rtl/Finally.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Os {
namespace {

/// How much is copied between two looks at the cancel flag.
constexpr size_t CopyStep = 16 << 20;
constexpr size_t BufferSize = 128 << 10;

/// An entry as a changing call reaches it: a folder's descriptor, or `AT_FDCWD`, and a name in it.
struct TAt {
  int Folder{AT_FDCWD};
  TBytes Name;

  TAt Beside(TBytes name) const { return {Folder, Name.substr(0, Name.rfind('/') + 1) + name}; }
  /// The folder that holds it, for a call that opens a folder.
  TBytes FolderName() const {
    const size_t slash = Name.rfind('/');
    return slash == TBytes::npos ? TBytes(".") : Name.substr(0, slash + 1);
  }
};

/// As `rename`, which some file systems offer only in the form that replaces.
bool Rename(const TAt& from, const TAt& to, TOverwrite overwrite) {
  if (overwrite == TOverwrite::Never) {
    if (renameat2(from.Folder, from.Name.c_str(), to.Folder, to.Name.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    if (Native::StatusAt(to.Folder, to.Name, TLinks::Keep)) {
      errno = EEXIST;
      return false;
    }
  }
  return renameat(from.Folder, from.Name.c_str(), to.Folder, to.Name.c_str()) == 0;
}

void SyncFolderOf(const TAt& entry) {
  if (entry.Folder == AT_FDCWD) return Native::SyncFolderOf(entry.Name);
  if (const THandle folder = Native::OpenFolderAt(entry.Folder, entry.FolderName(), TLinks::Keep)) fsync(folder.Get());
}

/// Copies up to the end that the source has now: a file that grew since it was listed is copied whole.
void CopyContents(TFile& from, TFile& to, const TCancelFlag& isCancelled, const TCopyProgress& progress) {
  int64_t done = 0;
  const auto advance = [&](int64_t count) {
    done += count;
    if (progress) progress(done);
  };
  for (;;) {
    Native::RaiseIfCancelled(isCancelled);
    const ssize_t count = copy_file_range(from.Descriptor(), nullptr, to.Descriptor(), nullptr, CopyStep, 0);
    if (count == 0 && done > 0) return;
    if (count <= 0) break;
    advance(count);
  }
  // The kernel cannot do it, or takes a file of /proc for empty. A real fault shows again here.
  const auto buffer = std::make_unique_for_overwrite<char[]>(BufferSize);
  while (const size_t count = from.Read({buffer.get(), BufferSize})) {
    Native::RaiseIfCancelled(isCancelled);
    to.Write({buffer.get(), count});
    advance(static_cast<int64_t>(count));
  }
}

/// How a file without a name gets one: through its descriptor, which needs a privilege, through its link in /proc, or,
/// where neither works, not at all; then no copy is made without a name.
enum class TNaming { Descriptor, Proc, None };
std::atomic<TNaming> naming = TNaming::Descriptor;

/// Gives an open file that has no name yet the name `entry`, which must be free. False with `errno` set when it cannot.
bool Link(const TFile& file, const TAt& entry) {
  if (naming == TNaming::Descriptor) {
    if (linkat(file.Descriptor(), "", entry.Folder, entry.Name.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno != ENOENT) return false;
    naming = TNaming::Proc;
  }
  const std::string proc = "/proc/self/fd/" + std::to_string(file.Descriptor());
  if (linkat(AT_FDCWD, proc.c_str(), entry.Folder, entry.Name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  // The target's folder may have gone since; only a missing /proc ends naming for good.
  if (errno == ENOENT && access("/proc/self/fd", F_OK) != 0) {
    naming = TNaming::None;
    errno = ENOENT;
  }
  return false;
}

/// One copy or move. The target, and the source of a move, are reached as the guard judged them
/// (`TReachedPath`); the source of a copy, which is only read, by its name.
class TTransfer {
 public:
  TTransfer(StringView verb, StringView source, const TGuardedPath& target, TOverwrite overwrite,
            TCopyProgress progress = {})
      : FVerb(verb),
        FSource(source),
        FTarget(target),
        FOverwrite(overwrite),
        FProgress(std::move(progress)),
        FReachedTarget(target, verb) {
    FFrom = {AT_FDCWD, ToNativePath(FSource)};
    FTo = {FReachedTarget.Folder(), FReachedTarget.Name()};
  }
  TTransfer(StringView verb, const TGuardedPath& source, const TGuardedPath& target, TOverwrite overwrite,
            TCopyProgress progress = {})
      : TTransfer(verb, source.Path(), target, overwrite, std::move(progress)) {
    FReachedSource.emplace(source, verb);
    FFrom = {FReachedSource->Folder(), FReachedSource->Name()};
  }

  /// `known` is the source's status when the caller has just read it.
  void Copy(const TCancelFlag& isCancelled, const TFileStatus* known = nullptr) {
    if (FTo.Name.empty()) Fail(ENOENT);
    const TFileStatus source = known ? *known : SourceStatus(TLinks::Follow);
    // A listing reports a link that leads nowhere as a link.
    if (source.Kind == TFileKind::Link) Fail(ENOENT);
    if (EndsWithPathDelimiter(FTarget)) Fail(DirectoryExists(FTarget) ? EISDIR : ENOENT);
    if (source.Kind != TFileKind::File) Fail(source.IsFolder() ? EISDIR : ENOTSUP);
    // Not blocking guards against a pipe that took the file's place since its status was read.
    TFile from = Open(FFrom, O_RDONLY | O_NONBLOCK | O_NOCTTY, FSource);

    // Mostly the target is new. Then the copy is made without a name in the target's folder and named when it is
    // whole, which is cheaper than a draft that is renamed, and leaves nothing behind when the process is killed.
    std::optional<TFile> unnamed = CopyUnnamed(from, source, isCancelled);
    const bool wasRead = unnamed.has_value();
    if (unnamed && Link(*unnamed, FTo)) return CloseNamed(*unnamed, FTo);
    if (unnamed && errno != EEXIST) unnamed.reset();  // what is left to do copies anew

    if (const std::optional<TFileStatus> old = Native::StatusAt(FTo.Folder, FTo.Name, TLinks::Keep)) {
      CheckReplaceable(Native::StatusAt(FTo.Folder, FTo.Name, TLinks::Follow).value_or(*old));
      // A link is followed, from the folder that was reached.
      if (old->Kind == TFileKind::Link)
        FTo = {AT_FDCWD, ToNativePath(CanonicalPath(FromNativePath(FReachedTarget.Anywhere())))};
    }
    Place([&](const TAt& draft) {
      if (unnamed && Link(*unnamed, draft)) return unnamed->Close();
      if (wasRead) from.SetPosition(0);
      FillCopy(from, source, draft, TDurability::Cached, isCancelled);
    });
  }

  /// False when the two lie on different file systems.
  bool TryRename() {
    const bool isFile = SourceStatus(TLinks::Keep).Kind == TFileKind::File;
    if (!isFile && IsGuardedFolder(FSource, TLinks::Keep)) Refuse();
    if (const std::optional<TFileStatus> old = Native::StatusAt(FTo.Folder, FTo.Name, TLinks::Keep)) {
      CheckReplaceable(*old);
      if (IsGuardedFolder(FTarget, TLinks::Keep)) Refuse();
    } else if (isFile && EndsWithPathDelimiter(FTarget)) {
      Fail(ENOTDIR);
    }
    if (Rename(FFrom, FTo, FOverwrite)) return true;
    if (errno != EXDEV) Fail(errno);
    return false;
  }

  /// What follows when `TryRename` gave false.
  void MoveAcrossDevices() {
    const TFileStatus source = SourceStatus(TLinks::Keep);
    if (source.Kind == TFileKind::File) {
      PlaceCopy(source, TDurability::Synced, {});
    } else if (source.Kind == TFileKind::Link) {
      PlaceLink();
    } else {
      Fail(EXDEV);
    }
    SyncFolderOf(FTo);
    if (unlinkat(FFrom.Folder, FFrom.Name.c_str(), 0) != 0) Fail(errno);
  }

  [[noreturn]] void Fail(int code) const { Fail(code, SysErrorMessage(code)); }

 private:
  enum class TDurability { Cached, Synced };

  [[noreturn]] void Fail(int code, StringView reason) const { throw EOSError(code, Message(reason)); }
  [[noreturn]] void Refuse() const { throw EGuardedPath(EPERM, Message(SysErrorMessage(EPERM))); }
  String Message(StringView reason) const {
    return Format(u"Cannot %s \"%s\" to \"%s\". %s", FVerb, FSource, FTarget, reason);
  }

  TFileStatus SourceStatus(TLinks links) const {
    const std::optional<TFileStatus> status = Native::StatusAt(FFrom.Folder, FFrom.Name, links);
    if (!status) Fail(errno);
    if (FTo.Name.empty()) Fail(ENOENT);
    return *status;
  }

  void CheckReplaceable(const TFileStatus& old) const {
    const std::optional<TFileStatus> source = Native::StatusAt(FFrom.Folder, FFrom.Name, TLinks::Follow);
    const std::optional<TFileStatus> target = Native::StatusAt(FTo.Folder, FTo.Name, TLinks::Follow);
    if (source && target && source->IsSameFile(*target)) Fail(EINVAL, u"They are the same file");
    if (FOverwrite == TOverwrite::Never) Fail(EEXIST);
    if (old.Kind == TFileKind::Special) Fail(ENOTSUP);
    if (old.IsReadOnly() && FOverwrite != TOverwrite::Always) Fail(EACCES);
  }

  /// Has `make` create an entry beside the target, and gives it the target's name.
  void Place(const std::function<void(const TAt&)>& make) const {
    TAt draft{FTo.Folder, Native::TemporaryNameBeside(FTo.Name)};
    const Finally discard([&] {
      if (!draft.Name.empty()) unlinkat(draft.Folder, draft.Name.c_str(), 0);
    });
    make(draft);
    if (!Rename(draft, FTo, FOverwrite)) Fail(errno);
    draft.Name.clear();
  }

  TFile Open(const TAt& entry, int flags, StringView path) const {
    THandle handle(openat(entry.Folder, entry.Name.c_str(), flags | O_CLOEXEC, 0600));
    if (!handle) Fail(errno);
    return TFile(std::move(handle), path);
  }

  void PlaceCopy(const TFileStatus& source, TDurability durability, const TCancelFlag& isCancelled) const {
    // As in `Copy`: a pipe may have taken the file's place since its status was read.
    TFile from = Open(FFrom, O_RDONLY | O_NONBLOCK | O_NOCTTY, FSource);
    Place([&](const TAt& draft) { FillCopy(from, source, draft, durability, isCancelled); });
  }

  /// Copies into a new file `draft`.
  void FillCopy(TFile& from, const TFileStatus& source, const TAt& draft, TDurability durability,
                const TCancelFlag& isCancelled) const {
    TFile to = Open(draft, O_WRONLY | O_CREAT | O_EXCL, FTarget);
    CopyInto(from, to, source, isCancelled);
    if (durability == TDurability::Synced) to.Sync();
    to.Close();
  }

  /// A copy in a file without a name, or nothing when the target's file system makes none.
  std::optional<TFile> CopyUnnamed(TFile& from, const TFileStatus& source, const TCancelFlag& isCancelled) const {
    if (naming == TNaming::None) return std::nullopt;
    THandle handle(openat(FTo.Folder, FTo.FolderName().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    if (!handle) return std::nullopt;  // a draft then tries it again, and fails as it does
    TFile to(std::move(handle), FTarget);
    CopyInto(from, to, source, isCancelled);
    return to;
  }

  /// Gives the contents, the stored bits, the mode and the time of the source to a file that is not in place yet.
  void CopyInto(TFile& from, TFile& to, const TFileStatus& source, const TCancelFlag& isCancelled) const {
    CopyContents(from, to, isCancelled, FProgress);
    // A file system that knows no modes or attributes still takes the copy.
    Native::CopyStoredBits(from.Descriptor(), to.Descriptor());
    fchmod(to.Descriptor(), source.Mode & ~(S_ISUID | S_ISGID));
    const timespec times[] = {{0, UTIME_OMIT}, {source.Modified.Seconds, source.Modified.NanoSeconds}};
    futimens(to.Descriptor(), times);
  }

  /// A write that fails only at the end takes the new name away again.
  static void CloseNamed(TFile& file, const TAt& entry) {
    try {
      file.Close();
    } catch (const EOSError&) {
      unlinkat(entry.Folder, entry.Name.c_str(), 0);
      throw;
    }
  }

  void PlaceLink() const {
    Place([&](const TAt& draft) {
      char text[PATH_MAX + 1] = {};
      if (readlinkat(FFrom.Folder, FFrom.Name.c_str(), text, PATH_MAX) < 0 ||
          symlinkat(text, draft.Folder, draft.Name.c_str()) != 0)
        Fail(errno);
    });
  }

  const StringView FVerb, FSource, FTarget;
  const TOverwrite FOverwrite;
  const TCopyProgress FProgress;
  const TReachedPath FReachedTarget;
  std::optional<TReachedPath> FReachedSource;
  TAt FFrom, FTo;
};

}  // namespace

void CopyFile(StringView source, const TGuardedPath& target, TOverwrite overwrite, const TCancelFlag& isCancelled,
              const TCopyProgress& progress) {
  TTransfer(u"copy", source, target, overwrite, progress).Copy(isCancelled);
}

void CopyFile(const TFolderEntry& source, const TGuardedPath& target, TOverwrite overwrite,
              const TCancelFlag& isCancelled, const TCopyProgress& progress) {
  TTransfer(u"copy", source.Path, target, overwrite, progress).Copy(isCancelled, &source.Status);
}

void RenamePath(const TGuardedPath& source, const TGuardedPath& target, TOverwrite overwrite) {
  TTransfer transfer(u"rename", source, target, overwrite);
  if (!transfer.TryRename()) transfer.Fail(EXDEV);
}

void MovePath(const TGuardedPath& source, const TGuardedPath& target, TOverwrite overwrite,
              const TCopyProgress& progress) {
  TTransfer transfer(u"move", source, target, overwrite, progress);
  if (!transfer.TryRename()) transfer.MoveAcrossDevices();
}

}  // namespace Norvik::Os
