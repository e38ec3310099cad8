#pragma once

#include <functional>

#include "Core/Packages/PackageContext.h"
#include "Platform/Rtl/Enum.h"
#include "Platform/Rtl/Exception.h"
#include "Platform/Rtl/Ref.h"
#include "Platform/Rtl/StringList.h"

namespace Norvik::Core {

/// A library that is no package. The message names it, and the reason does not.
class EPackageError : public Exception {
 public:
  EPackageError(StringView path, StringView reason);
  const String& Reason() const { return FReason; }

 private:
  String FReason;
};

CZ_ENUM(TPackageErrorReason, erLoadingError, erAlreadyLoaded, erCustomErrorMessage);

using TPackageLoadErrorCallback = std::function<void(TPackageErrorReason, StringView package, StringView error)>;
using TPackageLoadFeedbackProc = std::function<void(StringView message)>;

struct TPackageEntry {
  String Path;
  /// Absent where an exclusive list named only the path, unless the library has one of its own.
  std::optional<String> Description;
  bool IsLoaded{false};
};
using TPackageList = std::vector<TPackageEntry>;

struct TPackageLoadOptions {
  TPackageLoadContext::THost Host{TPackageLoadContext::THost::Console};
  /// Feedback names a library by its path, not by its description.
  bool Verbose{false};
  /// Libraries, separated by ";", to load in place of the installed ones.
  String Exclusive;
  TPackageLoadFeedbackProc Feedback;
};

/// Loads the plug-ins, on the host's main thread. Their code stays in memory, since the registries keep their classes.
class TCorePackageLoaderService final : public TWeakReferencedObject {
 public:
  TPackageLoadErrorCallback ErrorCallback;
  /// These two are for the host to fill.
  TPackageList DynamicallyLoadedPackages;
  TPackageList DisabledPackages;

  /// A library that fails is reported to `ErrorCallback`, and the rest still load.
  void LoadPackages(const TPackageLoadOptions& options = {});
  /// False for a library without `CZRegister`. Raises for one that cannot be loaded.
  bool LoadPackage(StringView packageName, IPackageLoadContext& context);
  bool IsPackageLoaded(StringView packageName) const;
  void UnloadAll();
  static void UnloadList(TPackageList& packages);

  const TPackageList& GetKnownPackages() const { return FKnown; }
  const TStringList& GetKnownPackageDescriptions() const { return FDescriptions; }

 private:
  void AddKnownPackages(StringView exclusive);
  void LoadKnown(size_t index, const TPackageLoadOptions& options, TStringList& tried);

  TPackageList FKnown;
  TStringList FDescriptions;
};
using ICorePackageLoaderService = TCorePackageLoaderService;

/// The container's singleton.
Ref<ICorePackageLoaderService> CorePackageLoaderService();
void RegisterPackageLoaderTypes();

}  // namespace Norvik::Core
