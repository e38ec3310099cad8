#pragma once

#include "Core/ScriptObjects/ScriptAction.h"
#include "Platform/Automation/DispatchTable.h"

namespace Norvik::Core {

/// The variables of an action, each as a property of its own name, beside `GetVariable`, `GetVariableByIndex` and
/// `GetCount`. A failure is a result code without a message. It belongs to one engine and takes no lock.
class TCZVariablesScriptObject final : public TInterfacedDispatchWrapper {
  CZ_SCRIPT_OBJECT(TCZVariablesScriptObject)
 public:
  /// Null unbinds. Either way the variables are numbered anew.
  void SetAction(IScriptAction* action);

  /// Asking for one of the two members that count also renews the list that they count in.
  TDispID GetIDOfName(StringView name) override;
  THResult Invoke(TDispID id, TDispatchFlags flags, TScriptMethodArgs arguments, Variant& result,
                  TExcepInfo* exception) override;

 private:
  std::optional<int> FindRunTimeMember(StringView name) override;
  THResult GetRunTimeMember(int index, Variant& result) override;
  THResult PutRunTimeMember(int index, const Variant& value) override;

  void ListNames();

  Ref<TVariableNamespace> FNamespace;
  /// The names that have been given an id, in that order.
  std::vector<String> FNumbered;
  TTextMap<int> FNumbers;
  /// The local, parameter and project variables.
  TStringList FListed;
};
using IVariablesScriptObject = TCZVariablesScriptObject;

}  // namespace Norvik::Core
