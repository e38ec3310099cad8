#pragma once

#include "Core/Options/OptionsService.h"

namespace Norvik::Core {

/// How the .NET runtime is hosted.
class TCZCLROptions final : public TCZOptionsObject {
  CZ_CLASS(TCZCLROptions, TCZOptionsObject)
 public:
  /// The framework that .NET actions use unless they name one.
  String HostedFrameworkVersion{u"4.0"};
  /// Assemblies go into a domain of our own, which can be unloaded.
  bool UseCustomAppDomain{true};
  bool UnloadOnBuildEnd{false};
};
using ICZCLROptions = TCZCLROptions;

void RegisterCLROptions();
/// Null until they are registered.
inline Ref<ICZCLROptions> CLROptions() { return GetOptions<TCZCLROptions>(); }
/// From the machine's options file, so it needs no registration.
bool GetUseCustomAppDomain();
inline String GetHostedVersion() { return u"4.0"; }

}  // namespace Norvik::Core
