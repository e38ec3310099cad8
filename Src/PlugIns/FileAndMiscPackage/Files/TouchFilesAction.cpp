#include "PlugIns/FileAndMiscPackage/Files/TouchFilesAction.h"

#include "Core/Actions/MessageGroup.h"
#include "Platform/Files/FileOperations.h"
#include "PlugIns/FileAndMiscPackage/Common/FileSetHandle.h"
#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"

namespace Norvik::FilePackage {

using enum TTouchOperation;

void TTouchFilesAction::Describe(TClassBuilder<TTouchFilesAction>& self) {
  using T = TTouchFilesAction;
  self.StoredAs(u"action.file.touch")
      .Action({.Name = u"Touch File(s)",
               .HelpTopic = 980,
               .QuickHelp = u"Plugins\\TouchFiles.html",
               .Keywords = u"modified date time"});
  self.Section(u"Touch");
  CZ_PROPERTY(self, TouchDate).Caption(u"Touch Date").Help(u"Touch File Date");
  CZ_PROPERTY(self, TouchTime).Caption(u"Touch Time").Help(u"Touch File Time");
  CZ_PROPERTY(self, Recurse).Caption(u"Recurse Directories").Help(u"Recurse Directories");
  CZ_PROPERTY(self, TouchReadOnly).Caption(u"Touch Read Only").Help(u"Touch Read Only Files");
  self.About(u"DateTimeString").Caption(u"Date Time").Help(u"Date Time");
  CZ_PROPERTY(self, FileSpec)
      .Writes()
      .Caption(u"File Specification")
      .Help(u"File Specification (wildcards may be used)");
  CZ_PROPERTY(self, UseNow).Caption(u"Use Now").Help(u"Use Now for Date Time");
  CZ_PROPERTY(self, DateTime).Hidden();
  self.Property(
          u"DateTimeAsString", [](const T& action) { return DateTimeToStr(action.DateTime); },
          [](T& action, StringView text) { action.DateTime = TryStrToDateTime(text).value_or(action.DateTime); })
      .NotStored()
      .Hidden();
  self.Property(u"FileCount", [](const T& action) { return action.FFileCount; }).Hidden();
  CZ_PROPERTIES(self, FileSetName, UseFileSet, TouchOperation);
  CZ_PROPERTY(self, VariableName).NamesVariable();
  self.Section(u"Logging");
  CZ_PROPERTY(self, LogFilesAffected).Caption(u"Log Files Affected").Help(u"Log each file touched");
}

bool TTouchFilesAction::Validate(ICZActionValidationError& error) {
  return UseFileSet ? Require(error, FileSetName, u"File Set", u"File Set has not been set")
                    : Require(error, FileSpec, u"File Spec", u"File spec has not been set");
}

bool TTouchFilesAction::Execute() {
  if (!TouchDate && !TouchTime) return Fail(u"Both Touch Date and Touch Time are not set, nothing to do");
  if (UseNow) {
    DateTime = Now();
  } else if (const Variant value = GetVariableValue(VariableName); value.Type() == TVarType::Date) {
    DateTime = value.AsDateTime();
  }
  FFileCount = 0;
  SendMessage(TouchOperation == toFiles  ? u"Touching Files Only"
              : TouchOperation == toDirs ? u"Touching Directories Only"
                                         : u"Touching Files and Directories");

  if (UseFileSet) {
    const TFileSetHandle fileSet(*this, FileSetName);
    if (!fileSet) return Fail(TFileSetHandle::NotFound(FileSetName));
    SendMessage(u"Using FileSet: " + FileSetName);
    try {
      const Os::TGuardedPath found =
          Os::GuardDestination(fileSet->GetWrittenBaseDirectory(), Os::TGuardedOperation::Write);
      std::vector<Os::TGuardedPath> files;
      for (const TFileRec& file : *fileSet->GetFileList()) files.push_back(found.Found(file.Found));
      return TouchAll(files, u"Files changed");
    } catch (const Os::EGuardedPath& refusal) {
      return Fail(refusal.Message());
    }
  }
  std::optional<Os::TWrittenPath> spec;
  try {
    spec.emplace(ExpandPath(FileSpec));
  } catch (const Exception& error) {
    return Fail(error.Message());
  }
  if (spec->Expanded().empty()) return Fail(u"File spec is blank");
  try {
    // The times of what the user's mask finds are written over, as a destination's files are: by the rule of the
    // lead, so that "*" in the project's folder stays the user's choice.
    const Os::TGuardedPath judged = Os::GuardDestination(*spec, Os::TGuardedOperation::Write);
    SendMessage(Format(u"Touching %s using Date/Time: %s", judged.Path(), DateTimeToStr(DateTime)));
    return TouchAll({&judged, 1}, u"Files Touched");
  } catch (const Os::EGuardedPath& refusal) {
    return Fail(refusal.Message());
  }
}

bool TTouchFilesAction::TouchAll(std::span<const Os::TGuardedPath> specs, StringView groupName) {
  std::vector<String> errors;
  TMessageGroup group(*this, groupName, LogFilesAffected);
  for (const Os::TGuardedPath& spec : specs) {
    const auto visit = [&](const Os::TFolderEntry& entry, StringView) {
      if (TouchOperation == toFilesDirs || entry.Status.IsFolder() == (TouchOperation == toDirs)) Touch(spec, entry);
      return true;
    };
    try {
      Os::SearchFileSpec(spec, visit, Subfolders(Recurse));
    } catch (const Exception& error) {
      errors.push_back(error.Message());
    }
  }
  group.Close();

  for (const String& error : errors) SendMessage(error, Error);
  SendMessage(
      Format(errors.empty() ? u"Processed %d file(s)" : u"Processed %d file(s) before error occurred", FFileCount),
      Success);
  return errors.empty();
}

void TTouchFilesAction::Touch(const Os::TGuardedPath& spec, const Os::TFolderEntry& entry) {
  if (entry.Status.IsReadOnly() && !TouchReadOnly) return;
  const TDateTime old = entry.Status.Modified.ToLocal();
  try {
    Os::SetFileTime(spec.Found(entry.Found), Os::TFileTime::FromLocal(CombineDateAndTime(TouchDate ? DateTime : old,
                                                                                         TouchTime ? DateTime : old)));
  } catch (const Os::EOSError&) {
    throw Exception(u"Error touching file: " + entry.Path);
  }
  ++FFileCount;
  if (LogFilesAffected) SendMessage(u"Touched: " + entry.Path);
}

const TClassInfo& TouchFilesAction() { return TTouchFilesAction::Class(); }

}  // namespace Norvik::FilePackage
