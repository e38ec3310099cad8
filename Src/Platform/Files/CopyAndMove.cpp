#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <map>
#include <mutex>
#include <ranges>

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

/// Copies up to the end that the source has now: a file that grew since it was listed is copied whole. Answers how many
/// bytes the copy holds.
int64_t CopyContents(TFile& from, TFile& to, const TCancelFlag& isCancelled, const TCopyProgress& progress) {
  int64_t done = 0;
  const auto advance = [&](int64_t count) {
    done += count;
    if (progress) progress(done);
  };
  for (;;) {
    Native::RaiseIfCancelled(isCancelled);
    const ssize_t count = copy_file_range(from.Descriptor(), nullptr, to.Descriptor(), nullptr, CopyStep, 0);
    if (count == 0 && done > 0) return done;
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
  return done;
}

/// The mode that a copy takes of `source`: the whole mode, less a set-id bit whose owner or group the copy, whose
/// status is `copy`, does not have.
uint32_t ModeFor(const TFileStatus& source, const std::optional<TFileStatus>& copy) {
  uint32_t mode = source.Mode;
  if (!copy || copy->Owner != source.Owner) mode &= ~S_ISUID;
  if (!copy || copy->Group != source.Group) mode &= ~S_ISGID;
  return mode;
}

/// The same for a file, where only a set-id bit costs a look at the copy's status, which `entry` names as
/// `Native::StatusAt` takes it.
uint32_t ModeFor(const TFileStatus& source, int folder, const TBytes& entry) {
  if (!(source.Mode & (S_ISUID | S_ISGID))) return source.Mode;
  return ModeFor(source, Native::StatusAt(folder, entry, TLinks::Keep));
}

/// Gives the entry `name` of `folder`, or the open file `folder` itself when `name` is empty, the owner and group of
/// `source` where the system lets it: an ordinary user keeps a copy of somebody else's, as with `cp -a`. The owner
/// and the group are tried apart, since a user may give a file a group of theirs.
void TakeOwnership(int folder, const TBytes& name, const TFileStatus& source) {
  const int flags = name.empty() ? AT_EMPTY_PATH : AT_SYMLINK_NOFOLLOW;
  [[maybe_unused]] const int owner = fchownat(folder, name.c_str(), source.Owner, static_cast<gid_t>(-1), flags);
  [[maybe_unused]] const int group = fchownat(folder, name.c_str(), static_cast<uid_t>(-1), source.Group, flags);
}

std::mutex MoveListenerLock;
std::function<void(StringView)> MoveListener;

void HearMove(StringView source) {
  std::function<void(StringView)> listener;
  {
    const std::lock_guard lock(MoveListenerLock);
    listener = MoveListener;
  }
  if (listener) listener(source);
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

constexpr StringView CannotCross = u"A pipe, socket or device cannot be copied to another file system";
constexpr StringView DanglingLink = u"It is a link that leads nowhere: not writing through dangling symlink";
constexpr StringView ChangedSinceCopied = u"It changed after it was copied, and stays where it was";

/// One copy or move. The target, and the source of a move, are reached as the guard judged them
/// (`TReachedPath`); the source of a copy, which is only read, by the name that the caller gave, or as the listing
/// that found it reached it, through the folders that the target's judgment holds, so that the entries of one folder
/// that a list gives one after another enter it once.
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
  TTransfer(StringView verb, const TFoundPath& source, const TGuardedPath& target, TOverwrite overwrite,
            TCopyProgress progress = {})
      : TTransfer(verb, source.Path(), target, overwrite, std::move(progress)) {
    FReachedSource.emplace(source, verb, target);
    FFrom = {FReachedSource->Folder(), FReachedSource->Name()};
  }
  TTransfer(StringView verb, const TFolderEntry& source, const TGuardedPath& target, TOverwrite overwrite,
            TCopyProgress progress = {})
      : TTransfer(verb, source.Found.Path(), target, overwrite, std::move(progress)) {
    FReachedSource.emplace(source, verb, target);
    FFrom = {FReachedSource->Folder(), FReachedSource->Name()};
  }
  TTransfer(StringView verb, const TGuardedPath& source, const TGuardedPath& target, TOverwrite overwrite,
            TCopyProgress progress = {})
      : TTransfer(verb, source.Path(), target, overwrite, std::move(progress)) {
    FReachedSource.emplace(source, verb);
    FFrom = {FReachedSource->Folder(), FReachedSource->Name()};
  }

  /// `known` is the source's status when the caller has just read it. Answers what was copied: the status of the file
  /// as it was opened, with the size that the copy holds.
  TFileStatus Copy(const TCancelFlag& isCancelled, const TFileStatus* known = nullptr,
                   TOwnership ownership = TOwnership::Copier) {
    if (FTo.Name.empty()) Fail(ENOENT);
    const TFileStatus named = known ? *known : SourceStatus(TLinks::Follow);
    // A listing reports a link that leads nowhere as a link.
    if (named.Kind == TFileKind::Link) Fail(ENOENT);
    if (EndsWithPathDelimiter(FTarget)) Fail(DirectoryExists(FTarget) ? EISDIR : ENOENT);
    if (named.Kind != TFileKind::File) Fail(named.IsFolder() ? EISDIR : ENOTSUP);
    TFile from = Open(FFrom, O_RDONLY | O_NONBLOCK | O_NOCTTY, FSource);
    TFileStatus source = OpenedStatus(from);

    // Mostly the target is new. Then the copy is made without a name in the target's folder and named when it is
    // whole, which is cheaper than a draft that is renamed, and leaves nothing behind when the process is killed.
    std::optional<TFile> unnamed = CopyUnnamed(from, source, isCancelled, ownership);
    const bool wasRead = unnamed.has_value();
    if (unnamed && Link(*unnamed, FTo)) {
      CloseNamed(*unnamed, FTo);
      return source;
    }
    if (unnamed && errno != EEXIST) unnamed.reset();  // what is left to do copies anew

    if (const std::optional<TFileStatus> old = Native::StatusAt(FTo.Folder, FTo.Name, TLinks::Keep)) {
      const std::optional<TFileStatus> reached = Native::StatusAt(FTo.Folder, FTo.Name, TLinks::Follow);
      // As `cp`: the file would be made where the link points, a name that nothing judged.
      if (!reached && old->Kind == TFileKind::Link) Fail(ENOENT, DanglingLink);
      CheckReplaceable(reached.value_or(*old), TLinks::Follow);
      // A link is followed, from the folder that was reached.
      if (old->Kind == TFileKind::Link)
        FTo = {AT_FDCWD, ToNativePath(CanonicalPath(FromNativePath(FReachedTarget.Anywhere())))};
    }
    Place([&](const TAt& draft) {
      if (unnamed && Link(*unnamed, draft)) return unnamed->Close();
      if (wasRead) from.SetPosition(0);
      source.Size = FillCopy(from, source, draft, TDurability::Cached, isCancelled, ownership);
    });
    return source;
  }

  /// Makes the target a link with the source's text. A link in the target's place is replaced itself. Answers the
  /// status of the link that was copied; `known` is its own when the caller has just read it.
  TFileStatus CopyLink(TOwnership ownership = TOwnership::Copier, const TFileStatus* known = nullptr) {
    if (FTo.Name.empty()) Fail(ENOENT);
    const TFileStatus source = known ? *known : SourceStatus(TLinks::Keep);
    if (source.Kind != TFileKind::Link) Fail(EINVAL, u"It is no link");
    if (EndsWithPathDelimiter(FTarget)) Fail(DirectoryExists(FTarget) ? EISDIR : ENOENT);
    if (const std::optional<TFileStatus> old = Native::StatusAt(FTo.Folder, FTo.Name, TLinks::Keep)) {
      if (old->IsFolder()) Fail(EISDIR);
      CheckReplaceable(*old, TLinks::Keep);
    }
    PlaceLink(source, ownership);
    return source;
  }

  /// False when the two lie on different file systems.
  bool TryRename() {
    const bool isFile = SourceStatus(TLinks::Keep).Kind == TFileKind::File;
    if (!isFile && IsGuardedFolder(FSource, TLinks::Keep)) Refuse();
    if (const std::optional<TFileStatus> old = Native::StatusAt(FTo.Folder, FTo.Name, TLinks::Keep)) {
      CheckReplaceable(*old, TLinks::Follow);
      if (IsGuardedFolder(FTarget, TLinks::Keep)) Refuse();
    } else if (isFile && EndsWithPathDelimiter(FTarget)) {
      Fail(ENOTDIR);
    }
    if (Rename(FFrom, FTo, FOverwrite)) return true;
    if (errno != EXDEV) Fail(errno);
    return false;
  }

  bool IsRealFolder() const { return SourceStatus(TLinks::Keep).IsFolder(); }

  /// What follows when `TryRename` gave false, for all but a real folder. The source goes only while it is the entry
  /// that was copied.
  void MoveAcrossDevices() {
    TFileStatus copied = SourceStatus(TLinks::Keep);
    if (copied.Kind == TFileKind::File) {
      // As in `Copy`: a pipe may have taken the file's place since its status was read.
      TFile from = Open(FFrom, O_RDONLY | O_NONBLOCK | O_NOCTTY, FSource);
      copied = OpenedStatus(from);
      Place([&](const TAt& draft) {
        copied.Size = FillCopy(from, copied, draft, TDurability::Synced, {}, TOwnership::Source);
      });
    } else if (copied.Kind == TFileKind::Link) {
      PlaceLink(copied, TOwnership::Source);
    } else if (copied.Kind == TFileKind::Special) {
      Fail(EXDEV, CannotCross);
    } else {
      Fail(EXDEV);
    }
    SyncFolderOf(FTo);
    HearMove(FSource);
    if (const int code = Native::UnlinkIfAsCopied(FFrom.Folder, FFrom.Name, copied))
      code == ESTALE ? Fail(code, ChangedSinceCopied) : Fail(code);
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

  /// `links` says whether the two are compared as what they lead to.
  void CheckReplaceable(const TFileStatus& old, TLinks links) const {
    const std::optional<TFileStatus> source = Native::StatusAt(FFrom.Folder, FFrom.Name, links);
    const std::optional<TFileStatus> target = Native::StatusAt(FTo.Folder, FTo.Name, links);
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

  /// The status of the source as it was opened, which is what is copied, whatever took the place of what was listed
  /// or looked at before: a pipe there, which the open did not block on, is not copied.
  TFileStatus OpenedStatus(const TFile& from) const {
    const std::optional<TFileStatus> status = Native::StatusAt(from.Descriptor(), {}, TLinks::Keep);
    if (!status) Fail(errno);
    if (status->Kind != TFileKind::File) Fail(status->IsFolder() ? EISDIR : ENOTSUP);
    return *status;
  }

  /// Copies into a new file `draft`, and answers how many bytes it holds.
  int64_t FillCopy(TFile& from, const TFileStatus& source, const TAt& draft, TDurability durability,
                   const TCancelFlag& isCancelled, TOwnership ownership) const {
    TFile to = Open(draft, O_WRONLY | O_CREAT | O_EXCL, FTarget);
    const int64_t size = CopyInto(from, to, source, isCancelled, ownership);
    if (durability == TDurability::Synced) to.Sync();
    to.Close();
    return size;
  }

  /// A copy in a file without a name, or nothing when the target's file system makes none. `source.Size` becomes the
  /// size of the copy.
  std::optional<TFile> CopyUnnamed(TFile& from, TFileStatus& source, const TCancelFlag& isCancelled,
                                   TOwnership ownership) const {
    if (naming == TNaming::None) return std::nullopt;
    THandle handle(openat(FTo.Folder, FTo.FolderName().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    if (!handle) return std::nullopt;  // a draft then tries it again, and fails as it does
    TFile to(std::move(handle), FTarget);
    source.Size = CopyInto(from, to, source, isCancelled, ownership);
    return to;
  }

  /// Gives the contents, the stored bits, the owner (as `ownership` says), the mode and the time of the source to a
  /// file that is not in place yet, and answers how many bytes it holds.
  int64_t CopyInto(TFile& from, TFile& to, const TFileStatus& source, const TCancelFlag& isCancelled,
                   TOwnership ownership) const {
    const int64_t size = CopyContents(from, to, isCancelled, FProgress);
    // A file system that knows no modes, owners or attributes still takes the copy.
    Native::CopyStoredBits(from.Descriptor(), to.Descriptor());
    if (ownership == TOwnership::Source) TakeOwnership(to.Descriptor(), {}, source);
    fchmod(to.Descriptor(), ModeFor(source, to.Descriptor(), {}));
    const timespec times[] = {{0, UTIME_OMIT}, {source.Modified.Seconds, source.Modified.NanoSeconds}};
    futimens(to.Descriptor(), times);
    return size;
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

  /// A new link with the text and time of the link `source`, which is never followed.
  void PlaceLink(const TFileStatus& source, TOwnership ownership) const {
    Place([&](const TAt& draft) {
      char text[PATH_MAX + 1] = {};
      if (readlinkat(FFrom.Folder, FFrom.Name.c_str(), text, PATH_MAX) < 0 ||
          symlinkat(text, draft.Folder, draft.Name.c_str()) != 0)
        Fail(errno);
      if (ownership == TOwnership::Source) TakeOwnership(draft.Folder, draft.Name, source);
      // A file system that keeps no times of links still takes the link.
      const timespec times[] = {{0, UTIME_OMIT}, {source.Modified.Seconds, source.Modified.NanoSeconds}};
      utimensat(draft.Folder, draft.Name.c_str(), times, AT_SYMLINK_NOFOLLOW);
    });
  }

  const StringView FVerb, FSource, FTarget;
  const TOverwrite FOverwrite;
  const TCopyProgress FProgress;
  const TReachedPath FReachedTarget;
  std::optional<TReachedPath> FReachedSource;
  TAt FFrom, FTo;
};

/// Moves a real folder to another file system: it copies the tree as `cp -a` does, links as links, and then deletes
/// what it copied, and only that, through the folder that the guard judged. So a failure on the way loses nothing,
/// and what appears in the source meanwhile stays there. A pipe, socket or device stays too, named to `leftOut`; the
/// move is refused before it starts when there is no `leftOut`. What changed after it was copied stays as well, is
/// named, and fails the move.
class TTreeMove {
 public:
  /// Walks the source, where the guard reached it.
  TTreeMove(const TGuardedPath& source, const TGuardedPath& target, const TLeftOut& leftOut)
      : FSource(source),
        FTarget(target),
        FLeftOut(leftOut),
        FRoot(FromNativePath(TReachedPath(source, u"move").Anywhere())),
        FTop(GetFileStatus(FRoot, TLinks::Keep)),
        FStart(IncludeTrailingPathDelimiter(NormalizeSeparators(FRoot)).size()) {
    WalkFolder(FRoot, [&](const TFolderEntry& entry) {
      FEntries.push_back(entry);
      return TWalkStep::Continue;
    });
    for (const TFolderEntry& entry : FEntries) {
      if (IsSpecial(entry) && !FLeftOut) throw Uncrossable(entry);
    }
  }

  void Run() {
    try {
      Copy();
    } catch (const EOSError&) {
      // All that is there is this move's, and the source is whole.
      try {
        DeleteTree(FTarget, TDeletion::Forced);
      } catch (const EOSError&) {
      }
      throw;
    }
    HearMove(FSource.Path());
    DeleteCopied();
    RemoveFolders();
    if (FKept.empty()) return;
    String named = u"\"" + FKept.front() + u"\"";
    if (FKept.size() > 1) named += Format(u" and %d more", static_cast<int>(FKept.size() - 1));
    throw EOSError(ESTALE, Format(u"Cannot move \"%s\" to \"%s\". What changed after it was copied stays where it "
                                  u"was: %s",
                                  FSource, FTarget, named));
  }

 private:
  static bool IsSpecial(const TFolderEntry& entry) { return !entry.IsLink && entry.Status.Kind == TFileKind::Special; }
  String WayOf(const TFolderEntry& entry) const { return entry.Path.substr(FStart); }
  EOSError Uncrossable(const TFolderEntry& entry) const {
    return EOSError(EXDEV, Format(u"Cannot move \"%s\" to \"%s\". %s", CombinePath(FSource, WayOf(entry)),
                                  CombinePath(FTarget, WayOf(entry)), CannotCross));
  }

  /// Copies the tree, each folder made so that none but its owner may enter it until it is filled and takes the
  /// source's mode, deepest first, since filling a folder changes its time; then opens the source to delete in it.
  void Copy() {
    CreateDir(FTarget, TNewFolder::OwnerOnly);
    for (const TFolderEntry& entry : FEntries) {
      const TGuardedPath to = FTarget.Below(WayOf(entry));
      if (entry.IsRealFolder()) {
        CreateDir(to, TNewFolder::OwnerOnly);
        FFolders.push_back(&entry);
      } else if (IsSpecial(entry)) {
        FLeftOut(Uncrossable(entry));
      } else {
        CopyEntry(entry, to);
      }
    }
    for (const TFolderEntry* folder : std::views::reverse(FFolders))
      TakeFolderStatus(FTarget.Below(WayOf(*folder)), folder->Status, TOwnership::Source);
    TakeFolderStatus(FTarget, FTop, TOwnership::Source);
    const TReachedPath made(FTarget, u"move");
    if (const THandle folder = Native::OpenFolderAt(made.Folder(), made.Name(), TLinks::Keep)) syncfs(folder.Get());
    // What is deleted is only ever what was copied: a folder put in the source's place meanwhile is left alone.
    FFrom.emplace(FSource, TLinks::Keep, TScope::Everything, u"move");
    if (!FFrom->IsSameAs(FTop))
      throw EOSError(ESTALE,
                     Format(u"Cannot move \"%s\" to \"%s\". It was replaced while it was copied", FSource, FTarget));
  }

  void CopyEntry(const TFolderEntry& entry, const TGuardedPath& to) {
    try {
      TTransfer copy(u"copy", entry.Found, to, TOverwrite::Never);
      FCopied.emplace_back(WayOf(entry), CopiesAsLink(entry, TCopyScope::Tree)
                                             ? copy.CopyLink(TOwnership::Source)
                                             : copy.Copy({}, &entry.Status, TOwnership::Source));
    } catch (const EOSError& error) {
      // A file that went since the listing, as the draft of a program that saves by a rename, has nothing to move.
      const bool isGone = !Native::StatusAt(AT_FDCWD, ToNativePath(entry.Path), TLinks::Keep) && errno == ENOENT;
      if (error.Code() != ENOENT || !isGone) throw;
    }
  }

  /// Deletes each file and link that was copied, read-only or not, as a rename would move it, through the folders
  /// opened below the source; what changed since stays.
  void DeleteCopied() {
    // Deleting one name of a file moves the status-change time that its other names share.
    std::map<std::pair<uint64_t, uint64_t>, TFileTime> changedByMove;
    for (auto& [way, status] : FCopied) {
      const std::pair<uint64_t, uint64_t> file{status.Device, status.Inode};
      if (const auto moved = changedByMove.find(file); status.Links > 1 && moved != changedByMove.end())
        status.Changed = moved->second;
      std::optional<TFileStatus> left;
      if (!FFrom->DeleteCopied(way, status, &left)) {
        Keep(way);
      } else if (left) {
        changedByMove[file] = left->Changed;
      }
    }
  }

  /// Removes the folders deepest first, each only while it is the one that was copied and is empty: one that still
  /// holds what was left out, or what came meanwhile, stays.
  void RemoveFolders() {
    const auto remove = [&](const TOpenedFolder& folder, StringView path) {
      if (const int code = folder.Remove(); code != 0 && code != ENOTEMPTY && code != EEXIST)
        throw EOSError(code, u"move", path);
    };
    for (const TFolderEntry* folder : std::views::reverse(FFolders)) {
      const String way = WayOf(*folder);
      std::optional<TOpenedFolder> below;
      try {
        below.emplace(FFrom->OpenBelow(way));
      } catch (const EOSError& error) {
        if (error.Code() == ENOENT) continue;  // it went, with what it held
        if (error.Code() != ENOTDIR && error.Code() != ELOOP) throw;
      }
      if (below && below->IsSameAs(folder->Status)) {
        remove(*below, CombinePath(FSource, way));
      } else {
        Keep(way);  // something else took its name
      }
    }
    remove(*FFrom, FSource);
  }

  /// What a move names of an entry that it copied, and leaves where it was.
  void Keep(StringView way) {
    FKept.push_back(CombinePath(FSource, way));
    if (FLeftOut)
      FLeftOut(EOSError(ESTALE, Format(u"Cannot move \"%s\" to \"%s\". %s", CombinePath(FSource, way),
                                       CombinePath(FTarget, way), ChangedSinceCopied)));
  }

  const TGuardedPath& FSource;
  const TGuardedPath& FTarget;
  const TLeftOut& FLeftOut;
  const String FRoot;
  const TFileStatus FTop;
  const size_t FStart;
  std::vector<TFolderEntry> FEntries;
  /// Each file and link that was copied, with its status as the copy read it.
  std::vector<std::pair<String, TFileStatus>> FCopied;
  std::vector<const TFolderEntry*> FFolders;
  std::optional<TOpenedFolder> FFrom;
  std::vector<String> FKept;
};

}  // namespace

void TakeFolderStatus(const TGuardedPath& folder, const TFileStatus& source, TOwnership ownership) {
  const TReachedPath at(folder, u"set the attributes of");
  // A folder's set-group-ID bit stays when its owner changes, so its status is read first, and an owner and group that
  // are already right are left.
  const std::optional<TFileStatus> made = Native::StatusAt(at.Folder(), at.Name(), TLinks::Keep);
  if (ownership == TOwnership::Source && (!made || made->Owner != source.Owner || made->Group != source.Group))
    TakeOwnership(at.Folder(), at.Name(), source);
  // The system gives a new folder the set-group-ID bit of the one above it, which a change of the mode would clear.
  const uint32_t mode = ModeFor(source, made) | (made ? made->Mode & S_ISGID : 0);
  const timespec times[] = {{0, UTIME_OMIT}, {source.Modified.Seconds, source.Modified.NanoSeconds}};
  if (fchmodat(at.Folder(), at.Name().c_str(), mode, 0) != 0 ||
      utimensat(at.Folder(), at.Name().c_str(), times, 0) != 0)
    throw EOSError(errno, u"set the attributes of", folder);
}

void ListenToMoves(std::function<void(StringView source)> listener) {
  const std::lock_guard lock(MoveListenerLock);
  MoveListener = std::move(listener);
}

void CopyFile(StringView source, const TGuardedPath& target, TOverwrite overwrite, const TCancelFlag& isCancelled,
              const TCopyProgress& progress) {
  TTransfer(u"copy", source, target, overwrite, progress).Copy(isCancelled);
}

bool CopiesAsLink(const TFileStatus& own, TCopyScope scope) {
  return own.Kind == TFileKind::Link && scope == TCopyScope::Tree;
}

bool CopiesAsLink(const TFolderEntry& entry, TCopyScope scope) { return entry.IsLink && scope == TCopyScope::Tree; }

void CopyFound(const TFolderEntry& source, const TGuardedPath& target, TCopyScope scope, TOverwrite overwrite,
               const TCancelFlag& isCancelled, const TCopyProgress& progress) {
  TTransfer transfer(u"copy", source, target, overwrite, progress);
  if (CopiesAsLink(source, scope)) {
    transfer.CopyLink();
  } else {
    transfer.Copy(isCancelled, &source.Status);
  }
}

void CopyFound(const TFoundPath& source, const TFileStatus& own, const TGuardedPath& target, TCopyScope scope,
               TOverwrite overwrite, const TCancelFlag& isCancelled, const TCopyProgress& progress) {
  TTransfer transfer(u"copy", source, target, overwrite, progress);
  if (CopiesAsLink(own, scope)) {
    transfer.CopyLink(TOwnership::Copier, &own);
  } else {
    // What a link leads to is read as it is now, since only a file's own status is what is copied.
    transfer.Copy(isCancelled, own.Kind == TFileKind::Link ? nullptr : &own);
  }
}

void RenamePath(const TGuardedPath& source, const TGuardedPath& target, TOverwrite overwrite) {
  TTransfer transfer(u"rename", source, target, overwrite);
  if (!transfer.TryRename()) transfer.Fail(EXDEV);
}

void MovePath(const TGuardedPath& source, const TGuardedPath& target, TOverwrite overwrite,
              const TCopyProgress& progress, const TLeftOut& leftOut) {
  TTransfer transfer(u"move", source, target, overwrite, progress);
  if (transfer.TryRename()) return;
  if (transfer.IsRealFolder()) return TTreeMove(source, target, leftOut).Run();
  transfer.MoveAcrossDevices();
}

}  // namespace Norvik::Os
