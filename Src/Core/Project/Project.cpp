#include "Core/Project/Project.h"

#include "Core/IoC/IoC.h"
#include "Core/Project/DebuggingInfo.h"
#include "Core/Project/ProjectInfo.h"
#include "Core/ProjectObjects/FileSets/FileSetService.h"
#include "Core/ProjectObjects/PropertySets/PropertySetService.h"
#include "Core/Serialization/SerializationRegistry.h"

namespace Norvik::Core {

using Crypto::TCryptoAlgorithm;
using Crypto::TCryptoUtils;

struct TCZProject::TState {
  String Name;
  String ProjectID;
  String ProjectAuthor;
  String ProjectNotes;
  String FileName;
  String EncryptedEditPassword;
  TCryptoAlgorithm CryptoAlgorithm{TCryptoAlgorithm::Blowfish};
  std::atomic<bool> Modified{true};
  std::atomic<bool> IsIncluded{false};

  const Ref<IVariableNameSpace> Variables{New<TVariableNamespace>(u"Project", TVariableScope::vtProject)};
  const Ref<IVariableNameSpace> RuntimeDefinedVariables{New<TVariableNamespace>()};
  Ref<ITargetCollection> ActionLists{New<TTargetCollection>()};

  std::mutex ScriptsLock;
  std::vector<Ref<ICZProjectGlobalScript>> GlobalScripts;

