/*
 * Ties one project to its variable namespaces, message channels and log, either on its own or
 * included in a parent. SetParentApplication picks the case, and MakeStandAlone or MakeIncluded
 * sets the channels first, because SetupVariableNameSpaces then puts the variable channel on the
 * environment namespace. The namespaces form a chain, with the project's as the child of the
 * application's and that as the child of the environment's. DropVariableNameSpaces undoes the
 * links, so each setup starts from nothing. Before the first setup the namespaces are null, which
 * the variable methods here take as nothing to do.
 */
#include "Core/Application.h"

#include <algorithm>

#include "Core/Messaging/ChannelProxy.h"
#include "Core/Serialization/NVXMLWriter.h"
#include "Core/Variables/Expressions/ExpressionExpander.h"
#include "Core/Variables/GlobalNamespaceManager.h"
#include "Platform/Files/Path.h"
#include "Platform/Os/SystemInfo.h"

namespace Norvik::Core {
namespace {

Ref<IMessageChannel> NewEnabledChannel() {
  const Ref<IMessageChannel> channel = New<TMessageChannel>();
  channel->SetEnabled(true);
  return channel;
}

}  // namespace

void TCZApplication::BeforeDestruction() {
  FLog.reset();  // unlike CloseProject, this cannot raise
  // With FLog gone, CloseLog finds nothing to close, so this call only unlinks the namespaces and
  // lets go of the project.
  CloseProject();
}

// The reference is not counted, so it holds only while FProject keeps the same project.
ICZProject& TCZApplication::RequireProject() const {
  if (!FProject) throw EInvalidOperation(u"No project is open");
  return *FProject;
}

bool TCZApplication::GetIsConsole() { return !Os::IsIDE(); }

TProjectFileVersion TCZApplication::GetProjectFileVersion() const {
  const TProjectFileKind kind = GetProjectFileKind(FFileName);
  return kind.IsOlder() ? kind.Version : cCurrentProjectFileVersion;
}

String TCZApplication::GetEntryActionListID() const {
  const std::lock_guard lock(FEntryLock);
  // The copy for the caller is made while the lock is still held.
  return FEntryActionListID;
}

void TCZApplication::SetEntryActionListID(StringView id) {
  const std::lock_guard lock(FEntryLock);
  FEntryActionListID = id;
}

// The list is a new one on each call, so a caller may change it without touching the project's
// own. Without a project it is empty, not null.
Ref<IProjectObjectList> TCZApplication::GetObjectList(StringView category) const {
  const Ref<IProjectObjectList> list = New<TCZProjectObjectList>();
  if (!FProject) return list;
  for (const Ref<IProjectObject>& object : FProject->GetProjectObjectList()->GetObjects(category))
    list->AddObject(object);
  return list;
}

Ref<IProjectObject> TCZApplication::GetRegisteredObject(StringView name, StringView category) const {
  return FProject ? FProject->GetProjectObjectList()->GetObjectByName(name, category) : nullptr;
}

// Raises before anything is written when no project is open, so FProject can be dereferenced
// below.
Xml::TDocument TCZApplication::ExportProjectAsXML(TVariableScopes namespaces) {
  RequireProject().SetName(Os::ExtractFileName(FFileName));
  TNVXMLWriter writer;
  writer.PrettyFormat = true;
  writer.WriteRootObject(*FProject);
  // The environment is reloaded in place, so later expansions see the fresh values too, as does
  // the parent when the namespace is a shared one. The system namespace is written as it stands.
  if (namespaces.Contains(TVariableScope::vtEnvironment)) {
    TCoreGlobalVariableNamespaceManager::Service()->ReloadEnvironmentVariables(*FEnvironmentVariables);
    writer.WriteObject(*FEnvironmentVariables);
  }
  if (namespaces.Contains(TVariableScope::vtSystem)) writer.WriteObject(*FApplicationVariables);
  return *writer.GetXMLDocument();
}

void TCZApplication::SetParentApplication(TCZApplication* parent, TParentVariables parentVariables) {
  // Closes the archive while FLog still exists, since both branches below replace or drop it.
  CloseLog();
  // MakeStandAlone fills only empty channels. Without this step, an instance that leaves its
  // parent would go on posting to that parent's channels.
  if (FParent) FActionMessageChannel = FVariableMessageChannel = nullptr;  // they are that parent's
  FParent = Ref(parent);
  parent ? MakeIncluded(parentVariables) : MakeStandAlone();
}

// Channels that the instance already has are kept from one load to the next, while the log and its
// receiver are new each time.
void TCZApplication::MakeStandAlone() {
  FUseLogFile = true;
  if (!FActionMessageChannel) FActionMessageChannel = NewEnabledChannel();
  if (!FVariableMessageChannel) FVariableMessageChannel = NewEnabledChannel();
  if (FProject) FVariableMessageChannel->SetOwnerID(FProject->GetProjectID());
  SetupVariableNameSpaces(nullptr);
  FLog = std::make_unique<TProjectLog>(*this);
  FLogReceiver = FLog->Receiver;
}

void TCZApplication::MakeIncluded(TParentVariables parentVariables) {
  const Ref<IVariableNameSpace> parentNamespace = FParent->GetVariableNamespace();
  // The parent must have a project or at least its application namespace, otherwise there is
  // nothing to borrow from.
  Assert(parentNamespace, u"The parent instance has not been set up");
  const bool isShared = parentVariables == TParentVariables::Include;

  FLog.reset();
  FLogReceiver = FParent->GetLogReceiver();
  FActionMessageChannel = FParent->GetActionMessageChannel();
  // The action channel is the parent's own object, but the variable channel is wrapped in a proxy,
  // and this project's owner ID is set on that.
  FVariableMessageChannel = New<TMessageChannelProxy>(FParent->GetVariableMessageChannel());
  if (FProject) FVariableMessageChannel->SetOwnerID(FProject->GetProjectID());
  FVariableMessageChannel->SetIncludeParentID(isShared);
  // With Exclude null is passed, and the instance gets its own clone of the environment.
  SetupVariableNameSpaces(isShared ? parentNamespace->ResolveNamespace(TVariableScope::vtEnvironment) : nullptr);
}

void TCZApplication::SetupVariableNameSpaces(Ref<IVariableNameSpace> sharedEnvironment) {
  // Must come first: it gives a shared environment its owner's channel back. Otherwise, on a
  // second setup under the same parent, the channel remembered below would be the one this
  // instance had put there itself.
  DropVariableNameSpaces();
  const Ref<IGlobalVariableNameSpaceManager> globals = TCoreGlobalVariableNamespaceManager::Service();
  if (sharedEnvironment) {
    FEnvironmentOwnersChannel = sharedEnvironment->GetMessageChannel();
    FEnvironmentVariables = std::move(sharedEnvironment);
  } else {
    // A clone, so what a build sets in it stays out of the global manager's namespace.
    FEnvironmentVariables = globals->GetEnvironmentVariableNamespace()->ThreadSafeClone();
  }
  // Each namespace takes over the channel of its parent.
  FEnvironmentVariables->SetMessageChannel(FVariableMessageChannel);
  FApplicationVariables = globals->GetSystemVariableNamespace()->ThreadSafeClone();
  // Linked only after the environment has its channel, since the link is what passes the channel
  // on.
  FApplicationVariables->SetParentNamespace(FEnvironmentVariables);
  if (!FProject) return;
  FProject->GetVariables()->SetParentNamespace(FApplicationVariables);
  FProject->GetVariables()->SetProject(FProject);
  SetProjectApplicationVars();
}

// For a cloned environment the owner's channel is null, so its channel is simply cleared. A second
// call does nothing, as both namespaces are null by then.
void TCZApplication::DropVariableNameSpaces() {
  if (FApplicationVariables) FApplicationVariables->SetParentNamespace(nullptr);
  if (FEnvironmentVariables) FEnvironmentVariables->SetMessageChannel(FEnvironmentOwnersChannel);
  FApplicationVariables = FEnvironmentVariables = nullptr;
  FEnvironmentOwnersChannel = nullptr;
}

// For a project App.czp2, CZPROJECTFILENAME becomes App.czp2 and CZPROJECTFILE becomes App. Names
// in `except` keep both their value and their default.
void TCZApplication::SetProjectApplicationVars(std::span<const StringView> except) {
  const String name = Os::ExtractFileName(FFileName);
  const std::pair<StringView, String> variables[] = {
      {u"CZPROJECTDIR", Os::ExtractFileDir(FFileName)},
      {u"CZPROJECT", FFileName},
      {u"CZPROJECTFILENAME", name},
      {u"CZPROJECTFILE", Os::ChangeFileExt(name, {})},
      {u"CZPROJECTEXT", Os::ExtractFileExt(name)},
  };
  for (const auto& [variable, text] : variables) {
    if (std::ranges::count(except, variable) > 0) continue;
    // The default is set along with the value, so a later reset to defaults brings the same text
    // back.
    SetApplicationVariableDefaultValue(variable, text);
    SetApplicationVariable(variable, text);
  }
}

Ref<IVariableNameSpace> TCZApplication::GetVariableNamespace() const {
  return FProject ? FProject->GetVariables() : FApplicationVariables;
}

void TCZApplication::ResetVariables() {
  const Ref<IVariableNameSpace> variables = GetVariableNamespace();
  if (!variables) return;
  TVariableAntiRecursion guard;
  variables->ResetVariables(ExpandExpressionFunc(TExpansionMode::Values), guard);
  if (!FProject) return;
  // Persistent values are loaded after the defaults are in place, since the reset would otherwise
  // overwrite them.
  ResetProjectState();
  FProject->ResetLocalVariables();
}

void TCZApplication::ResetNonProxyVariables() {
  const Ref<IVariableNameSpace> variables = GetVariableNamespace();
  if (!variables) return;
  TVariableAntiRecursion guard;
  // Expands with defaults, unlike ResetVariables, so the results do not depend on values that an
  // earlier build left in other text variables.
  variables->ResetNonProxyVariables(ExpandExpressionFunc(TExpansionMode::Defaults), guard,
                                    {.ExcludedScopes = {TVariableScope::vtEnvironment}});
  if (FProject) ResetProjectState();
}

// Callers must have checked that there is a project.
void TCZApplication::ResetProjectState() {
  FProject->ProjectInfoLoadPersistentVariables(*FProject->GetVariables());
  FProject->ResetProjectObjects();
}

void TCZApplication::ReloadSystemVariables() {
  if (!FApplicationVariables) return;
  TCoreGlobalVariableNamespaceManager::Service()->ReloadSystemVariables(*FApplicationVariables);
  // The project's file variables live in the namespace just reloaded, so they are set again.
  if (FProject) SetProjectApplicationVars();
}

void TCZApplication::SetApplicationVariable(StringView name, const Variant& value) {
  if (FApplicationVariables) FApplicationVariables->SetVariableValue(name, value);
}

void TCZApplication::SetApplicationVariableDefaultValue(StringView name, StringView text) {
  if (!FApplicationVariables) return;
  if (const Ref<IVariable> variable = FApplicationVariables->ResolveVariable(name)) variable->SetDefaultValue(text);
}

// An unknown name and an empty default both give an empty string, so a caller cannot tell them
// apart.
String TCZApplication::GetVariableDefaultValue(StringView name) const {
  const Ref<IVariable> variable = FApplicationVariables ? FApplicationVariables->ResolveVariable(name) : nullptr;
  return variable ? variable->GetDefaultValue() : String();
}

String TCZApplication::ExpandExpression(StringView text, TExpandErrors errors) const {
  return TExpressionExpander::ExpandExpression(FProject, GetVariableNamespace(), text, errors);
}

String TCZApplication::ExpandExpression(StringView text, IVariableNameSpace* variables, TExpandErrors errors) const {
  return TExpressionExpander::ExpandExpressionDefault(FProject, variables, text, errors);
}

TVariableExpanderFunc TCZApplication::ExpandExpressionFunc(TExpansionMode mode) const {
  // The function may be stored for longer than the project is open, so it holds the project weakly
  // and does not keep a closed one alive.
  return [mode, project = TWeakReference<ICZProject>(FProject)](IVariableNameSpace* variables, StringView text,
                                                                IVariableAntiRecursion& guard, TExpandErrors errors) {
    const TExpansionSettings settings{.UseDefaults = mode == TExpansionMode::Defaults, .Guard = &guard};
    return TExpressionExpander::TryExpand(project.Data(), variables, text, settings).Take(errors);
  };
}

}  // namespace Norvik::Core
