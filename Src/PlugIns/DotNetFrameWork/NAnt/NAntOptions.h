#pragma once

#include "PlugIns/DotNetFrameWork/Base/ToolOptions.h"

namespace Norvik::DotNetFrameWork {

/// Where this machine keeps nant.exe.
class TCZNAntOptions final : public TCZToolLocationOptions {
  CZ_CLASS(TCZNAntOptions, TCZToolLocationOptions)
 public:
  /// The full path of nant.exe.
  String NAntLocation;

  String GetNAntLocation() const { return Location(u"NAntLocation"); }
};
using ICZNAntOptions = TCZNAntOptions;
inline Ref<ICZNAntOptions> NAntOptions() { return GetOptions<TCZNAntOptions>(); }

}  // namespace Norvik::DotNetFrameWork
