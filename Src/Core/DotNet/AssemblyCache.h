#pragma once

#include "Core/DotNet/CLRHost.h"
#include "Platform/Rtl/TextMap.h"

namespace Norvik::Core {

/// Holds managed objects, and must let go of them before their domain is unloaded.
class IAppDomainUnloadNotify : public virtual IInterface {
 public:
  virtual void NotifyUnloadPending() = 0;
};

/// Loads each assembly once, into one domain, which can be unloaded so that assemblies are read afresh. Any thread may
/// use it.
class TCZAssemblyCache {
 public:
  /// Assemblies lie in the framework's subfolder of "ActionDefs/Assemblies" below `baseFolder`.
  explicit TCZAssemblyCache(StringView baseFolder);

  bool GetUseCustomAppDomain() const { return FUseCustomAppDomain; }
  /// Raises when there is no framework "v4.0", or the host is not started.
  Ref<TAppDomain> GetDomain();
  /// A name without a comma loses all from its last dot on, so one with dots needs its ".dll". Raises `ECLRException`.
  Ref<TManagedAssembly> LoadAssembly(StringView name);

  /// Does nothing to the default domain. When a listener raises, the rest are told and the domain goes all the same.
  void UnloadDomain();
  /// Unloads if the options ask for it.
  void BuildFinished();
  /// Forgets the domain and its assemblies, and tells nobody.
  void Reset();

  /// The cache does not keep a listener alive, and forgets one that is gone.
  void AddUnloadNotify(IAppDomainUnloadNotify& listener);
  void RemoveUnloadNotify(IAppDomainUnloadNotify& listener);

 private:
  ECLRException NotFound(StringView name, StringView key) const;

  const String FAssembliesFolder;
  const bool FUseCustomAppDomain;

  std::recursive_mutex FLock;
  Ref<TAppDomain> FDomain;
  String FPrivatePath;
  TTextMap<Ref<TManagedAssembly>> FAssemblies;
  std::vector<TWeakReference<IAppDomainUnloadNotify>> FUnloadNotifyList;
};
using IAssemblyCache = TCZAssemblyCache;

/// The one cache of the process, for the folder of the program.
IAssemblyCache& CoreAssemblyCache();

}  // namespace Norvik::Core
