#include "Core/TolvaneContext.h"

#include "Core/ScriptObjects/ScriptingService.h"
#include "Core/Utils/ProcessObject.h"
#include "Core/Variables/Expressions/TriggerFiles.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Rtl/Convert.h"

namespace Norvik::Core {
namespace {

using enum TContextField::TKind;
using enum TContextShape::TLookup;

// Scripts rely on the three misspelt names.

constexpr TContextField FileFields[] = {
    {u"changeset-id", u"changesetid"},
    {u"name", u"filename"},
    {u"relative-path", u"relativepath"},
    {u"relative-path-to-file", u"relativepathtofile"},
    {u"repository-path", u"repositorypath"},
    {u"action", u"action"},
    {u"action-name", u"actionname"},
    {u"version", u"version"},
    {u"date", u"date", DateTime},
};
constexpr TContextField IssueFields[] = {{u"url", u"url"},
                                         {u"name", u"name"},
                                         {u"user-name", u"username"},
                                         {u"user-fullname", u"userfullname"},
                                         {u"params", u"params"}};
constexpr TContextField BranchFields[] = {{u"name", u"branchname"}, {u"display-name", u"displayname"}};
constexpr TContextField RepositoryFields[] = {{u"name", u"name"}};
constexpr TContextField UserFields[] = {
    {u"name", u"name"}, {u"fullname", u"fullname"}, {u"first-name", u"firstname"}, {u"last-name", u"surname"}};
constexpr TContextShape Files{FileFields, u"file"}, Issues{IssueFields, u"issue"}, Branch{BranchFields},
    Repository{RepositoryFields}, User{UserFields};

constexpr TContextField ChangeSetFields[] = {
    {u"repo-changeset-id", u"repochangesetid"},
    {u"comment", u"comment", Comment},
    {u"triggered-build", u"triggeredbuild", Boolean},
    {u"created", u"created", DateTime},
    {u"files", u"files", Part, &Files},
    {u"issues", u"issues", Part, &Issues},
    {u"branch", u"branch", Part, &Branch},
    {u"repository", u"repository", Part, &Repository},
    {u"changeset-user", {}, Part, &User},
};

constexpr TContextField Number(StringView name, int position) { return {name, name, VersionNumber, nullptr, position}; }
constexpr TContextField DotNetFields[] = {Number(u"major", 0), Number(u"minor", 1), Number(u"build", 2),
                                          Number(u"revision", 3)};
constexpr TContextField WindowsFields[] = {Number(u"major", 0), Number(u"minor", 1), Number(u"release", 2),
                                           Number(u"build", 3)};
constexpr TContextShape DotNet{DotNetFields}, Windows{WindowsFields};
constexpr TContextField VersionFields[] = {{{}, u"dotnet", Part, &DotNet}, {{}, u"windows", Part, &Windows}};
constexpr TContextField ProjectFields[] = {{u"id", u"id"}, {u"name", u"name"}, {u"slug", u"slug"}};
constexpr TContextShape Version{VersionFields}, Project{ProjectFields}, ChangeSets{ChangeSetFields, u"changeset"};

constexpr TContextField BuildFields[] = {
    {u"id", u"id", Integer, nullptr, -1},
    {u"build-number", u"buildnumber", Integer, nullptr, -1},
    {u"version", u"version", Part, &Version},
    {u"elapsed", u"elasped", Integer},
    {u"has-new-changes", u"hasnewchnages", Boolean},
    {u"priority", u"priority"},
    {u"started-at", u"startedat", DateTime},
    {u"time-on-queue", u"timeonqueue", Integer},
    {u"started-by", u"startedby"},
    {u"workspace-path", u"worlspacepath"},
    {u"project", u"project", Part, &Project},
    {u"configuration", {}, Part, &Project},
    {u"changesets", u"changesets", Part, &ChangeSets},
};
constexpr TContextField RepoFields[] = {{u"name", u"reponame"},
                                        {u"branch-display-name", u"branchdisplayname"},
                                        {u"branch", u"branch"},
                                        {u"type", u"repotype"},
                                        {u"url", u"url"}};
constexpr TContextField AgentPropertyFields[] = {
    {u"name", u"propertyname"},
    {u"namespace", u"namespace"},
    {u"is-user-supplied", u"isusersupplied", Boolean},
    {u"value", u"value", PropertyValue},
};
constexpr TContextField VariableFields[] = {{u"name", u"name", VariableName}, {u"value", u"value", VariableValue}};
constexpr TContextShape Build{BuildFields}, Repos{RepoFields, u"build-repository"},
    AgentProperties{AgentPropertyFields, u"agent-property", AsMember}, Variables{VariableFields, u"variable", ByMethod};

constexpr TContextField ContextFields[] = {
    {u"build", u"build", Part, &Build},
    {u"build-repositories", u"repos", Part, &Repos},
    {u"agent-properties", u"agentproperties", Part, &AgentProperties},
    {u"variables", {}, Part, &Variables},
};

TProcessObject<ITolvaneContext, TCZTolvaneContext> processContext;

}  // namespace

void TCZTolvaneContext::DescribeMembers(TDispatchBuilder<TCZTolvaneContext>& self) {
  self.Property(u"IsRunningUnderTolvane", &TCZTolvaneContext::GetIsRunningUnderTolvane);
}

TCZTolvaneContext::TCZTolvaneContext() : TContextNode(ContextFields) {}

bool TCZTolvaneContext::LoadFromFile(StringView fileName) {
  if (!Os::FileExists(fileName)) return false;
  // A file that cannot be read says why; one that is no context is only refused.
  const TBytes bytes = Os::ReadFileBytes(fileName, Os::ReadBounds::Context);
  Xml::TNode root;
  try {
    root = Xml::TDocument::ParseBytes(bytes).Element(u"context");
  } catch (const Xml::EXmlParseError&) {
    return false;
  }
  if (!root) return false;
  FFileName = fileName;
  LoadFromElement(root);
  return true;
}

bool TCZTolvaneContext::LoadFromElement(const Xml::TNode& element) {
  if (!element) return false;
  const std::optional<String> version = element.FindAttribute(u"context-major-version");
  if (!version) return Refuse(u"Unknown contextVersion - possibly a tolvane/corzelle version mismatch");
  if (*version != u"2") return Refuse(u"Expected Tolvane Context version [2] but file is version [" + *version + u"].");

  Load(element);
  if (const std::optional<String> autoLoad = element.Element(u"variables").FindAttribute(u"autoLoadVariables")) {
    FAutoLoadVariables = TryStrToBool(*autoLoad).value_or(false);
  }
  return true;
}

bool TCZTolvaneContext::Refuse(String reason) {
  FFileName.clear();
  FErrors = std::move(reason);
  return false;
}

Ref<ITolvaneContext> TolvaneContext() { return processContext.Get(); }

void ShutDownTolvaneContext() { processContext.Release(); }

void RegisterTolvaneContext() { CoreScriptingService().RegisterGlobalObject(u"Tolvane", TolvaneContext()); }

void LoadFromTolvaneContext(TCZTriggerFiles& triggers, const ITolvaneContext& context) {
  triggers.Clear();
  for (const Ref<TContextNode>& changeSet : context.GetBuild()->List(u"changesets")->Items()) {
    const Ref<TContextNode> user = changeSet->Part(u"changeset-user");
    const String userName = user->Text(user->Text(u"fullname").empty() ? u"name" : u"fullname");
    for (const Ref<TContextNode>& file : changeSet->List(u"files")->Items()) {
      triggers.Add(file->Text(u"relative-path-to-file"), changeSet->Text(u"repo-changeset-id"), userName,
                   file->Text(u"action-name"), changeSet->Text(u"comment"));
    }
  }
}

}  // namespace Norvik::Core
