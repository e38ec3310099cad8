#include "Core/Scripting/Managed/HostObjects.h"

#include "Core/Variables/Expressions/TriggerFiles.h"
#include "Core/Variables/ScriptValues.h"
#include "Platform/Automation/DispatchTable.h"

namespace Norvik::Core {
namespace {

class TCZVariablesPSDispatch final : public TInterfacedDispatchWrapper {
  CZ_SCRIPT_OBJECT(TCZVariablesPSDispatch)
 public:
  explicit TCZVariablesPSDispatch(Ref<TVariableNamespace> variables) : FVariables(std::move(variables)) {}

 private:
  TVariableNamespace& Variables() const {
    if (!FVariables) throw Exception(u"This script has no variables.");
    return *FVariables;
  }

  Ref<TVariableNamespace> FVariables;
};

void TCZVariablesPSDispatch::DescribeMembers(TDispatchBuilder<TCZVariablesPSDispatch>& self) {
  using T = TCZVariablesPSDispatch;
  self.Method(u"SetVariable", [](T& access, StringView name, const Variant& value) {
    SetVariableFromScript(access.Variables(), name, value);
  });
  self.Method(u"GetVariable", [](T& access, StringView name) { return access.Variables().GetVariableValue(name); });
  self.Method(u"GetVariableList", [](T& access) {
    String names;
    for (const Ref<IVariable>& variable : access.Variables().AllVariables()) names += variable->GetName() + LineBreak;
    return names;
  });
}

class TCZTriggerFilePSDispatch final : public TInterfacedDispatchWrapper {
  CZ_SCRIPT_OBJECT(TCZTriggerFilePSDispatch)
 public:
  explicit TCZTriggerFilePSDispatch(Ref<ICZTriggerFileInfo> file) : FFile(std::move(file)) {}

 private:
  Ref<ICZTriggerFileInfo> FFile;
};

void TCZTriggerFilePSDispatch::DescribeMembers(TDispatchBuilder<TCZTriggerFilePSDispatch>& self) {
  using T = TCZTriggerFilePSDispatch;
  self.Method(u"GetFileName", [](T& access) { return access.FFile->FileName; });
  self.Method(u"GetVersion", [](T& access) { return access.FFile->Version; });
  self.Method(u"GetAction", [](T& access) { return access.FFile->Action; });
  self.Method(u"GetUserName", [](T& access) { return access.FFile->UserName; });
  self.Method(u"GetComment", [](T& access) { return access.FFile->Comment; });
  self.Property(u"ToString", [](T& access) { return access.FFile->ToString(); });
}

class TCZTriggerFilesPSDispatch final : public TInterfacedDispatchWrapper {
  CZ_SCRIPT_OBJECT(TCZTriggerFilesPSDispatch)

  Ref<ICZTriggerFiles> FFiles{TriggerFiles()};
};

void TCZTriggerFilesPSDispatch::DescribeMembers(TDispatchBuilder<TCZTriggerFilesPSDispatch>& self) {
  using T = TCZTriggerFilesPSDispatch;
  self.Method(u"GetCount", [](T& access) { return access.FFiles->GetCount(); });
  self.Method(u"GetFileName", [](T& access) { return access.FFiles->GetFileName(); });
  self.Method(u"GetTriggerName", [](T& access) { return access.FFiles->GetTriggerName(); });
  self.Method(u"GetItem", [](T& access, int index) {
    const Ref<ICZTriggerFileInfo> file = access.FFiles->GetItem(index);
    return file ? Variant(New<TCZTriggerFilePSDispatch>(file)) : Variant::Null();
  });
  self.Property(u"ToString", [](T& access) { return access.FFiles->ToString(); });
}

}  // namespace

Ref<IDispatch> CreateVariablesAccess(Ref<TVariableNamespace> variables) {
  return New<TCZVariablesPSDispatch>(std::move(variables));
}

Ref<IDispatch> CreateTriggerFilesAccess() { return New<TCZTriggerFilesPSDispatch>(); }

}  // namespace Norvik::Core
