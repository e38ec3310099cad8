/*
 * Builds the tree by asking the provider for one level at a time, passing each item through the
 * callbacks and descending into containers. The computer list runs a temporary browser whose
 * handler collects the servers, and drops the tree afterwards.
 */
#include "Platform/Os/NetworkBrowser.h"

#include <algorithm>

#include "Platform/Rtl/Exception.h"

namespace Norvik::Os {

void TNetworkBrowser::Refresh() {
  FItems.clear();
  if (FActive) FItems = ReadLevel(nullptr);
}

TNetworkItems TNetworkBrowser::ReadLevel(const TNetworkItem* parent) const {
  TNetworkItems level;
  for (TNetworkItem& item : FProvider->Enumerate(FFilter, parent)) {
    // Asked before the descent, so nothing below a refused container is read.
    if (!Accepts(item, level)) continue;
    if (item.Usage.Contains(TNetUse::nuContainer) && FFilter.Scope != TNetScope::nsContext)
      item.SubItems = ReadLevel(&item);
    level.push_back(std::move(item));
  }
  return level;
}

bool TNetworkBrowser::Accepts(const TNetworkItem& item, const TNetworkItems& siblings) const {
  // The siblings are those already kept, so a twin of a refused item counts as new.
  const bool isDuplicate = std::ranges::any_of(siblings, [&](const TNetworkItem& other) {
    return other.Display == item.Display && other.LocalName == item.LocalName && other.RemoteName == item.RemoteName &&
           other.Provider == item.Provider;
  });
  return isDuplicate ? OnItemError && OnItemError(item) : !OnNewItem || OnNewItem(item);
}

void TComputerList::Read() {
  FList.clear();
  bool isStopped = false;
  TNetworkBrowser browser(FProvider);
  browser.OnNewItem = [&](const TNetworkItem& item) {
    // A domain is accepted so that its servers are reached; after a stop everything is refused and
    // no further server is queried.
    if (isStopped || item.Display != TNetDisplay::ndServer) return !isStopped;
    if (const std::optional<TServerData> server = FProvider->QueryServer(item.RemoteName)) {
      if (OnNewServer) OnNewServer(*server, isStopped);
      if (!isStopped) FList.push_back(*server);
    }
    return !isStopped;
  };
  // Opening reads the whole tree before it returns, so the handler must be set by now.
  browser.Open();
}

TServerData TComputerList::GetItem(int index) const { return FList[CheckedIndex(index, FList.size())]; }

}  // namespace Norvik::Os
