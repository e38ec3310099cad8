#include "Platform/Files/ReachedPath.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

#include "Platform/Files/FileOperations.h"
#include "Platform/Files/Native.h"
#include "Platform/Files/Path.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Os {

namespace {

/// Enters the folder `name` of `folder` that a listing entered: a real folder, never a link, which it did not enter.
THandle EnterListed(int folder, const TBytes& name, StringView verb, StringView path, StringView shown) {
  THandle entered = Native::OpenFolderAt(folder, name, TLinks::Keep);
  if (entered) return entered;
  const int code = errno;
  const std::optional<TFileStatus> entry = Native::StatusAt(folder, name, TLinks::Keep);
  if (entry && entry->Kind == TFileKind::Link) {
    throw EOSError(ELOOP, Format(u"Cannot %s \"%s\": \"%s\" on its way was a folder when it was listed and is a link "
                                 u"now, which is not followed. %s",
                                 verb, path, shown, SysErrorMessage(ELOOP)));
  }
  throw EOSError(code, verb, path);
}

/// The names of the folders on `way`, from `start` up to `end`, with where each ends in `way`.
std::vector<std::pair<StringView, size_t>> FoldersOf(StringView way, size_t start, size_t end, StringView delimiters) {
  std::vector<std::pair<StringView, size_t>> names;
  while (start < end) {
    const size_t stop = std::min(way.find_first_of(delimiters, start), end);
    names.emplace_back(way.substr(start, stop - start), stop);
    start = stop + 1;
  }
  return names;
}

/// How many of the folders that `held` holds lie on the way of `names`: the same names, and none that a link took the
/// way into from `listedAt` on, where the way must be as a listing entered it. What follows them is let go. A way that
/// goes on from a folder above those still open is entered again from its start.
size_t KeepOnTheWay(THeldWay& held, const std::vector<std::pair<StringView, size_t>>& names, size_t listedAt) {
  size_t kept = 0;
  for (; kept < held.Folders.size() && kept < names.size(); ++kept) {
    const THeldFolder& folder = held.Folders[kept];
    if (folder.Name != ToNativeText(names[kept].first) || (folder.IsThroughLink && kept >= listedAt)) break;
  }
  if (kept > 0 && !held.Folders[kept - 1].Folder) kept = 0;
  held.Folders.erase(held.Folders.begin() + static_cast<std::ptrdiff_t>(kept), held.Folders.end());
  return kept;
}

/// Closes the folders that lie more than `Native::HeldFolders` above the deepest, so that a way of any depth holds a
/// bounded number of descriptors; the open ones stay the deepest.
void LetGoAbove(THeldWay& held) {
  const size_t open = std::min(held.Folders.size(), Native::HeldFolders);
  for (size_t i = held.Folders.size() - open; i-- > 0 && held.Folders[i].Folder;) held.Folders[i].Folder.reset();
}

/// The lock of a judgment's held folders, when the path has them.
std::unique_lock<std::mutex> LockOf(TEnteredWay* entered) {
  return entered ? std::unique_lock(entered->Lock) : std::unique_lock<std::mutex>();
}

}  // namespace

TReachedPath::TReachedPath(const TFoundPath& entry, StringView verb) : FFolder(AT_FDCWD) {
  if (!ReachListed(entry.Path(), entry.ListedAt(), verb, nullptr)) FName = ToNativePath(entry.Path());
}

TReachedPath::TReachedPath(const TFoundPath& entry, StringView verb, const TGuardedPath& sharing) : FFolder(AT_FDCWD) {
  if (!ReachListed(entry.Path(), entry.ListedAt(), verb, sharing.FEntered.get())) FName = ToNativePath(entry.Path());
}

TReachedPath::TReachedPath(const TFolderEntry& entry, StringView verb, const TGuardedPath& sharing)
    : FHeld(entry.Listing.lock()), FFolder(AT_FDCWD) {
  if (FHeld) {
    FFolder = FHeld->Get();
    FName = ToNativeText(entry.Name);
  } else if (!ReachListed(entry.Found.Path(), entry.Found.ListedAt(), verb, sharing.FEntered.get())) {
    FName = ToNativePath(entry.Found.Path());
  }
}

bool TReachedPath::ReachListed(StringView path, size_t listedAt, StringView verb, TEnteredWay* entered) {
  const size_t nameStart = path.find_last_of(PathDelimiters) + 1;
  if (listedAt >= nameStart || nameStart == path.size()) return false;
  const std::unique_lock lock = LockOf(entered);
  THeldWay own;
  THeldWay& held = entered ? entered->Listed : own;
  // The folder that the listing was given, as the system resolves its name, and below it what the listing entered.
  const StringView first = path.substr(0, listedAt);
  if (!held.StartFolder || held.Start != first) {
    THandle start = Native::OpenFolderAt(AT_FDCWD, ToNativePath(first.empty() ? u"." : first), TLinks::Follow);
    if (!start) throw EOSError(errno, verb, path);
    held = {String(first), std::make_shared<const THandle>(std::move(start)), {}};
  }
  const std::vector<std::pair<StringView, size_t>> names = FoldersOf(path, listedAt, nameStart - 1, PathDelimiters);
  const size_t kept = KeepOnTheWay(held, names, 0);
  std::shared_ptr<const THandle> at = kept > 0 ? held.Folders[kept - 1].Folder : held.StartFolder;
  for (size_t i = kept; i < names.size(); ++i) {
    const TBytes name = ToNativeText(names[i].first);
    at = std::make_shared<const THandle>(EnterListed(at->Get(), name, verb, path, path.substr(0, names[i].second)));
    held.Folders.push_back({name, at});
  }
  LetGoAbove(held);
  FHeld = std::move(at);
  FFolder = FHeld->Get();
  FName = ToNativeText(path.substr(nameStart));
  return true;
}

