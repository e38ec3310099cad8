#include "Core/Project/ProjectInfo.h"

#include "Core/Variables/VariableNamespace.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Stores/IniFile.h"
#include "Platform/Xml/XmlUtils.h"

namespace Norvik::Core {
namespace {

using Crypto::TCryptoAlgorithm;
using Crypto::TCryptoUtils;
using Xml::TNode;

constexpr TSideFile::TKind InformationFile{.Extension = u".czpInf",
                                           .LoadError = u"Error loading project information file (",
                                           .SaveError = u"Error saving project info file : "};

/// Nothing unless the element begins with a CDATA section.
std::optional<String> EscapedContent(const TNode& element) {
  const TNode content = element.FirstChild();
  return content.IsCData() ? std::optional(Xml::UnEscapeForXML(content.Text())) : std::nullopt;
}

/// Reading a macro evaluates it, so this runs outside the lock.
TSortedTextMap<String> PersistentValuesOf(TVariableNamespace& variables, TCryptoAlgorithm algorithm) {
  TSortedTextMap<String> values;
  for (const Ref<IVariable>& variable : variables.Variables()) {
    if (!variable->GetIsPersistent() || !variable->CanConvertToString()) continue;
    const String text = variable->GetAsVariant().AsString();
    values[variable->GetName()] = variable->GetIsPassword() ? TCryptoUtils::EncryptString(algorithm, text) : text;
  }
  return values;
}

}  // namespace

TCZProjectInfo::TCZProjectInfo(StringView projectFileName) : FFile(InformationFile) {
  FFile.SetProjectFilename(projectFileName);
}

std::unique_lock<std::mutex> TCZProjectInfo::LockForChange() {
  std::unique_lock lock(FLock);
  FModified = true;
  return lock;
}

void TCZProjectInfo::SetProjectFilename(StringView projectFileName) {
  const std::lock_guard lock(FLock);
  FFile.SetProjectFilename(projectFileName);
}

String TCZProjectInfo::GetProjectInfoFilename() const { return Read(FFile).Path(); }

void TCZProjectInfo::ActionPersistValue(StringView actionID, StringView name, StringView value) {
  const auto lock = LockForChange();
  FActionPersist.Set(actionID, name, value);
}

String TCZProjectInfo::ActionRetrieveValue(StringView actionID, StringView name) const {
  const std::lock_guard lock(FLock);
  return FActionPersist.Get(actionID, name);
}

void TCZProjectInfo::ActionClearPersistValues(StringView actionID) {
  const auto lock = LockForChange();
  FActionPersist.Remove(actionID);
}

void TCZProjectInfo::PropertySetPersistValue(StringView setName, StringView name, StringView value) {
  const auto lock = LockForChange();
  FPropertySets.Set(setName, name, value);
}

String TCZProjectInfo::PropertySetRetrieveValue(StringView setName, StringView name) const {
  const std::lock_guard lock(FLock);
  return FPropertySets.Get(setName, name);
}

void TCZProjectInfo::PropertySetClearValues(StringView setName) {
  const auto lock = LockForChange();
  FPropertySets.Remove(setName);
}

bool TCZProjectInfo::PropertySetSectionExists(StringView setName) const {
  const std::lock_guard lock(FLock);
  return FPropertySets.Contains(setName);
}

TStringList TCZProjectInfo::PropertySetGetNames(StringView setName) const {
  const std::lock_guard lock(FLock);
  return FPropertySets.Names(setName);
}

std::optional<String> TCZProjectInfo::FindPersistentVariableValue(StringView name) const {
  const std::lock_guard lock(FLock);
  const String* value = FindValue(FPersistentVariables, name);
  return value ? std::optional(*value) : std::nullopt;
}

void TCZProjectInfo::SetPersistentVariableValue(StringView name, StringView value) {
  const auto lock = LockForChange();
  FPersistentVariables[String(name)] = value;
}

void TCZProjectInfo::ClearPersistentVariables() {
  const std::lock_guard lock(FLock);
  FPersistentVariables.clear();
}

void TCZProjectInfo::LoadPersistentVariables(TCryptoAlgorithm algorithm, TVariableNamespace& variables) const {
  for (const Ref<IVariable>& variable : variables.Variables()) {
    const bool isTheProjects = variable->GetVariableScope() == TVariableScope::vtProject && !variable->GetIsProxy();
    if (!isTheProjects || !variable->GetIsPersistent()) continue;
    if (const std::optional<String> text = FindPersistentVariableValue(variable->GetName())) {
      variable->SetAsVariant(variable->GetIsPassword() ? TCryptoUtils::DecryptString(algorithm, *text) : *text);
    }
  }
}

void TCZProjectInfo::SavePersistentVariables(TCryptoAlgorithm algorithm, TVariableNamespace& variables) {
  TSortedTextMap<String> values = PersistentValuesOf(variables, algorithm);
  const std::lock_guard lock(FLock);
  FModified |= !values.empty();
  FPersistentVariables = std::move(values);
}

void TCZProjectInfo::UpdatePersistentVariables(TCryptoAlgorithm algorithm, TVariableNamespace& variables) {
  for (const auto& [name, value] : PersistentValuesOf(variables, algorithm)) SetPersistentVariableValue(name, value);
}

void TCZProjectInfo::Load(TOlderSideFiles olderFiles) {
  const std::lock_guard lock(FLock);
  if (const std::optional<TNode> root = FFile.Load()) {
    ReadFrom(*root);
    FModified = false;
  } else if (olderFiles == TOlderSideFiles::Upgrade && !FFile.Path().empty()) {
    UpgradeVariablesFile(Os::ChangeFileExt(FFile.Path(), u".czv"));
    UpgradeValuesFile(Os::ChangeFileExt(FFile.Path(), u".czd"));
  }
}

void TCZProjectInfo::Save() {
  // Held throughout, so that of two branches that save, the one with the newer values writes last.
  const std::lock_guard lock(FLock);
  if (FFile.Save([this](const TNode& root) { WriteTo(root); })) FModified = false;
}

void TCZProjectInfo::ReadFrom(const TNode& root) {
  FWatches.Clear();
  for (const TNode& watch : root.Element(u"watches").Elements(u"watch")) FWatches.Add(watch.Text());
  FCollapsedNodes.SetCommaText(root.Element(u"collapsedNodes").Text());
  FActionPersist.ReadFrom(root.Element(u"actions"));
  FPropertySets.ReadFrom(root.Element(u"propertysets"));
  ReadVariables(root.Element(u"variables"));
  ReadProperties(root.Element(u"properties"));
}

void TCZProjectInfo::ReadVariables(const TNode& parent) {
  for (const TNode& variable : parent.Elements()) {
    if (std::optional<String> value = EscapedContent(variable)) {
      FPersistentVariables[variable.Name()] = std::move(*value);
      FModified = true;
    }
  }
}

void TCZProjectInfo::ReadProperties(const TNode& parent) {
  const auto textOf = [&](StringView name) { return Trim(parent.Element(name).Text()); };
  FProperties = {.Author = textOf(u"Author"),
                 .Notes = EscapedContent(parent.Element(u"Notes")).value_or(FProperties.Notes),
                 .LastBuildStart = TryStrToDateTime(textOf(u"LastBuildStart")).value_or(TDateTime()),
                 .LastBuildRun = TryStrToDateTime(textOf(u"LastBuildRun")).value_or(TDateTime()),
                 .LastBuildState = TryStrToBool(textOf(u"LastBuildState")).value_or(true)};
}

void TCZProjectInfo::WriteTo(const TNode& root) const {
  const TNode watches = root.AppendElement(u"watches");
  for (const String& watch : FWatches) watches.AppendElement(u"watch", watch);
  root.AppendElement(u"collapsedNodes", FCollapsedNodes.GetCommaText());
  FActionPersist.WriteTo(root.AppendElement(u"actions"));
  FPropertySets.WriteTo(root.AppendElement(u"propertysets"));

  const TNode variables = root.AppendElement(u"variables");
  for (const auto& [name, value] : FPersistentVariables) {
    variables.AppendElement(name).AppendCData(Xml::EscapeForXML(value));
  }

  const TNode properties = root.AppendElement(u"properties");
  properties.AppendElement(u"Author", FProperties.Author);
  properties.AppendElement(u"Notes").AppendCData(Xml::EscapeForXML(FProperties.Notes, Xml::TEscape::Markup));
  properties.AppendElement(u"LastBuildRun", FormatDateTime(u"hh:mm:ss", FProperties.LastBuildRun));
  properties.AppendElement(u"LastBuildStart", DateTimeToStr(FProperties.LastBuildStart));
  properties.AppendElement(u"LastBuildState", BoolToStr(FProperties.LastBuildState));
}

void TCZProjectInfo::UpgradeVariablesFile(StringView path) {
  try {
    if (Os::FileExists(path)) ReadVariables(Xml::TDocument::LoadFile(path, Os::ReadBounds::ProjectSideFile).Root());
  } catch (const Xml::EXmlParseError&) {
    // A damaged file of an older version must not keep the project from opening.
  }
}

void TCZProjectInfo::UpgradeValuesFile(StringView path) {
  if (!Os::FileExists(path)) return;
  try {
    const Os::TMemIniReader file(path);
    for (const String& section : file->ReadSections()) {
      TPersistedValues& values = section.starts_with(u'{') ? FActionPersist : FPropertySets;
      for (const String& name : file->ReadSection(section)) {
        values.Set(section, name, file->ReadString(section, name, u""));
        FModified = true;
      }
    }
  } catch (const Exception&) {
    // Nor must this one.
  }
}

}  // namespace Norvik::Core
