#include "Platform/Files/ReachedPath.h"

#include <fcntl.h>
#include <sys/stat.h>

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

}  // namespace

TReachedPath::TReachedPath(const TFoundPath& entry, StringView verb) : FFolder(AT_FDCWD) {
  if (!ReachListed(entry.Path(), entry.ListedAt(), verb)) FName = ToNativePath(entry.Path());
}

bool TReachedPath::ReachListed(StringView path, size_t listedAt, StringView verb) {
  const size_t nameStart = path.find_last_of(PathDelimiters) + 1;
  if (listedAt >= nameStart || nameStart == path.size()) return false;
  // The folder that the listing was given, as the system resolves its name, and below it what the listing entered.
  const StringView first = path.substr(0, listedAt);
  THandle held = Native::OpenFolderAt(AT_FDCWD, ToNativePath(first.empty() ? u"." : first), TLinks::Follow);
  if (!held) throw EOSError(errno, verb, path);
  for (size_t start = listedAt; start < nameStart;) {
    const size_t stop = path.find_first_of(PathDelimiters, start);
    held = EnterListed(held.Get(), ToNativeText(path.substr(start, stop - start)), verb, path, path.substr(0, stop));
    start = stop + 1;
  }
  FHeld = std::make_shared<const THandle>(std::move(held));
  FFolder = FHeld->Get();
  FName = ToNativeText(path.substr(nameStart));
  return true;
}

TReachedPath::TReachedPath(const TGuardedPath& path, StringView verb, TEnd end, TWay made)
    : FLead(path.FLead), FFolder(AT_FDCWD) {
  if (!FLead && ReachListed(path.Path(), path.FListedAt, verb)) return;
  if (!FLead || path.FWay.empty()) {
    FName = ToNativePath(end == TEnd::Entry ? EntryOf(path.Path()) : ExcludeTrailingPathDelimiter(path.Path()));
    FIsLead = static_cast<bool>(FLead);
    return;
  }
  const StringView way = path.FWay;
  const size_t last = way.rfind(u'/');
  FName = ToNativeText(last == StringView::npos ? way : way.substr(last + 1));
  FFolder = FLead->Get();
  if (last == StringView::npos) return;
  const StringView folder = way.substr(0, last);
  // The folders from here on were entered by a listing through no link.
  const size_t listedAt = path.FListedAt < last ? path.FListedAt : String::npos;
  TEnteredWay* const entered = path.FEntered.get();
  if (entered) {
    const std::lock_guard lock(entered->Lock);
    if (entered->Folder && entered->Way == folder && entered->ListedAt == listedAt) {
      FHeld = entered->Folder;
      FFolder = FHeld->Get();
      return;
    }
  }
  // The rest of the way is entered as the guard entered the way to the folder that it judged, after the same link, and
  // from where a listing entered it, through no link, as the listing did.
  TWayIn onTheWay(FFolder, path.FOperation, path.Path(), entered ? entered->Link : std::nullopt);
  THandle listed;
  for (size_t start = 0; start < last;) {
    const size_t stop = std::min(way.find(u'/', start), last);
    const TBytes name = ToNativeText(way.substr(start, stop - start));
    const StringView shown = way.substr(0, stop);
    if (start >= listedAt) {
      if (!listed) listed = onTheWay.Take();
      listed = EnterListed(listed ? listed.Get() : onTheWay.Folder(), name, verb, path.Path(), shown);
      start = stop + 1;
      continue;
    }
    bool isIn = onTheWay.Enter(name, shown);
    if (!isIn && errno == ENOENT && made != TWay::Existing) {
      if (mkdirat(onTheWay.Folder(), name.c_str(), made == TWay::MadeOwnerOnly ? 0700 : 0777) != 0 && errno != EEXIST)
        throw EOSError(errno, verb, path.Path());
      isIn = onTheWay.Enter(name, shown);
    }
    if (!isIn) throw EOSError(errno, verb, path.Path());
    start = stop + 1;
  }
  FHeld = std::make_shared<const THandle>(listed ? std::move(listed) : onTheWay.Take());
  FFolder = FHeld->Get();
  if (entered) {
    const std::lock_guard lock(entered->Lock);
    entered->Way = String(folder);
    entered->ListedAt = listedAt;
    entered->Folder = FHeld;
  }
}

TBytes TReachedPath::Anywhere() const {
  if (FFolder == AT_FDCWD) return FName;
  return "/proc/self/fd/" + std::to_string(FFolder) + "/" + FName;
}

}  // namespace Norvik::Os
