#pragma once

#include "Core/Options/OptionsService.h"
#include "PlugIns/DotNetFrameWork/Package.h"

namespace Norvik::DotNetFrameWork {

/// Where this machine keeps the NUnit console runners.
class TCZNUnitOptions final : public TCZOptionsObject {
  CZ_CLASS(TCZNUnitOptions, TCZOptionsObject)
 public:
  /// nunit-console.exe, of NUnit 2.6.
  String NUnitLocation;
  /// nunit3-console.exe.
  String NUnit30Location;

  /// `NUnitLocation`, or when it is empty the runner that the machine registered, or else ours in the tool folder
  /// when this machine has nunit-console. Empty when there is none.
  String GetNUnitLocation() const;
  const String& GetNUnit30Location() const { return NUnit30Location; }
};
using ICZNUnitOptions = TCZNUnitOptions;
inline Ref<ICZNUnitOptions> NUnitOptions() { return GetOptions<TCZNUnitOptions>(); }

}  // namespace Norvik::DotNetFrameWork
