#pragma once

// What is on the disk: the status and attributes of an entry, and the entries of a folder. Failures raise `EOSError`.

#include "Platform/Files/FileStatus.h"
#include "Platform/Kernel/Error.h"
#include "Platform/Kernel/Handle.h"

namespace Norvik::Os {

/// Nothing when the entry is missing or cannot be reached.
std::optional<TFileStatus> FindFileStatus(StringView path, TLinks links = TLinks::Follow);
TFileStatus GetFileStatus(StringView path, TLinks links = TLinks::Follow);
/// The status of an entry that a listing found is `FindFileStatus` of its `TFoundPath` (ReachedPath.h), which reaches
/// it as the listing reached it.

/// Whether the path leads to anything but a folder.
bool FileExists(StringView path);
bool DirectoryExists(StringView path);
/// Whether there is an entry of any kind; a link that leads nowhere counts.
bool PathExists(StringView path);
/// Whether both paths lead to one file or folder.
bool IsSameFile(StringView left, StringView right);
/// Whether it exists, is not read-only, and this user may write it.
bool IsWritable(StringView path);
/// Whether it is a file that this user may run.
bool IsExecutable(StringView path);

/// Those of `wanted` that the entry has. The stored bits cost a system call, which is made only when they are wanted.
TFileAttributes GetFileAttributes(StringView path, TFileAttributes wanted = AllFileAttributes);
TFileAttributes GetFileAttributes(StringView path, const TFileStatus& status, TFileAttributes wanted);
TFileAttributes GetFileAttributes(const TFolderEntry& entry, TFileAttributes wanted);
/// The entries that match a search mask, without "." and "..", sorted by upper-cased name and then exactly.
std::vector<TFolderEntry> ListFolder(StringView folder, StringView mask = u"*");
std::vector<TFolderEntry> ListFolder(StringView folder, const TEntryFilter& isWanted);

/// A folder that a walk lists, and from which it enters the real folders that it found there: through this one, never
/// through a link, so that a folder swapped for a link since its listing is not entered. The paths that its listings
/// find say so (`TFoundPath`), and the file layer reaches them again the same way.
class TListedFolder {
 public:
  /// The folder as the system resolves its name. Raises `EOSError`.
  explicit TListedFolder(StringView folder);

  const String& Path() const { return FPath; }
  /// As `ListFolder`.
  std::vector<TFolderEntry> List(StringView mask = u"*") const;
  std::vector<TFolderEntry> List(const TEntryFilter& isWanted) const;
  /// A real folder that a listing of this one found. Raises `EOSError` where it is no real folder now.
  TListedFolder Enter(const TFolderEntry& folder) const;

 private:
  TListedFolder(String path, THandle handle, size_t depth)
      : FPath(std::move(path)), FHandle(std::move(handle)), FDepth(depth) {}

  String FPath;
  THandle FHandle;
  /// How many real folders below the first one it lies.
  size_t FDepth{0};
};

enum class TWalkStep { Continue, SkipFolder, Stop };

struct TWalkOptions {
  TCancelFlag IsCancelled;
  /// Called after the entries of a folder that was entered.
  std::function<void(const TFolderEntry&)> OnLeave;
  /// Called for an inner folder that cannot be listed, after which the walk goes on. Without it, the walk raises.
  std::function<void(const TFolderEntry&, const EOSError&)> OnError;
};

/// Visits everything below `folder` in the order of `ListFolder`, a folder before its entries. Each folder is listed in
/// full first, so `visit` may change it. A link to a folder is visited but never entered.
void WalkFolder(StringView folder, const std::function<TWalkStep(const TFolderEntry&)>& visit,
                const TWalkOptions& options = {});

/// What a file spec such as "src/*.c" leads to. It answers false to end the search. `subfolder` is the way
/// from the file spec's folder to the entry's: empty, or like "a/b/".
using TSpecVisitor = std::function<bool(const TFolderEntry& entry, StringView subfolder)>;
/// Whether a search enters a folder. Without one, it stays in the file spec's own.
using TFolderFilter = std::function<bool(const TFolderEntry& folder)>;
inline bool AllFolders(const TFolderEntry&) { return true; }

/// Visits the matches of a folder, and then searches its real subfolders for the same mask. A folder that does not
/// exist has no matches. False when `visit` ended the search.
bool SearchFileSpec(StringView spec, const TSpecVisitor& visit, const TFolderFilter& enters = {});

}  // namespace Norvik::Os
