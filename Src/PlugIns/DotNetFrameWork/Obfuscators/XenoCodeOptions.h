#pragma once

#include "PlugIns/DotNetFrameWork/Base/ToolOptions.h"

namespace Norvik::DotNetFrameWork {

CZ_ENUM(TXenoCodeVersion, XenoCode2004, XenoCode2005, XenoCode2006, XenoCode2007, XenoCode2008);
/// The obfuscation presets of an action.
CZ_ENUM(TXenoCodePreset, xcpUseDefault, xcpAgressive, xcpConservative, xcpNull, xpcSize, xpcMeta);

/// Where this machine keeps each version of XenoCode, and which of them a new action runs.
class TCZXenoCodeOptions final : public TCZToolLocationOptions {
  CZ_CLASS(TCZXenoCodeOptions, TCZToolLocationOptions)
 public:
  String XenoCode2004Exe, XenoCode2005Exe, XenoCode2006Exe, XenoCode2007Exe, XenoCode2008Exe;
  TXenoCodeVersion XenoCodeVersion{TXenoCodeVersion::XenoCode2007};

  /// The executable of `version`, or when it is empty the one that the installer's records name.
  String GetExe(TXenoCodeVersion version) const;
  /// The version chosen; when none was ever chosen, the newest that this machine has, or else 2008.
  TXenoCodeVersion GetXenoCodeVersion();

  void SaveOptions(ICZOptionsWriter& writer) override;

 protected:
  void CompleteLoading(ICZOptionsReader& reader) override;
  String Search(StringView name) const override;

 private:
  bool FVersionNotSet{false};
};
using ICZXenoCodeOptions = TCZXenoCodeOptions;
inline Ref<ICZXenoCodeOptions> XenoCodeOptions() { return GetOptions<TCZXenoCodeOptions>(); }

}  // namespace Norvik::DotNetFrameWork
