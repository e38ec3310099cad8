#include "Core/Project/Formats/OlderFormats.h"

#include "Core/Project/Formats/CZ1Converter.h"
#include "Core/Serialization/NVXMLReader.h"
#include "Core/Serialization/SerializationRegistry.h"

namespace Norvik::Core {
namespace {

using enum TProjectFileVersion;
using Xml::TDocument;
using Xml::TNode;

constexpr StringView ScopeTypeName = u"TCZVariableScope";

TDocument LoadVersion1(TBytesView bytes) {
  const String text = DecodeText(bytes).Text;
  const TDocument old = DeclaresCZ1Schema(text) ? TDocument::Parse(RepairCZ1Text(text)) : TDocument::ParseBytes(bytes);
  const std::optional<TDocument> converted =
      ConvertCZ1Document(old, {.VariablesPath = u"//projectvariable", .ScopeTypeName = ScopeTypeName});
  if (!converted) throw Exception(u"Invalid project file: it holds no actions");
  return *converted;
}

/// Until version 6, a variable's scope was called its type.
void RepairVariableScopes(const TDocument& document) {
  for (const TNode& property : document.SelectNodes(u"//Property[@name = \"VariableType\"]")) {
    property.SetAttribute(u"name", u"VariableScope");
    property.SetAttribute(u"type", ScopeTypeName);
  }
}

TNode AppendTextProperty(const TNode& object, StringView name) {
  TNode property = object.AppendElement(u"Property");
  property.SetAttribute(u"name", name);
  property.SetAttribute(u"type", u"string");
  return property;
}

/// Versions 4 and 5 kept the global scripts in properties of the project.
void RepairGlobalScript(const TDocument& document, StringView propertyName, StringView language) {
  const TNode project = document.SelectSingleNode(u"/NVXML/Object[@Class=\"TCZProject\"]");
  const TNode old = document.SelectSingleNode(u"/NVXML/Object/Property[@name = \"" + propertyName + u"\"]");
  if (!project || !old) return;

  if (const TNode content = old.FirstChild(); content.IsCData() || content.Type() == Xml::TNodeType::Text) {
    const TNode object = project.AppendElement(u"Object");
    object.SetAttribute(u"Class", TCZProjectGlobalScript::Class().ClassName());
    const TNode script = AppendTextProperty(object, u"Script");
    script.SetAttribute(u"MultiValue", u"1");
    script.AppendCData(content.Text());
    AppendTextProperty(object, u"ScriptLanguage").AppendText(language);
  }
  old.Remove();
}

TDocument LoadRepaired(TBytesView bytes, TProjectFileVersion version) {
  if (version == pfInvalid) throw Exception(u"Unknown project version");
  if (version == cz8) throw Exception(u"Cannot load CZ8 project using TNVXMLProjectReader");

  TDocument document = version == cz1 ? LoadVersion1(bytes) : TDocument::ParseBytes(bytes);
  if (version <= cz6) RepairVariableScopes(document);
  if (version == cz4 || version == cz5) {
    RepairGlobalScript(document, u"GlobalJScript", u"JavaScript");
    RepairGlobalScript(document, u"GlobalVBScript", u"VBScript");
  }
  return document;
}

/// The flow-control actions lie above this folder, so they are made by name.
Ref<ICZAction> AppendAction(ICZAction& parent, StringView className) {
  const TClassInfo* type = TSerializationRegistry::FindClassByClassName(className);
  if (!type) throw ESerializableClassNotFound(className);
  Ref<ICZAction> action = type->CreateInstance().As<ICZAction>();
  action->SetParent(&parent);
  action->SetRootObject(parent.GetRootObject());
  return action;
}

Ref<ICZAction> AppendRunTarget(ICZAction& parent, const ITarget& target) {
  Ref<ICZAction> action = AppendAction(parent, u"TRunActionListAction");
  action->ClassType().GetProperty(u"ActionListID").SetValue(*action, target.TargetID);
  return action;
}

void AppendFailureHandling(ICZAction& root, const ITarget& main, const ITarget& onFailure) {
  AppendRunTarget(*AppendAction(root, u"TCZTryAction"), main);
  const Ref<ICZAction> handler = AppendAction(root, u"TCZExceptAction");
  AppendRunTarget(*handler, onFailure)->Enabled = onFailure.HasActions();
  AppendAction(*handler, u"TCZStopBuildAction");
  AppendAction(root, u"TCZEndBlockAction");
}

}  // namespace

Ref<ICZProject> ReadOlderProject(TBytesView bytes, TProjectFileVersion version) {
  TNVXMLReader reader;
  reader.LoadFromXMLDoc(LoadRepaired(bytes, version));
  Ref<ICZProject> project = reader.ReadRootObject().As<ICZProject>();
  if (!project) throw Exception(u"Invalid project file: it holds no project");
  UpgradeTo8(*project);
  return project;
}

void UpgradeTo8(ICZProject& project) {
  ITargetCollection& targets = *project.GetActionLists();
  const Ref<ITarget> main = targets.GetListByName(u"Main");
  if (!main) return targets.EnsureDefaultTarget();

  if (const Ref<ITarget> namesake = targets.GetStartActionList()) namesake->Name = u"Default_";
  main->IsMain = false;

  const Ref<ITarget> onFailure = targets.GetListByName(u"OnFailure");
  if (onFailure && onFailure->GetRootAction()->GetHasChildActions()) {
    targets.EnsureDefaultTarget();
    AppendFailureHandling(*targets.GetStartActionList()->GetRootAction(), *main, *onFailure);
  } else {
    if (onFailure) targets.RemoveActionList(*onFailure);
    main->Name = DefaultTargetName;
  }
}

}  // namespace Norvik::Core
