#pragma once

#include "Platform/Automation/DispatchTable.h"
#include "Platform/Kernel/Environment.h"
#include "Platform/Rtl/StringList.h"

namespace Norvik::Core {

/// A copy of the process's environment for the user's code to edit. One thread at a time may use it.
class TCustomEnvironmentBlock final : public TInterfacedDispatchWrapper {
  CZ_SCRIPT_OBJECT(TCustomEnvironmentBlock)
 public:
  void Clear() { Altered() = {}; }
  void LoadCurrentEnvironmentBlock() { Altered() = Os::TEnvironment::Current(); }
  void AddOrSet(StringView name, StringView value) { Altered().Set(name, value); }
  void RemoveVariable(StringView name) { Altered().Remove(name); }
  /// Sets the variable of each "name=value" line. This does not count as altering the block.
  void SetEnvironment(const TStringList& lines) { FVariables.ApplyValues(lines.Lines()); }

  bool GetIsAltered() const { return FIsAltered; }
  /// "name=value" for each variable.
  TStringList GetEnvironmentVars() const;
  /// The whole block, for a program to get in place of the process's.
  const Os::TEnvironment& GetVariables() const { return FVariables; }

 private:
  Os::TEnvironment& Altered();

  Os::TEnvironment FVariables{Os::TEnvironment::Current()};
  bool FIsAltered{false};
};

}  // namespace Norvik::Core
