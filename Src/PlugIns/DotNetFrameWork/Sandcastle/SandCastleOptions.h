#pragma once

#include "PlugIns/DotNetFrameWork/Base/ToolOptions.h"

namespace Norvik::DotNetFrameWork {

/// Where this machine keeps the Sandcastle tools.
class TCZSandCastleOptions final : public TCZToolLocationOptions {
  CZ_CLASS(TCZSandCastleOptions, TCZToolLocationOptions)
 public:
  String MRefBuilderPath, BuildAssemblerPath, XslTransformPath;

 protected:
  /// The tool in the production tools of a standard installation, when it is there.
  String Search(StringView name) const override;
};

}  // namespace Norvik::DotNetFrameWork
