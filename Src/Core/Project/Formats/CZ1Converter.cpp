#include "Core/Project/Formats/CZ1Converter.h"

#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Guid.h"

namespace Norvik::Core {
namespace {

using Xml::TNode;

constexpr std::pair<StringView, StringView> Renamings[] = {
    {u"\"TExportFormat\">XML<", u"\"TExportFormat\">efXML<"},
    {u"\"TExportFormat\">HTML<", u"\"TExportFormat\">efHTML<"},
    {u"\"TExportFormat\">Text<", u"\"TExportFormat\">efText<"},
    {u"norvik:PropertyType", u"type"},
    {u"norvik:PropertyName", u"name"},
    {u"norvik:", u""},
    // This class name contains the next one, and waits under another until that has been replaced.
    {u"TNVDotNetBuildAction", u"TCZXX"},
    {u"TBuildAction", u"TCZAction"},
    {u"TCZXX", u"TNVDotNetBuildAction"},
    {u"ExpandExpression", u"Action.ExpandExpression"},
    {u"SetLogTitle", u"Action.SetLogTitle"},
    {u"SetRunTitle", u"Action.SetLogTitle"},
    {u"ExportLogFile", u"'- ExportLogFile not available in CZ2"},
    {u"ExportLogRunFile", u"'- ExportLogRunFile not available in CZ2"},
};

constexpr StringView OnFailureID = u"999996";
/// The variables' ids count down from here.
constexpr int FirstVariableID = 999994;

String OpenSchemaDeclaration() { return u"xmlns:norvik=\"" + CZ1SchemaAddress; }

TNode AppendObject(const TNode& parent, StringView className, StringView id = NewGUIDString()) {
  TNode object = parent.AppendElement(u"Object");
  object.SetAttribute(u"Class", className);
  object.SetAttribute(u"XMLID", id);
  return object;
}

void AppendProperty(const TNode& object, StringView name, StringView type, StringView value) {
  const TNode property = object.AppendElement(u"Property", value);
  if (type != u"Boolean") property.SetAttribute(u"MultiValue", u"0");
  property.SetAttribute(u"name", name);
  property.SetAttribute(u"type", type);
}

void AppendTarget(const TNode& targets, StringView name, StringView id, const TNode& actionList) {
  const bool isMain = name == u"Main";
  const TNode target = AppendObject(targets, u"TTarget", id);
  AppendProperty(target, u"IsFailure", u"Boolean", BoolToStr(!isMain));
  AppendProperty(target, u"IsMain", u"Boolean", BoolToStr(isMain));
  AppendProperty(target, u"ListID", u"String", NewGUIDString());
  AppendProperty(target, u"Name", u"String", name);
  target.AppendCopy(actionList);
}

void AppendVariable(const TNode& variables, int id, const TNode& old, StringView scopeTypeName) {
  const TNode variable = AppendObject(variables, u"TCZVariable", IntToStr(id));
  AppendProperty(variable, u"DefaultValue", u"String", old.Attribute(u"defaultvalue"));
  AppendProperty(variable, u"IsMacro", u"Boolean", u"False");
  AppendProperty(variable, u"MakeEnv", u"Boolean", BoolToStr(old.Attribute(u"makeenv") != u"0"));
  AppendProperty(variable, u"Name", u"String", old.Attribute(u"name"));
  AppendProperty(variable, u"VariableType", scopeTypeName, u"vtProject");
}

}  // namespace

bool DeclaresCZ1Schema(StringView text) { return Contains(text, OpenSchemaDeclaration()); }

String RepairCZ1Text(StringView text) {
  String repaired = ReplaceText(text, u"<?xml version=\"1.0\"?>", u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>");
  repaired = ReplaceText(repaired, u" " + OpenSchemaDeclaration() + u"\"", u"");
  for (const auto& [old, present] : Renamings) repaired = ReplaceText(repaired, old, present);
  return repaired;
}

std::optional<Xml::TDocument> ConvertCZ1Document(const Xml::TDocument& old, const TCZ1Conversion& conversion) {
  const std::vector<TNode> actionLists = old.SelectNodes(u"//NVXML/Object[@Class=\"TCZAction\"]");
  if (actionLists.empty()) return std::nullopt;
  for (const TNode& object : old.SelectNodes(u"//Object")) object.SetAttribute(u"XMLID", NewGUIDString());

  Xml::TDocument document(u"ISO-8859-1");
  document.OutputFormat().Declaration = u"version=\"1.0\" encoding=\"ISO-8859-1\" ";
  const TNode project = AppendObject(document.AppendElement(u"NVXML"), u"TCZProject");
  AppendProperty(project, u"Name", u"String", u"Imported CZ1 Project");
  AppendProperty(project, u"ProjectID", u"String", u"");

  const TNode targets = AppendObject(project, u"TTargetCollection");
  AppendTarget(targets, u"Main", NewGUIDString(), actionLists[0]);
  if (actionLists.size() > 1) AppendTarget(targets, u"OnFailure", OnFailureID, actionLists[1]);

  const TNode variables = AppendObject(project, u"TCZVariablesCollection");
  int id = FirstVariableID;
  for (const TNode& variable : old.SelectNodes(conversion.VariablesPath)) {
    AppendVariable(variables, id--, variable, conversion.ScopeTypeName);
  }
  return document;
}

}  // namespace Norvik::Core
