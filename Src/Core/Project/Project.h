#pragma once

#include <memory>

#include "Core/Actions/ActionHost.h"
#include "Core/Classes/ScriptProperty.h"
#include "Core/Project/TargetCollection.h"
#include "Core/ProjectObjects/ObjectService.h"

namespace Norvik::Core {

class TCZFileSetObject;
class TCZProjectInfo;
class TProjectDebuggingInfo;

/// What all of a project's scripts in one language can call.
class TCZProjectGlobalScript final : public TSerializableObject {
  CZ_CLASS(TCZProjectGlobalScript, TSerializableObject)
 public:
  TScriptProperty Script;
  String ScriptLanguage;
};
using ICZProjectGlobalScript = TCZProjectGlobalScript;

/// The root of a build description: targets, variables and global scripts, with its two side files and the objects that
/// a build makes. A new one has an empty target "Default" and counts as modified.
///
/// One thread edits a project, and any number read it while it runs. Formats/ProjectFile.h loads and saves one.
class TCZProject : public TSerializableObject, public IActionProject {
  CZ_CLASS(TCZProject, TSerializableObject)
 public:
  TCZProject();

  String GetName() const override;
  void SetName(StringView name);
  String GetProjectID() const;
  /// Empty text is ignored.
  void SetProjectID(StringView id);
  String GetProjectAuthor() const;
  void SetProjectAuthor(StringView author);
  String GetProjectNotes() const;
  void SetProjectNotes(StringView notes);
  /// Empty for a project that was never saved. The side files follow it.
  String GetFileName() const override;
  void SetFileName(StringView fileName);
  /// Also true when only a side file has changed.
  bool GetModified() const;
  void SetModified(bool modified);
  /// Whether another project runs this one.
  bool GetIsIncluded() const;
  void SetIsIncluded(bool isIncluded);

  /// For a host to ask for; the engine never checks it. Empty text is no password.
  String GetEditPassword() const;
  void SetEditPassword(StringView password);
  bool HasEditPassword() const;
  /// What enciphers the project's secrets. Setting it keeps the edit password readable.
  Crypto::TCryptoAlgorithm GetCryptoAlgorithm() const override;
  void SetCryptoAlgorithm(Crypto::TCryptoAlgorithm algorithm);

  // Targets and their actions

  const Ref<ITargetCollection>& GetActionLists() const;
  /// Whether "Default" has an action that would run.
  bool GetProjectHasActions() const;
  /// Every action of every target, with the root actions.
  void ForEachAction(const TActionVisitor& visit) const;
  Ref<ICZAction> FindActionByOriginalID(StringView id) const;
  void ResetBuildStatus();
  void ResetLocalVariables();
  void ReloadAllCustomActionsFromPackageDefs();

  /// Gives each repeated target id and object id a new one, and returns a message for each.
  TStringList ValidateProjectIDs();
  Ref<ICZActionValidateErrorList> ValidateProject(IActionApplication* application);
  Ref<ICZActionValidateErrorList> ValidateSelectedActions(IActionApplication* application,
                                                          std::span<const Ref<ICZAction>> actions,
                                                          TChildActions children);

  // Variables and scripts

  Ref<IVariableNameSpace> GetVariables() const override;
  /// Those that an including project defines for this one.
  Ref<IVariableNameSpace> GetRuntimeDefinedVariables() const;
  /// Raises unless the project is included. The variable joins the group "Runtime Defined".
  void AddRuntimeDefinedVariable(TVariableDefinition definition);
  void AddRuntimeDefinedVariable(const Ref<IVariable>& variable);

  /// Adds an empty one when the language has none yet.
  Ref<ICZProjectGlobalScript> GetProjectGlobalScript(StringView language);
  Ref<ICZProjectGlobalScript> GetProjectGlobalScript(int index);
  int GetProjectGlobalScriptCount() const;

  // The objects that a build makes

  /// The list that objects are registered in.
  const Ref<TCZProjectObjectList>& GetProjObjListPriv() const { return FObjects->OwnObjects(); }
  /// The objects that can be seen from here.
  Ref<IProjectObjectList> GetProjectObjectList() const { return FObjects->GetVisibleObjects(); }
  Ref<IProjectObjectService> GetProjectObjectService() override { return FObjects; }
  Ref<IFileSetService> GetFileSetService() override { return FFileSets; }
  Ref<IPropertySetService> GetPropertySetService() override { return FPropertySets; }
  virtual void ResetProjectObjects() { GetProjObjListPriv()->ResetObjects(); }
  Ref<IExpressionPropertySet> FindPropertySet(StringView name) override;
  Ref<IExpressionFileSet> FindFileSet(StringView name) override;
  std::vector<String> GetObjectNames() override;

  /// The visible file sets. Unlike those of `IFileSetService`, these indexes count all objects. What is not there, or
  /// is no file set, gives null or -1.
  std::vector<Ref<TCZFileSetObject>> GetFileSetList() const;
  Ref<TCZFileSetObject> GetFileSetByName(StringView name) const;
  int GetFileSetIndex(StringView name) const;
  virtual Ref<TCZFileSetObject> GetFileSetByIndex(int index) const;

  // The side files

  TCZProjectInfo& ProjectInfo() const;
  TProjectDebuggingInfo& ProjectDebuggingInfo() const;
  /// These pass the project's algorithm on to `ProjectInfo`.
  void ProjectInfoLoadPersistentVariables(IVariableNameSpace& variables);
  void ProjectInfoSavePersistentVariables(IVariableNameSpace& variables);
  void ProjectInfoUpdatePersistentVariables(IVariableNameSpace& variables);
  /// Notes the last build there, with the project's author and notes.
  void ProjectInfoApplyProjectProperties(TDateTime buildStart, TDateTime runTime, bool succeeded);
  void ProjectInfoActionPersistValue(StringView actionID, StringView name, StringView value) override;
  String ProjectInfoActionRetrieveValue(StringView actionID, StringView name) override;
  void ProjectInfoActionClearPersistValues(StringView actionID) override;

  void GetChildren(const TSerializeChildProc& visit) override;
  void AddChildObject(const Ref<ISerializable>& child) override;

 protected:
  /// A second face of `root`: it shares everything but the list of project objects.
  explicit TCZProject(const TCZProject& root);

  void Create() override;
  /// A project that is read has only the targets that its file holds.
  void CreateIn(ISerializable*) override { GetActionLists()->Clear(); }

 private:
  struct TState;

  const std::shared_ptr<TState> FState;
  const Ref<TCZProjectObjectServiceImpl> FObjects{New<TCZProjectObjectServiceImpl>()};
  Ref<IFileSetService> FFileSets;
  Ref<IPropertySetService> FPropertySets;
};
using ICZFileSetService = TCZProject;

/// Registers the project and its global scripts.
void RegisterProjectTypes();

}  // namespace Norvik::Core
