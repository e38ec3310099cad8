#pragma once

// A plug-in is a shared object named "*.bpl" that exports two functions, which are called in this order:
//
//     extern "C" void Initialize() {}
//     extern "C" void CZRegister(IPackageLoadContext& context) { ActionService()->RegisterAction<TMyAction>(u"Mine"); }
//
// It may also export its description, which the package loader gives an entry of the list that has none:
//
//     extern "C" const char16_t DESCRIPTION[] = u"My Package";

#include "Platform/Rtl/String.h"

namespace Norvik::Core {

/// The name of a plug-in's description.
inline constexpr const char* PackageDescriptionName = "DESCRIPTION";

/// What a plug-in may ask of its host while it registers.
class TPackageLoadContext {
 public:
  enum class THost { Console, IDE };

  explicit TPackageLoadContext(THost host = THost::Console) : FHost(host) {}

  /// Pages and editors are registered only then.
  bool GetIsIDE() const { return FHost == THost::IDE; }
  void AddSystemVariable(StringView name, StringView value, StringView description);
  bool IsSystemVariableDefined(StringView name) const;

 private:
  THost FHost;
};
using IPackageLoadContext = TPackageLoadContext;

}  // namespace Norvik::Core
