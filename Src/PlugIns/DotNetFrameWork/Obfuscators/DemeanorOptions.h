#pragma once

#include "PlugIns/DotNetFrameWork/Base/ToolOptions.h"

namespace Norvik::DotNetFrameWork {

/// Where this machine keeps Demeanor.exe.
class TCZDemeanorOptions final : public TCZToolLocationOptions {
  CZ_CLASS(TCZDemeanorOptions, TCZToolLocationOptions)
 public:
  String DemeanorExe;

  /// `DemeanorExe`, or when it is empty the one that the machine's registry names, which need not exist.
  String GetDemeanorExe() const { return Location(u"DemeanorExe"); }

 protected:
  String Search(StringView name) const override;
};
using ICZDemeanorOptions = TCZDemeanorOptions;
inline Ref<ICZDemeanorOptions> DemeanorOptions() { return GetOptions<TCZDemeanorOptions>(); }

}  // namespace Norvik::DotNetFrameWork
