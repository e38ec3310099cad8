#pragma once

#include "Core/Actions/ExecuteBaseAction.h"
#include "PlugIns/FileAndMiscPackage/Package.h"

namespace Norvik::FilePackage {

CZ_ENUM(TCZRunReturnCodeComparator, rcLessThan, rcLessThanEqualTo, rcEqualTo, rcNotEqual, rcGreaterThanEqualTo,
        rcGreaterThan);

/// What running a program and running a shell command share: a text of parameters, and the check of the exit code.
class TCustomRunProgramAction : public TCZExecuteAbstractAction {
  CZ_CLASS(TCustomRunProgramAction, TCZExecuteAbstractAction)
 public:
  static constexpr int AnsiCodePage = 0, OemCodePage = 1;

  TCustomRunProgramAction();

  String Params;
  String StartInDir;
  int32_t OutputCodePage{OemCodePage};
  bool EnableReturnCodeCheck{true};
  uint32_t ReturnCodeToCheck{0};
  TCZRunReturnCodeComparator ReturnCodeComparator{TCZRunReturnCodeComparator::rcEqualTo};

 protected:
  /// Raises when the text does not expand.
  virtual String GetCommandLineParams() const { return Trim(ExpandExpression(Params)); }

  bool GetCommandLine(ICommandLineBuilder& commandLine) override;
  TStartFolder GetStartingDir(StringView executable) override;
  void BeforeExecute(ICommandLineBuilder&) override { OutputEncoding = TEncoding(OutputCodePage); }
  bool InterpretResult(int exitCode) override;
  /// `InterpretResult` has said it all.
  void OnFailure(int) override {}

 private:
  void SetSuccessRC(uint32_t highestCode);
  bool PassesCheck(uint32_t code) const;

  uint32_t FReturnCode{0};
};

}  // namespace Norvik::FilePackage
