#pragma once

#include "PlugIns/DotNetFrameWork/Base/ToolOptions.h"

namespace Norvik::DotNetFrameWork {

/// Where this machine keeps FxCopCmd.exe. A load that finds the path empty looks for it, and keeps what it finds.
class TCZFxCopOptions final : public TCZToolLocationOptions {
  CZ_CLASS(TCZFxCopOptions, TCZToolLocationOptions)
 public:
  String FxCopExe;

  /// `FxCopExe`, or when it is empty the one that the machine's registry names. Empty when neither has one.
  String GetFxCopExe() const { return Location(u"FxCopExe"); }
  /// Every "$(FxCopDir)", in any case, becomes the folder of `GetFxCopExe` with its trailing separator.
  String ReplaceFxCopDir(StringView text) const;

  void LoadOptions(ICZOptionsReader& reader) override;

 protected:
  String Search(StringView name) const override;
};
using ICZFxCopOptions = TCZFxCopOptions;
inline Ref<ICZFxCopOptions> FxCopOptions() { return GetOptions<TCZFxCopOptions>(); }

}  // namespace Norvik::DotNetFrameWork
