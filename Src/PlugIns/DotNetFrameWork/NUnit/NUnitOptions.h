#pragma once

#include "PlugIns/DotNetFrameWork/Base/ToolOptions.h"
#include "PlugIns/DotNetFrameWork/Package.h"

namespace Norvik::DotNetFrameWork {

/// Where this machine keeps the NUnit console runners.
class TCZNUnitOptions final : public TCZToolLocationOptions {
  CZ_CLASS(TCZNUnitOptions, TCZToolLocationOptions)
 public:
  /// nunit-console.exe, of NUnit 2.6.
  String NUnitLocation;
  /// nunit3-console.exe.
  String NUnit30Location;

  /// `NUnitLocation`, or when it is empty the runner that the machine registered, or else ours in the tool folder
  /// when this machine has nunit-console. Empty when there is none.
  String GetNUnitLocation() const { return Location(u"NUnitLocation"); }
  String GetNUnit30Location() const { return Location(u"NUnit30Location"); }

 protected:
  String Search(StringView name) const override;
};
using ICZNUnitOptions = TCZNUnitOptions;
inline Ref<ICZNUnitOptions> NUnitOptions() { return GetOptions<TCZNUnitOptions>(); }

}  // namespace Norvik::DotNetFrameWork
