#include "Platform/Files/ReachedPath.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "Platform/Files/FileOperations.h"
#include "Platform/Files/Native.h"
#include "Platform/Files/Path.h"

namespace Norvik::Os {

TReachedPath::TReachedPath(const TGuardedPath& path, StringView verb, TEnd end, TWay made)
    : FLead(path.FLead), FFolder(AT_FDCWD) {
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
  TEnteredWay* const entered = path.FEntered.get();
  if (entered) {
    const std::lock_guard lock(entered->Lock);
    if (entered->Folder && entered->Way == folder) {
      FHeld = entered->Folder;
      FFolder = FHeld->Get();
      return;
    }
  }
  // The rest of the way is entered as the guard entered the way to the folder that it judged, after the same link.
  TWayIn onTheWay(FFolder, path.FOperation, path.Path(), entered ? entered->Link : std::nullopt);
  for (size_t start = 0; start < last;) {
    const size_t stop = std::min(way.find(u'/', start), last);
    const TBytes name = ToNativeText(way.substr(start, stop - start));
    const StringView shown = way.substr(0, stop);
    bool isIn = onTheWay.Enter(name, shown);
    if (!isIn && errno == ENOENT && made == TWay::Made) {
      if (mkdirat(onTheWay.Folder(), name.c_str(), 0777) != 0 && errno != EEXIST)
        throw EOSError(errno, verb, path.Path());
      isIn = onTheWay.Enter(name, shown);
    }
    if (!isIn) throw EOSError(errno, verb, path.Path());
    start = stop + 1;
  }
  FHeld = std::make_shared<const THandle>(onTheWay.Take());
  FFolder = FHeld->Get();
  if (entered) {
    const std::lock_guard lock(entered->Lock);
    entered->Way = String(folder);
    entered->Folder = FHeld;
  }
}

TBytes TReachedPath::Anywhere() const {
  if (FFolder == AT_FDCWD) return FName;
  return "/proc/self/fd/" + std::to_string(FFolder) + "/" + FName;
}

}  // namespace Norvik::Os
