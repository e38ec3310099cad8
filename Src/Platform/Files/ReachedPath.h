#pragma once

// How the file layer's operations reach a path that the guard judged (DeletionGuard.h), or an entry that a listing
// found (FileStatus.h).

#include "Platform/Files/DeletionGuard.h"

namespace Norvik::Os {

/// Where a changing operation of the file layer finds a guarded path: the folder that holds its entry, and the entry's
/// name there, for the calls that take a folder and a name. A path that starts with a lead is found below the folder
/// that the guard opened and judged, the folders on the rest of the way entered by a `TWayIn` as the guard entered the
/// way, so that a link that took the place of a folder since the judgment is judged as one found then. Any other path
/// is found by its whole name, from the current folder, as the system resolves it. Every changing operation reaches its
/// path through this, so none can open the lead's name again.
class TReachedPath {
 public:
  /// How a path written out ends: as an entry, whose "." and ".." at the end are taken by text (see `EntryOf`), or
  /// as it is named, less a separator at its end. Below a lead, "." and ".." are always taken by text.
  enum class TEnd { Named, Entry };
  /// Whether the folders on the way below a lead must exist, or are made where they are missing, as a folder that is
  /// made with the folders above it needs; for a copy to fill, so that none but their owner may enter them yet.
  enum class TWay { Existing, Made, MadeOwnerOnly };
  /// Raises `EOSError` with `verb` and the path when a folder on the way cannot be entered. The folders that a listing
  /// entered on the way to an entry that it found (`TGuardedPath::Found`) are entered again through no link.
  TReachedPath(const TGuardedPath& path, StringView verb, TEnd end = TEnd::Named, TWay way = TWay::Existing);
  /// An entry that a listing found, to read it: the folder that the listing was given by its name, as the system
  /// resolves it, and the folders below it that the listing entered through no link (`TFoundPath`).
  TReachedPath(const TFoundPath& entry, StringView verb);
  /// The same through the folders that the paths of the judgment of `sharing` hold, such as the target of a copy that
  /// reads the entry: the entries of one folder that follow each other enter it once.
  TReachedPath(const TFoundPath& entry, StringView verb, const TGuardedPath& sharing);
  /// The same for an entry that a search visits: through the folder that the search holds open, while it holds it.
  TReachedPath(const TFolderEntry& entry, StringView verb, const TGuardedPath& sharing);

  /// A descriptor, or `AT_FDCWD`.
  int Folder() const { return FFolder; }
  /// The entry's name in `Folder`: one name below a lead, the whole path otherwise; a path that names the lead's
  /// folder itself is found by its name, which its parent needs, and `Lead` is then what the guard opened.
  const TBytes& Name() const { return FName; }
  /// The lead's folder as the guard opened it, when the path names that folder itself.
  const THandle* Lead() const { return FIsLead ? FLead.get() : nullptr; }
  /// A name of the entry that the system resolves from anywhere, also below a lead: through the open folder.
  TBytes Anywhere() const;
  /// The folders that the judgment of the path holds for the paths made from it, if it has them.
  TEnteredWay* Judgment() const { return FJudgment.get(); }

 private:
  /// Reaches `path` through the folders from `listedAt` on, as a listing entered them, from the deepest of them that
  /// `entered` holds; false where there are none.
  bool ReachListed(StringView path, size_t listedAt, StringView verb, TEnteredWay* entered);
  /// Reaches the entry of `path`'s way below the lead, from the deepest folder on it that `path`'s judgment holds.
  void ReachBelowLead(const TGuardedPath& path, StringView verb, TWay way);

  std::shared_ptr<TEnteredWay> FJudgment;
  std::shared_ptr<const THandle> FLead;
  /// The folder that holds the entry, which stays open while this lives, also once the judgment holds others.
  std::shared_ptr<const THandle> FHeld;
  int FFolder;
  TBytes FName;
  bool FIsLead{false};
};

/// The status of an entry that a listing found, reached as the listing reached it (`TFoundPath`). Nothing when it or a
/// folder on its way is gone; it raises `EOSError` where a folder that the listing entered is a link or no folder now.
std::optional<TFileStatus> FindFileStatus(const TFoundPath& entry, TLinks links);
/// The same through the folders that the paths of the judgment of `sharing` hold, as a copy or move of the entry that
/// follows reaches it, so that the status of each entry of a list costs no folder that an entry before it entered.
std::optional<TFileStatus> FindFileStatus(const TFoundPath& entry, TLinks links, const TGuardedPath& sharing);

}  // namespace Norvik::Os
