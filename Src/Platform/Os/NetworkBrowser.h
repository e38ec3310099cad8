#pragma once

// The network as a tree of resources, and as a list of computers. All work is done on the calling thread.

#include <functional>

#include "Platform/Os/NetworkProvider.h"

namespace Norvik::Os {

/// Holds the tree while it is active. Changing a setting reads it again.
class TNetworkBrowser {
 public:
  explicit TNetworkBrowser(Ref<INetworkProvider> provider = NewHostsFileProvider()) : FProvider(std::move(provider)) {}

  /// These answer whether to keep an item and look below it. `OnItemError` is asked for a duplicate, which is otherwise
  /// dropped, and `OnNewItem` for any other.
  std::function<bool(const TNetworkItem&)> OnNewItem, OnItemError;

  const TNetworkItems& Items() const { return FItems; }
  void Refresh();

  bool GetActive() const { return FActive; }
  void SetActive(bool active) { Change(FActive, active); }
  void Open() { SetActive(true); }
  void Close() { SetActive(false); }

  const TNetworkFilter& Filter() const { return FFilter; }
  void SetScope(TNetScope scope) { Change(FFilter.Scope, scope); }
  void SetResourceType(TNetResourceType type) { Change(FFilter.ResourceType, type); }
  void SetUsage(TNetUsage usage) { Change(FFilter.Usage, usage); }

 private:
  template <class Value>
  void Change(Value& setting, Value value) {
    if (std::exchange(setting, value) != value) Refresh();
  }
  TNetworkItems ReadLevel(const TNetworkItem* parent) const;
  bool Accepts(const TNetworkItem& item, const TNetworkItems& siblings) const;

  Ref<INetworkProvider> FProvider;
  TNetworkFilter FFilter;
  bool FActive{false};
  TNetworkItems FItems;
};

/// The servers of the network. It is empty until `Read`.
class TComputerList {
 public:
  explicit TComputerList(Ref<INetworkProvider> provider = NewHostsFileProvider()) : FProvider(std::move(provider)) {}

  /// Setting `stop` drops this server and ends the reading.
  std::function<void(const TServerData&, bool& stop)> OnNewServer;

  void Read();
  int GetCount() const { return static_cast<int>(FList.size()); }
  /// A bad index raises `EListError`.
  TServerData GetItem(int index) const;

 private:
  Ref<INetworkProvider> FProvider;
  std::vector<TServerData> FList;
};

}  // namespace Norvik::Os