TReachedPath::TReachedPath(const TGuardedPath& path, StringView verb, TEnd end, TWay way)
    : FJudgment(path.FEntered), FLead(path.FLead), FFolder(AT_FDCWD) {
  if (!FLead && ReachListed(path.Path(), path.FListedAt, verb, path.FEntered.get())) return;
  if (!FLead || path.FWay.empty()) {
    FName = ToNativePath(end == TEnd::Entry ? EntryOf(path.Path()) : ExcludeTrailingPathDelimiter(path.Path()));
    FIsLead = static_cast<bool>(FLead);
    return;
  }
  ReachBelowLead(path, verb, way);
}

void TReachedPath::ReachBelowLead(const TGuardedPath& path, StringView verb, TWay made) {
  const StringView way = path.FWay;
  const size_t last = way.rfind(u'/');
  FName = ToNativeText(last == StringView::npos ? way : way.substr(last + 1));
  FFolder = FLead->Get();
  if (last == StringView::npos) return;
  // The folders from `listedAt` on were entered by a listing through no link.
  const std::vector<std::pair<StringView, size_t>> names = FoldersOf(way, 0, last, u"/");
  size_t listedAt = names.size();
  for (size_t i = 0; i < names.size() && path.FListedAt < last; ++i) {
    if (names[i].second - names[i].first.size() >= path.FListedAt) {
      listedAt = i;
      break;
    }
  }
  TEnteredWay* const entered = path.FEntered.get();
  const std::unique_lock lock = LockOf(entered);
  THeldWay own;
  THeldWay& held = entered ? entered->BelowLead : own;
  const size_t kept = KeepOnTheWay(held, names, listedAt);
  // The rest of the way is entered from the deepest folder held on it as the guard entered the way to the folder that
  // it judged, after the same link, and from where a listing entered it, through no link, as the listing did.
  std::shared_ptr<const THandle> at = kept > 0 ? held.Folders[kept - 1].Folder : nullptr;
  std::optional<TFollowedLink> link = kept > 0 ? held.Folders[kept - 1].Link : entered ? entered->Link : std::nullopt;
  bool holds = true;
  for (size_t i = kept; i < names.size(); ++i) {
    const int folder = at ? at->Get() : FLead->Get();
    const TBytes name = ToNativeText(names[i].first);
    const StringView shown = way.substr(0, names[i].second);
    THeldFolder next{name, nullptr, false, link, false};
    if (i >= listedAt) {
      next.Folder = std::make_shared<const THandle>(EnterListed(folder, name, verb, path.Path(), shown));
    } else {
      TWayIn onTheWay(folder, path.FOperation, path.Path(), link);
      bool isIn = onTheWay.Enter(name, shown);
      if (!isIn && errno == ENOENT && made != TWay::Existing) {
        if (mkdirat(folder, name.c_str(), made == TWay::MadeOwnerOnly ? 0700 : 0777) != 0 && errno != EEXIST)
          throw EOSError(errno, verb, path.Path());
        isIn = onTheWay.Enter(name, shown);
      }
      if (!isIn) throw EOSError(errno, verb, path.Path());
      next.IsThroughLink = onTheWay.EnteredThroughLink();
      next.IsAtRoot = onTheWay.IsAtRoot();
      next.Link = onTheWay.Link();
      next.Folder = std::make_shared<const THandle>(onTheWay.Take());
    }
    at = next.Folder;
    link = next.Link;
    // Below a folder where a link left the way at "/", each name is judged as the way enters it, so none is held.
    holds = holds && !next.IsAtRoot;
    if (holds) held.Folders.push_back(std::move(next));
  }
  LetGoAbove(held);
  FHeld = std::move(at);
  FFolder = FHeld->Get();
}

TBytes TReachedPath::Anywhere() const {
  if (FFolder == AT_FDCWD) return FName;
  return "/proc/self/fd/" + std::to_string(FFolder) + "/" + FName;
}

std::optional<TFileStatus> FindFileStatus(const TFoundPath& entry, TLinks links) {
  try {
    const TReachedPath at(entry, u"access");
    return Native::StatusAt(at.Folder(), at.Name(), links);
  } catch (const EOSError& error) {
    if (error.Code() == ENOENT) return std::nullopt;
    throw;
  }
}

std::optional<TFileStatus> FindFileStatus(const TFoundPath& entry, TLinks links, const TGuardedPath& sharing) {
  try {
    const TReachedPath at(entry, u"access", sharing);
    return Native::StatusAt(at.Folder(), at.Name(), links);
  } catch (const EOSError& error) {
    if (error.Code() == ENOENT) return std::nullopt;
    throw;
  }
}

}  // namespace Norvik::Os