  TCZProjectInfo Info;
  TProjectDebuggingInfo DebuggingInfo;
};

void TCZProjectGlobalScript::Describe(TClassBuilder<TCZProjectGlobalScript>& self) {
  self.StoredAs(u"project.script");
  CZ_PROPERTY(self, Script).TypeName(ScriptPropertyTypeName);
  CZ_PROPERTY(self, ScriptLanguage);
}

void TCZProject::Describe(TClassBuilder<TCZProject>& self) {
  using T = TCZProject;
  const auto usesAES = [](T& project) { return project.GetCryptoAlgorithm() == TCryptoAlgorithm::AES256; };
  const auto getLevel = [=](T& project) { return usesAES(project) ? 1 : 0; };
  // Not `SetCryptoAlgorithm`: the password that a file holds is already enciphered as its level says.
  const auto setLevel = [](T& project, int level) {
    project.FState->CryptoAlgorithm = level == 1 ? TCryptoAlgorithm::AES256 : TCryptoAlgorithm::Blowfish;
  };

  self.StoredAs(u"project");
  self.Property(u"Name", &T::GetName, &T::SetName);
  self.Property(u"CryptoLevel", getLevel, setLevel).StoredIf<T>(usesAES);
  self.Property(u"ProjectID", &T::GetProjectID, &T::SetProjectID);
  self.Property(
      u"EncryptedEditPassword", [](T & project) -> auto& { return project.FState->EncryptedEditPassword; });
  self.Property(u"ProjectAuthor", &T::GetProjectAuthor, &T::SetProjectAuthor);
  self.Property(u"ProjectNotes", &T::GetProjectNotes, &T::SetProjectNotes);
}

TCZProject::TCZProject() : FState(std::make_shared<TState>()) {
  FState->ProjectID = GetObjectID();
  FState->Variables->SetProject(this);
  FState->ActionLists->SetProject(this);
  FState->ActionLists->Reset();
}

TCZProject::TCZProject(const TCZProject& root)
    : IInterface(),
      TSerializableObject(),
      FState(root.FState),
      FObjects(New<TCZProjectObjectServiceImpl>(root.FObjects)) {}

void TCZProject::Create() {
  FFileSets = New<TCZFileSetServiceImpl>(FObjects);
  FPropertySets = New<TCZPropertySetServiceImpl>(FObjects);
}

String TCZProject::GetName() const { return FState->Name; }
void TCZProject::SetName(StringView name) { FState->Name = name; }
String TCZProject::GetProjectAuthor() const { return FState->ProjectAuthor; }
void TCZProject::SetProjectAuthor(StringView author) { FState->ProjectAuthor = author; }
String TCZProject::GetProjectNotes() const { return FState->ProjectNotes; }
void TCZProject::SetProjectNotes(StringView notes) { FState->ProjectNotes = notes; }
bool TCZProject::GetIsIncluded() const { return FState->IsIncluded; }
void TCZProject::SetIsIncluded(bool isIncluded) { FState->IsIncluded = isIncluded; }

String TCZProject::GetProjectID() const { return FState->ProjectID; }

void TCZProject::SetProjectID(StringView id) {
  if (!id.empty()) FState->ProjectID = id;
}

String TCZProject::GetFileName() const { return FState->FileName; }

void TCZProject::SetFileName(StringView fileName) {
  FState->FileName = fileName;
  FState->Info.SetProjectFilename(fileName);
  FState->DebuggingInfo.SetProjectFilename(fileName);
}

bool TCZProject::GetModified() const {
  return FState->Modified || FState->Info.GetModified() || FState->DebuggingInfo.GetModified();
}

void TCZProject::SetModified(bool modified) { FState->Modified = modified; }

String TCZProject::GetEditPassword() const {
  return TCryptoUtils::DecryptString(GetCryptoAlgorithm(), FState->EncryptedEditPassword);
}

void TCZProject::SetEditPassword(StringView password) {
  FState->EncryptedEditPassword = TCryptoUtils::EncryptString(GetCryptoAlgorithm(), password);
}

bool TCZProject::HasEditPassword() const { return !FState->EncryptedEditPassword.empty(); }

TCryptoAlgorithm TCZProject::GetCryptoAlgorithm() const { return FState->CryptoAlgorithm; }

void TCZProject::SetCryptoAlgorithm(TCryptoAlgorithm algorithm) {
  if (algorithm == GetCryptoAlgorithm()) return;
  FState->EncryptedEditPassword = TCryptoUtils::EncryptString(algorithm, GetEditPassword());
  FState->CryptoAlgorithm = algorithm;
}

const Ref<ITargetCollection>& TCZProject::GetActionLists() const { return FState->ActionLists; }

bool TCZProject::GetProjectHasActions() const {
  const Ref<ITarget> start = GetActionLists()->GetStartActionList();
  return start && start->HasActions();
}

void TCZProject::ForEachAction(const TActionVisitor& visit) const {
  for (const Ref<ITarget>& target : GetActionLists()->ToList()) Core::ForEachAction(*target->GetRootAction(), visit);
}

Ref<ICZAction> TCZProject::FindActionByOriginalID(StringView id) const {
  for (const Ref<ITarget>& target : GetActionLists()->ToList()) {
    if (Ref<ICZAction> action = target->FindActionByOriginalID(id)) return action;
  }
  return nullptr;
}

void TCZProject::ResetBuildStatus() {
  for (const Ref<ITarget>& target : GetActionLists()->ToList()) target->Reset();
}

void TCZProject::ResetLocalVariables() {
  for (const Ref<ITarget>& target : GetActionLists()->ToList()) target->ResetLocalVariablesForDesignTime();
}

void TCZProject::ReloadAllCustomActionsFromPackageDefs() {
  for (const Ref<ITarget>& target : GetActionLists()->ToList()) target->ReloadAllCustomActionsFromPackageDefs();
}

Ref<IVariableNameSpace> TCZProject::GetVariables() const { return FState->Variables; }
Ref<IVariableNameSpace> TCZProject::GetRuntimeDefinedVariables() const { return FState->RuntimeDefinedVariables; }

void TCZProject::AddRuntimeDefinedVariable(TVariableDefinition definition) {
  if (!GetIsIncluded()) {
    throw Exception(
        u"AddRuntimeDefinedVariable should not be called on a project which is not include another project.");
  }
  definition.GroupName = u"Runtime Defined";
  FState->RuntimeDefinedVariables->AddVariable(definition);
}

void TCZProject::AddRuntimeDefinedVariable(const Ref<IVariable>& variable) {
  FState->RuntimeDefinedVariables->AddVariable(variable);
}

Ref<ICZProjectGlobalScript> TCZProject::GetProjectGlobalScript(StringView language) {
  const std::lock_guard lock(FState->ScriptsLock);
  for (const Ref<ICZProjectGlobalScript>& script : FState->GlobalScripts) {
    if (SameText(script->ScriptLanguage, language)) return script;
  }
  const Ref<ICZProjectGlobalScript>& script = FState->GlobalScripts.emplace_back(New<TCZProjectGlobalScript>());
  script->ScriptLanguage = language;
  return script;
}

Ref<ICZProjectGlobalScript> TCZProject::GetProjectGlobalScript(int index) {
  const std::lock_guard lock(FState->ScriptsLock);
  return FState->GlobalScripts[CheckedIndex(index, FState->GlobalScripts.size())];
}

int TCZProject::GetProjectGlobalScriptCount() const {
  const std::lock_guard lock(FState->ScriptsLock);
  return static_cast<int>(FState->GlobalScripts.size());
}

Ref<IExpressionPropertySet> TCZProject::FindPropertySet(StringView name) {
  return FObjects->GetRegisteredObject(name, PropertySetCategory).As<IExpressionPropertySet>();
}

Ref<IExpressionFileSet> TCZProject::FindFileSet(StringView name) {
  return FObjects->GetRegisteredObject(name, FileSetCategory).As<IExpressionFileSet>();
}

std::vector<String> TCZProject::GetObjectNames() {
  std::vector<String> names;
  for (const Ref<IProjectObject>& object : GetProjectObjectList()->GetObjects()) {
    if (object.As<IExpressionPropertySet>() || object.As<IExpressionFileSet>()) names.push_back(object->GetName());
  }
  return names;
}

ICZFileSetList TCZProject::GetFileSetList() const {
  return OfClass<ICZFileSet>(GetProjectObjectList()->GetObjects(FileSetCategory));
}

Ref<ICZFileSet> TCZProject::GetFileSetByName(StringView name) const {
  return FObjects->GetRegisteredObject(name, FileSetCategory).As<ICZFileSet>();
}

int TCZProject::GetFileSetIndex(StringView name) const {
  return GetProjectObjectList()->GetIndexOfObject(name, FileSetCategory);
}

Ref<ICZFileSet> TCZProject::GetFileSetByIndex(int index) const {
  return GetProjectObjectList()->GetObject(index).As<ICZFileSet>();
}

TCZProjectInfo& TCZProject::ProjectInfo() const { return FState->Info; }
TProjectDebuggingInfo& TCZProject::ProjectDebuggingInfo() const { return FState->DebuggingInfo; }

void TCZProject::ProjectInfoLoadPersistentVariables(IVariableNameSpace& variables) {
  ProjectInfo().LoadPersistentVariables(GetCryptoAlgorithm(), variables);
}

void TCZProject::ProjectInfoSavePersistentVariables(IVariableNameSpace& variables) {
  ProjectInfo().SavePersistentVariables(GetCryptoAlgorithm(), variables);
}

void TCZProject::ProjectInfoUpdatePersistentVariables(IVariableNameSpace& variables) {
  ProjectInfo().UpdatePersistentVariables(GetCryptoAlgorithm(), variables);
}

void TCZProject::ProjectInfoApplyProjectProperties(TDateTime buildStart, TDateTime runTime, bool succeeded) {
  ProjectInfo().ApplyProjectProperties({GetProjectAuthor(), GetProjectNotes(), buildStart, runTime, succeeded});
}

void TCZProject::ProjectInfoActionPersistValue(StringView actionID, StringView name, StringView value) {
  ProjectInfo().ActionPersistValue(actionID, name, value);
}

String TCZProject::ProjectInfoActionRetrieveValue(StringView actionID, StringView name) {
  return ProjectInfo().ActionRetrieveValue(actionID, name);
}

void TCZProject::ProjectInfoActionClearPersistValues(StringView actionID) {
  ProjectInfo().ActionClearPersistValues(actionID);
}

void TCZProject::GetChildren(const TSerializeChildProc& visit) {
  visit(*FState->ActionLists);
  visit(*FState->Variables);
  for (int index = 0; index < GetProjectGlobalScriptCount(); ++index) {
    const Ref<ICZProjectGlobalScript> script = GetProjectGlobalScript(index);
    if (!TrimmedView(script->Script).empty()) visit(*script);
  }
}

void TCZProject::AddChildObject(const Ref<ISerializable>& child) {
  if (child.As<ITarget>()) {
    FState->ActionLists->AddChildObject(child);
  } else if (const auto targets = child.As<ITargetCollection>()) {
    FState->ActionLists = targets;
    targets->SetProject(this);
  } else if (const auto variables = child.As<IVariableNameSpace>()) {
    const std::vector<Ref<IVariable>> read = variables->Variables();
    FState->Variables->Clear();
    for (const Ref<IVariable>& variable : read) FState->Variables->AddVariable(variable);
  } else if (const auto variable = child.As<IVariable>()) {
    FState->Variables->AddVariable(variable);
  } else if (const auto script = child.As<ICZProjectGlobalScript>()) {
    const std::lock_guard lock(FState->ScriptsLock);
    FState->GlobalScripts.push_back(script);
  }
}

void RegisterProjectTypes() {
  TSerializationRegistry::RegisterClasses<TCZProject, TCZProjectGlobalScript>();
  TCoreIoCRegister::RegisterType<ICZProject>(TLifetime::PerResolve);
}

}  // namespace Norvik::Core
