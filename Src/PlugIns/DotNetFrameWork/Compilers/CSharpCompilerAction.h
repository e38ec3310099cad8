#pragma once

#include "PlugIns/DotNetFrameWork/Compilers/ManagedCompilerAction.h"

namespace Norvik::DotNetFrameWork {

CZ_ENUM(TCSharpFileAlign, faDefault, fa512, fa1024, fa2048, fa4096, fa8192);

/// The C# settings and the compiler's messages, which the C# compiler and project actions share.
class TCZCustomCSharpCompilerAction : public TCZManagedCompilerAction {
  CZ_CLASS(TCZCustomCSharpCompilerAction, TCZManagedCompilerAction)
 public:
  TCSharpFileAlign FileAlign{TCSharpFileAlign::faDefault};
  String DocFile;
  bool NoSTDLib{false};
  bool Checked{false};
  bool FullPaths{false};
  bool Incremental{false};
  bool NoConfig{false};
  bool CompileUnsafe{false};
  TDotNetWarningLevels WarningLevel{TDotNetWarningLevels::WarnLevel4};

 protected:
  const TCompilerRow& Compiler() const override;
  bool GetCommandLine(ICommandLineBuilder& commandLine) override;
  void ResetOptions() override;
};

}  // namespace Norvik::DotNetFrameWork
