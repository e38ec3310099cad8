/*
 * Writes attribute values into the chosen source files. Execute turns the Selection lines into a
 * list of guarded paths, then for each file queues the typed attributes and the property set's
 * versions in one shared updater and lets it rewrite the file. While it works, the updater calls
 * back into the action, which passes messages to the log and offers each file and each attribute
 * to the script events. The queue must be filled again before every file, because processing a
 * file empties it.
 */
#include "Core/Actions/ActionHost.h"
#include "Core/Actions/ActionInterfaces.h"
#include "Core/Actions/Destination.h"
#include "Core/ProjectObjects/PropertySets/PropertySet.h"
#include "Core/ScriptObjects/ScriptingService.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Text/StringUtils.h"
#include "PlugIns/DotNetFrameWork/AssemblyInfo/AssemblyInfo.h"
#include "PlugIns/DotNetFrameWork/Base/ValidationFaults.h"
#include "PlugIns/DotNetFrameWork/Package.h"

namespace Norvik::DotNetFrameWork {
namespace {

constexpr StringView FileEvent = u"OnProcessFile", EntryEvent = u"OnProcessEntry";

/// Writes attribute values into AssemblyInfo sources: those typed into the action, and the version numbers of a
/// property set.
class TCZAssemblyInfoUpdaterAction final : public TCZAction,
                                           public INorvikAssemblyInfoCallBack,
                                           public IActionRenameVariableReferences {
  CZ_CLASS(TCZAssemblyInfoUpdaterAction, TCZAction)
 public:
  TCZAssemblyInfoUpdaterAction() { SetCanTerminate(true); }

  /// Files, one a line; the file name may hold "*" and "?".
  TStringList Selection;
  bool BackupFiles{true};
  bool Recurse{false};
  /// "Name=Value" lines.
  TStringList Attributes;
  bool FullyQualifyPropSet{false};
  bool UpdateOnly{false};
  bool UpdateAssemblyVersion{false};
  bool UpdateAssemblyFileVersion{false};
  String PropertySetForVersion;

  String GetFormattedDescription() const override;
  void RenameVariableReference(const TStringList& renamings) override;

 protected:
  bool Validate(ICZActionValidationError& error) override;
  bool Execute() override;

 private:
  void OnProcessFile(StringView fileName, TNorvikAssemblyInfo& updater) override;
  void AssemblyInfoProcessMessage(StringView text, TStatusTag tag) override { SendMessage(text, tag); }
  void AssemblyInfoProcessEntry(StringView fileName, StringView entryName, String& entryValue) override;

  /// Nothing when a line does not expand.
  std::optional<std::vector<Os::TGuardedPath>> ListFiles();
  bool AddEntriesToUpdater(TNorvikAssemblyInfo& updater);
  Ref<IPropertySet> VersionSet();
};

void TCZAssemblyInfoUpdaterAction::Describe(TClassBuilder<TCZAssemblyInfoUpdaterAction>& self) {
  self.StoredAs(u"action.assemblyinfo.update")
      .Action({.Name = u"AssemblyInfo Updater", .HelpTopic = 2500, .QuickHelp = u"Plugins\\AssemblyInfoUpdater.html"});
  CZ_PROPERTIES(self, Selection, BackupFiles, Recurse, Attributes, FullyQualifyPropSet, UpdateOnly,
                UpdateAssemblyVersion, UpdateAssemblyFileVersion, PropertySetForVersion);
  self.Event(FileEvent, {{u"Action"}, {u"FileName"}, {u"AssemblyInfo", {}, u"INorvikAssemblyInfoUpdater"}});
  // EntryValue is a var parameter, so that what the script assigns to it comes back to
  // AssemblyInfoProcessEntry.
  self.Event(EntryEvent, {{u"Action"}, {u"FileName"}, {u"EntryName"}, {u"EntryValue", TScriptParamType::ptVar}});
}

String TCZAssemblyInfoUpdaterAction::GetFormattedDescription() const {
  if (Selection.IsEmpty()) return GetActionName();
  if (Selection.Count() == 1) return Format(u"%s [ %s ]", GetActionName(), Selection[0]);
  return Format(u"%s [ Files: %d ]", GetActionName(), Selection.Count());
}

void TCZAssemblyInfoUpdaterAction::RenameVariableReference(const TStringList& renamings) {
  for (int i = 0; i < Attributes.Count(); ++i) {
    String line = Attributes[i];
    for (int r = 0; r < renamings.Count(); ++r) {
      const String from = renamings.NameAt(r), to = renamings.ValueAt(r);
      // Both ways of writing a variable are renamed, in names and values alike: with Old=New,
      // "AssemblyTitle=%Old%" becomes "AssemblyTitle=%New%", and "$(Old)" becomes "$(New)".
      line = ReplaceAll(line, u"%" + from + u"%", u"%" + to + u"%");
      line = ReplaceAll(line, u"$(" + from + u")", u"$(" + to + u")");
    }
    Attributes.Put(i, line);
  }
}

bool TCZAssemblyInfoUpdaterAction::Validate(ICZActionValidationError& error) {
  // Faults are gathered rather than returned at the first one, so the user sees all of them at
  // once.
  TValidationFaults faults(error);
  if (Selection.IsEmpty()) faults.Report(u"Files", u"No files have been added for updating");
  if (UpdateAssemblyVersion && PropertySetForVersion.empty())
    faults.Report(u"PropertySet Name", u"No property set has been specified for the AssemblyVersion.");
  if (UpdateAssemblyFileVersion && PropertySetForVersion.empty())
    faults.Report(u"PropertySet Name", u"No property set has been specified for the AssemblyFileVersion.");
  return faults.Valid();
}

// Expands each line, then either takes it as one file or walks its folder for names that fit the
// mask. A stop signal ends a walk early and leaves the list incomplete, which is why Execute asks
// for the signal before it uses the list.
std::optional<std::vector<Os::TGuardedPath>> TCZAssemblyInfoUpdaterAction::ListFiles() {
  std::vector<Os::TGuardedPath> files;
  for (const String& line : Selection) {
    if (line.empty()) continue;
    // The files are written over, where the line names them or its mask finds them.
    const std::optional<Os::TGuardedPath> judged =
        TryExpandDestination(*this, u"Selection", line, Os::TGuardedOperation::Write);
    if (!judged) return std::nullopt;
    const String* expanded = &judged->Path();
    // A plain name is listed without a look at the disk; if the file is missing, ProcessFile
    // refuses it and the action fails. A mask that finds nothing, or whose folder does not exist,
    // just adds no files.
    if (expanded->find_first_of(u"*?") == String::npos) {
      files.push_back(*judged);
      continue;
    }
    const String folder = Os::ExtractFilePath(*expanded), mask = Os::ExtractFileName(*expanded);
    const String root = folder.empty() ? u"." : folder;
    if (!Os::DirectoryExists(root)) continue;
    std::vector<String> found;
    std::vector<Os::TFoundPath> entries;
    Os::WalkFolder(root, [&](const Os::TFolderEntry& entry) {
      if (IsStopSignalled()) return Os::TWalkStep::Stop;
      // Without Recurse no subfolder is entered, so only files directly in the root are compared
      // with the mask.
      if (entry.IsRealFolder()) return Recurse ? Os::TWalkStep::Continue : Os::TWalkStep::SkipFolder;
      // The folder test is needed here too: a folder that IsRealFolder does not accept gets this
      // far and must not be listed as a file.
      if (!entry.Status.IsFolder() && Os::MatchesSearchMask(entry.Name, mask)) {
        // For a mask without a folder the walk starts at ".", and the two leading characters are
        // cut off again: ".\AssemblyInfo.cs" is listed as "AssemblyInfo.cs". The two vectors must
        // grow together, since the loop below pairs them by index.
        found.push_back(folder.empty() ? entry.Path.substr(2) : entry.Path);
        entries.push_back(entry.Found);
      }
      return Os::TWalkStep::Continue;
    });
    // The backups of an earlier run are not sources.
    for (size_t index = 0; index < found.size(); ++index) {
      const String& file = found[index];
      // A ".bak" file is dropped only when the name without its last four characters was found as
      // well. "AssemblyInfo.*" may find AssemblyInfo.cs and AssemblyInfo.cs.bak, and the second is
      // left out; a mask of "*.bak" keeps a backup whose source it did not find.
      if (!EndsWithText(file, u".bak") || std::ranges::count(found, file.substr(0, file.size() - 4)) == 0)
        files.push_back(judged->Found(entries[index]));
    }
  }
  return files;
}

bool TCZAssemblyInfoUpdaterAction::Execute() {
  const std::optional<std::vector<Os::TGuardedPath>> files = ListFiles();
  if (!files) return false;
  // A stop is not a failure: the action returns true here with no file touched, and after the
  // break below with the files done so far rewritten.
  if (IsStopSignalled()) return true;
  const Ref<INorvikAssemblyInfoUpdater> updater = NewAssemblyInfoUpdater();
  updater->SetCallBack(this);
  for (const Os::TGuardedPath& file : *files) {
    SendMessage(u"Processing File : " + file.Path());
    // Attributes are expanded anew for each file. The first failure ends the action; files already
    // rewritten stay so, and later ones are not tried.
    if (!AddEntriesToUpdater(*updater) || !updater->ProcessFile(file, BackupFiles, UpdateOnly)) return false;
    if (IsStopSignalled()) break;
  }
  return true;
}

Ref<IPropertySet> TCZAssemblyInfoUpdaterAction::VersionSet() {
  const Ref<IPropertySetService> service = GetPropertySetService();
  // A missing service is treated like an unknown name: the index is -1, the error is logged here,
  // and callers need only return false.
  const int index = service ? service->GetPropertySetIndex(PropertySetForVersion) : -1;
  const Ref<IProjectObject> set = index >= 0 ? service->GetPropertySetByIndex(index) : nullptr;
  if (!set) SendMessage(u"PropertySet not found : " + PropertySetForVersion, Error);
  return set.As<IPropertySet>();
}

/// The attributes that a property set may give.
struct TFromSet {
  StringView Name;
  // A pointer to the member, so that the table can be constant while the check is read from the
  // action at hand.
  bool TCZAssemblyInfoUpdaterAction::*IsOn;
  StringView Warning;
};
const TFromSet FromSet[] = {
    {u"AssemblyVersion", &TCZAssemblyInfoUpdaterAction::UpdateAssemblyVersion,
     u"Warning: AssemblyVersion is specified as an attribute to update, and 'Update AssemblyVersion from PropertySet' "
     u"is also enabled. The attribute value will be ignored"},
    {u"AssemblyFileVersion", &TCZAssemblyInfoUpdaterAction::UpdateAssemblyFileVersion,
     u"Warning: AssemblyFileVersion is specified as an attribute to update, and 'Update AssemblyFileVersion from "
     u"PropertySet' is also enabled. The attribute value will be ignored"},
};

bool TCZAssemblyInfoUpdaterAction::AddEntriesToUpdater(TNorvikAssemblyInfo& updater) {
  // Typed attributes are queued before those of the property set.
  for (int i = 0; i < Attributes.Count(); ++i) {
    if (Attributes[i].empty()) continue;
    const std::optional<String> name = TryExpandExpression(u"Attributes", Attributes.NameAt(i));
    if (!name) return false;
    // The value may expand to nothing, which AddEntry accepts.
    const std::optional<String> value = TryExpandExpression(u"AttributeValue", Attributes.ValueAt(i), TIfBlank::Allow);
    if (!value) return false;
    const auto fromSet = std::ranges::find_if(FromSet, [&](const TFromSet& row) { return row.Name == *name; });
    // The typed value is skipped with a warning, because the property set supplies this attribute
    // further down.
    if (fromSet != std::end(FromSet) && this->*fromSet->IsOn) {
      SendMessage(fromSet->Warning, Warning);
      continue;
    }
    // The quotes typed by the user decide how the value is written: "\"Demo\"" is queued as Demo
    // with isQuoted true, while a bare true is queued as it stands with isQuoted false. The test
    // for empty must come first, since front() needs a character.
    const bool isQuoted = !value->empty() && (value->front() == u'"' || value->front() == u'\'');
    updater.AddEntry(*name, isQuoted ? StripQuotes(*value) : *value, isQuoted);
  }
  // Applies just to the two attributes queued below; typed names are used as given.
  const String prefix = FullyQualifyPropSet ? u"System.Reflection." : u"";
  if (UpdateAssemblyVersion) {
    const Ref<IPropertySet> set = VersionSet();
    if (!set) return false;
    SendMessage(u"Updating AssemblyVersion from Property Set \"" + PropertySetForVersion + u"\"");
    updater.AddEntry(prefix + u"AssemblyVersion", set->ToString(), true);
  }
  if (UpdateAssemblyFileVersion) {
    const Ref<IPropertySet> set = VersionSet();
    if (!set) return false;
    const bool isLinked = SameText(set->GetPropertyAsString(u"LinkFileVersion", TIfUnknown::Ignore), u"True");
    String version;
    for (const StringView part : {u"MajorVersion", u"MinorVersion", u"BuildVersion", u"RevisionVersion"}) {
      if (!version.empty()) version += u'.';
      version += set->GetPropertyAsString((isLinked ? u"" : u"File") + String(part), TIfUnknown::Ignore);
    }
    SendMessage(u"Updating AssemblyFileVersion from Property Set \"" + PropertySetForVersion + u"\"");
    updater.AddEntry(prefix + u"AssemblyFileVersion", version, true);
  }
  return true;
}

// Runs once the action has queued its entries and before the file is read, so a script can still
// add to them or remove some through the AssemblyInfo object.
void TCZAssemblyInfoUpdaterAction::OnProcessFile(StringView fileName, TNorvikAssemblyInfo& updater) {
  if (!HasScriptText(FileEvent)) return;
  RunScriptEvent(FileEvent, {{u"FileName", String(fileName)},
                             {u"AssemblyInfo", CoreScriptingService().GetDispatchWrapper(&updater)}});
}

void TCZAssemblyInfoUpdaterAction::AssemblyInfoProcessEntry(StringView fileName, StringView entryName,
                                                            String& entryValue) {
  if (!HasScriptText(EntryEvent)) return;
  // The script works on this Variant by reference, and its final content is copied back as text.
  // Without a script the early return leaves entryValue as it came.
  Variant value = entryValue;
  RunScriptEvent(EntryEvent, {{u"FileName", String(fileName)},
                              {u"EntryName", String(entryName)},
                              {u"EntryValue", Variant::ReferenceTo(value)}});
  entryValue = value.AsString();
}

}  // namespace

const TClassInfo& AssemblyInfoUpdaterAction() { return TCZAssemblyInfoUpdaterAction::Class(); }

}  // namespace Norvik::DotNetFrameWork
