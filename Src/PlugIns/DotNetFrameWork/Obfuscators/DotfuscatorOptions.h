#pragma once

#include "PlugIns/DotNetFrameWork/Base/ToolOptions.h"

namespace Norvik::DotNetFrameWork {

/// Where this machine keeps Dotfuscator.exe.
class TCZDotfuscatorOptions final : public TCZToolLocationOptions {
  CZ_CLASS(TCZDotfuscatorOptions, TCZToolLocationOptions)
 public:
  String DotfuscatorExe;

  /// `DotfuscatorExe`, or when it is empty the one that the machine's registry names.
  String GetDotfuscatorExe() const { return Location(u"DotfuscatorExe"); }

 protected:
  String Search(StringView name) const override;
};
using ICZDotfuscatorOptions = TCZDotfuscatorOptions;
inline Ref<ICZDotfuscatorOptions> DotfuscatorOptions() { return GetOptions<TCZDotfuscatorOptions>(); }

}  // namespace Norvik::DotNetFrameWork
