#pragma once

#include "PlugIns/DotNetFrameWork/Base/ToolOptions.h"

namespace Norvik::DotNetFrameWork {

/// The kinds of element that Demeanor obfuscates, and of the names that it gives them.
CZ_ENUM(TDemeanorCategory, dcEnumerations, dcEvents, dcFields, dcMethods, dcParameters, dcProperties, dcTypes,
        dcResources);
CZ_ENUM(TDemeanorNamingOption, dnoName, dnoNumeric, dnoUnicode);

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
