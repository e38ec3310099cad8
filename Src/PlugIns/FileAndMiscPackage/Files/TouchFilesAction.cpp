#include "PlugIns/FileAndMiscPackage/Files/TouchFilesAction.h"

#include "Core/Actions/MessageGroup.h"
#include "Platform/Files/FileOperations.h"
#include "PlugIns/FileAndMiscPackage/Common/FileSetHandle.h"
#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"

namespace Norvik::FilePackage {
namespace {

using enum TTouchOperation;

/// Runs `step`, which touches `path`; a failure of the file layer raises with the action's own line first.
void Attempt(const Os::TGuardedPath& path, const std::function<void()>& step) {
  try {
    step();
  } catch (const Os::EOSError& error) {
    throw Exception(u"Error touching file: " + path.Path() + LineBreak + error.Message());
  }
}

}  // namespace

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
  FWholeTime = TouchDate && TouchTime ? std::optional(Os::TFileTime::FromLocal(DateTime)) : std::nullopt;
  SendMessage(TouchOperation == toFiles  ? u"Touching Files Only"
              : TouchOperation == toDirs ? u"Touching Directories Only"
                                         : u"Touching Files and Directories");

  if (UseFileSet) {
    const TFileSetHandle fileSet(*this, FileSetName);
    if (!fileSet) return Fail(TFileSetHandle::NotFound(FileSetName));
    SendMessage(u"Using FileSet: " + FileSetName);
    try {
      const Os::TGuardedPath base =
          Os::GuardDestination(fileSet->GetWrittenBaseDirectory(), Os::TGuardedOperation::Write);
      const TFileList files = fileSet->GetFileList();
      // Each entry is reached as the listing reached it, once, so that a folder swapped for a link since leads nowhere,
      // and at a cost of its own: no folder is searched for it. A failure of one leaves the next to go on.
      return TouchAndCount(u"Files changed", [&](std::vector<String>& errors) {
        for (const TFileRec& file : *files) {
          try {
            TouchListed(base.Found(file.Found));
          } catch (const Exception& error) {
            errors.push_back(error.Message());
          }
        }
      });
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
    return TouchAndCount(u"Files Touched", [&](std::vector<String>& errors) {
      // The first failure ends the search.
      try {
        Os::SearchFileSpec(
            judged,
            [&](const Os::TFolderEntry& entry, StringView) {
              TouchFound(judged.Found(entry.Found), entry.Status);
              return true;
            },
            Subfolders(Recurse));
      } catch (const Exception& error) {
        errors.push_back(error.Message());
      }
    });
  } catch (const Os::EGuardedPath& refusal) {
    return Fail(refusal.Message());
  }
}

bool TTouchFilesAction::TouchAndCount(StringView groupName,
                                      const std::function<void(std::vector<String>& errors)>& work) {
  std::vector<String> errors;
  TMessageGroup group(*this, groupName, LogFilesAffected);
  work(errors);
  group.Close();

  for (const String& error : errors) SendMessage(error, Error);
  SendMessage(
      Format(errors.empty() ? u"Processed %d file(s)" : u"Processed %d file(s) before error occurred", FFileCount),
      Success);
  return errors.empty();
}

void TTouchFilesAction::TouchListed(const Os::TGuardedPath& path) {
  bool isTouched = false;
  Attempt(path, [&] {
    Os::StampFileTime(path, [&](const Os::TFileStatus& status) {
      const std::optional<Os::TFileTime> time = NewTime(status);
      isTouched = time.has_value();
      return time;
    });
  });
  if (isTouched) Count(path);
}

void TTouchFilesAction::TouchFound(const Os::TGuardedPath& path, const Os::TFileStatus& status) {
  const std::optional<Os::TFileTime> time = NewTime(status);
  if (!time) return;
  Attempt(path, [&] { Os::SetFileTime(path, time); });
  Count(path);
}

std::optional<Os::TFileTime> TTouchFilesAction::NewTime(const Os::TFileStatus& status) const {
  if (TouchOperation != toFilesDirs && status.IsFolder() != (TouchOperation == toDirs)) return std::nullopt;
  if (status.IsReadOnly() && !TouchReadOnly) return std::nullopt;
  if (FWholeTime) return FWholeTime;
  const TDateTime old = status.Modified.ToLocal();
  return Os::TFileTime::FromLocal(CombineDateAndTime(TouchDate ? DateTime : old, TouchTime ? DateTime : old));
}

void TTouchFilesAction::Count(const Os::TGuardedPath& path) {
  ++FFileCount;
  if (LogFilesAffected) SendMessage(u"Touched: " + path.Path());
}

const TClassInfo& TouchFilesAction() { return TTouchFilesAction::Class(); }

}  // namespace Norvik::FilePackage
