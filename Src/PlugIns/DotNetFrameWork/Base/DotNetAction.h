#pragma once

#include "Core/Actions/ExecuteBaseAction.h"
#include "Core/DotNet/FrameWorks.h"
#include "PlugIns/DotNetFrameWork/Package.h"

namespace Norvik::DotNetFrameWork {

/// The .NET tools take "-x" and "/x" alike as a switch (`FileOperand`).
inline constexpr StringView DotNetSwitchMarks = u"-/";

/// What stands for a version when no framework or SDK is known.
inline constexpr StringView NoVersion = u"None";

/// The version of the framework that the CLR options name, when it is installed; otherwise "None".
String GetDefaultFrameworkVersion();
/// That framework's version when it has an SDK, else the last installed one's that has; otherwise "None".
String GetDefaultSDKVersion();

/// The base of an action that runs a tool of a .NET framework or SDK. It picks the version and the architecture, finds
/// the tool, and refuses to start one that is missing or older than the action accepts.
class TCZDotNetAction : public TCZExecuteAbstractAction {
  CZ_CLASS(TCZDotNetAction, TCZExecuteAbstractAction)
 public:
  TCZDotNetAction();

  bool OverrideSDKDefault{false};
  TCZDotNetArchitectureVer Architecture{TCZDotNetArchitectureVer::ta32};
  /// The stored version while `OverrideSDKDefault` is on, else the default for the tool's kind.
  String GetSDKVersion() const;
  void SetSDKVersion(StringView version) { FSDKVersion = version; }

  /// The oldest framework version that the action accepts.
  virtual String GetMinimumSDKVersion() const { return u"v1.0"; }
  virtual TCZDotNetToolType GetDotNetToolType() const { return TCZDotNetToolType::ttNone; }
  /// The file name of the tool, such as "csc.exe".
  virtual String GetDotNetTool() const { return {}; }

  bool IsValidSDKVersion(StringView version) const;
  /// The folders of the action's version and architecture; empty when the version is not installed.
  String GetFrameWorkPath() const;
  String GetSDKPath() const;
  /// The default version for the tool's kind.
  String GetDefaultVersion() const;

 protected:
  /// Sets the defaults, which depend on what the subclass accepts.
  void Create() override;
  bool Validate(ICZActionValidationError& error) override;
  bool BeforeGetCommandLine() override;
  String GetExecutable() override;
  /// `SwitchExpander`, which also sets `named` once it judged an output that names a file, for a tool that writes
  /// beside its input when no output is named.
  TSwitchExpander SwitchExpanderNoting(bool& named);

 private:
  Ref<ICZDotNetFrameWork> FrameWork() const;

  String FSDKVersion;
};

}  // namespace Norvik::DotNetFrameWork
