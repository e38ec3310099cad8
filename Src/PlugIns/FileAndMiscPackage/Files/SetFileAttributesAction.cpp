#include "PlugIns/FileAndMiscPackage/Files/SetFileAttributesAction.h"

#include "Core/Actions/MessageGroup.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Text/StringUtils.h"
#include "PlugIns/FileAndMiscPackage/Common/FileSetHandle.h"
#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"

namespace Norvik::FilePackage {
namespace {

using enum TAttributeSetting;

CZ_EXCEPTION(EFileAttributeException, Exception);

/// What the guard made of the files whose attributes are written; a refusal ends the action with its message.
template <typename TJudge>
Os::TGuardedPath Judged(const TJudge& judge) {
  try {
    return judge();
  } catch (const Os::EGuardedPath& refusal) {
    throw EFileAttributeException(refusal.Message());
  }
}

class TSetFileAttributesAction final : public TCZAction {
  CZ_CLASS(TSetFileAttributesAction, TCZAction)
 public:
  String FileSpec;
  String FileSetName;
  bool Recurse{false};
  bool LogAllFiles{false};
  bool FailIfFileNotFound{true};
  bool UseFileSet{false};
  TAttributeSetting Archive{asNone};
  TAttributeSetting Hidden{asNone};
  TAttributeSetting ReadOnly{asNone};
  TAttributeSetting SystemFile{asNone};

  String GetFormattedDescription() const override;

 protected:
  bool Validate(ICZActionValidationError& error) override {
    return UseFileSet ? Require(error, FileSetName, u"File Set", u"The file set has not been set")
                      : Require(error, FileSpec, u"File Spec", u"The file spec has not been set");
  }
  bool Execute() override;

 private:
  Os::TFileAttributes AttributesWith(TAttributeSetting setting) const;
  void ProcessFileSet();
  bool ProcessFileSpec();
  void ProcessFile(const Os::TGuardedPath& path);
};

void TSetFileAttributesAction::Describe(TClassBuilder<TSetFileAttributesAction>& self) {
  self.StoredAs(u"action.file.setattributes")
      .Action({.Name = u"Set File Attributes", .HelpTopic = 556, .QuickHelp = u"Plugins\\SetFileAttributes.html"});
  self.Section(u"Attributes");
  CZ_PROPERTY(self, ReadOnly).Caption(u"Read Only").Help(u"Determines what to do to the Read Only flag");
  CZ_PROPERTY(self, SystemFile).Caption(u"System File").Help(u"Determines what to do to the System File flag");
  CZ_PROPERTY(self, Archive).Caption(u"Archive").Help(u"Determines what to do to the Archive flag");
  CZ_PROPERTY(self, Hidden).Caption(u"Hidden File").Help(u"Determines what to do to the Hidden flag");
  CZ_PROPERTY(self, Recurse).Caption(u"Recurse Directories").Help(u"Recurse Sub Directories");
  CZ_PROPERTY(self, FileSpec)
      .Writes()
      .Caption(u"File Specification")
      .Help(u"The file specification of the files to process. Wildcards (*, ?) may be used");
  CZ_PROPERTY(self, FailIfFileNotFound)
      .Caption(u"Fail if file not found")
      .Help(u"If no files are found specified by the file spec then the action will fail");
  CZ_PROPERTIES(self, FileSetName, UseFileSet);
  self.Section(u"Logging");
  CZ_PROPERTY(self, LogAllFiles).Caption(u"Log All Files").Help(u"Log All Files processed to the output panel.");
}

String TSetFileAttributesAction::GetFormattedDescription() const {
  const auto part = [](StringView word, TAttributeSetting setting) {
    return setting == asNone ? String() : u" " + word + (setting == asSet ? u":Set" : u":Clear");
  };
  return Format(u"%s [%s -%s%s%s%s]", GetActionName(), UseFileSet ? FileSetName : FileSpec, part(u"ReadOnly", ReadOnly),
                part(u"Archive", Archive), part(u"System", SystemFile), part(u"Hidden", Hidden));
}

Os::TFileAttributes TSetFileAttributesAction::AttributesWith(TAttributeSetting setting) const {
  Os::TFileAttributes attributes;
  attributes.Set(Os::TFileAttribute::ReadOnly, ReadOnly == setting);
  attributes.Set(Os::TFileAttribute::Archive, Archive == setting);
  attributes.Set(Os::TFileAttribute::System, SystemFile == setting);
  attributes.Set(Os::TFileAttribute::Hidden, Hidden == setting);
  return attributes;
}

bool TSetFileAttributesAction::Execute() {
  if (AttributesWith(asNone) == Os::AllFileAttributes) return Fail(u"No attributes were specified to change.");
  try {
    if (UseFileSet) {
      ProcessFileSet();
    } else if (!ProcessFileSpec()) {
      return false;
    }
  } catch (const EFileAttributeException& error) {
    return Fail(error.Message());
  }
  SendMessage(u"Attributes for files successfully changed", Success);
  return true;
}

void TSetFileAttributesAction::ProcessFileSet() {
  const TFileSetHandle fileSet(*this, FileSetName);
  if (!fileSet) throw EFileAttributeException(TFileSetHandle::NotFound(FileSetName));
  SendMessage(u"Using FileSet: " + FileSetName);
  const Os::TGuardedPath found =
      Judged([&] { return Os::GuardDestination(fileSet->GetWrittenBaseDirectory(), Os::TGuardedOperation::Write); });
  const TMessageGroup group(*this, u"Files changed", LogAllFiles);
  for (const TFileRec& file : *fileSet->GetFileList()) {
    if (Os::FindFileStatus(file.Path())) ProcessFile(found.Found(file.Found));
  }
}

bool TSetFileAttributesAction::ProcessFileSpec() {
  std::optional<Os::TWrittenPath> written;
  try {
    // The quotes go before the expansion, so that the guard judges the path that is searched.
    written.emplace(ExpandPath(StripQuotes(FileSpec)));
  } catch (const Exception& error) {
    return Fail(u"Error processing File Spec: " + error.Message());
  }
  if (written->Expanded().empty()) return Fail(u"No file spec was specified.");
  // The modes of what the mask finds are written over, as a destination's files are.
  const Os::TGuardedPath spec = Judged([&] { return Os::GuardDestination(*written, Os::TGuardedOperation::Write); });
  SendMessage(u"File spec: " + spec.Path());

  TMessageGroup group(*this, u"Files changed", LogAllFiles);
  bool hasMatch = false;
  const auto visit = [&](const Os::TFolderEntry& entry, StringView) {
    if (entry.Status.IsFolder() || entry.Status.Kind == Os::TFileKind::Link) return true;
    hasMatch = true;
    ProcessFile(spec.Found(entry.Found));
    return true;
  };
  Os::SearchFileSpec(spec, visit, Subfolders(Recurse));
  group.Close();

  if (!hasMatch) SendMessage(u"No files were found matching the file spec.", Error);
  return hasMatch || !FailIfFileNotFound;
}

void TSetFileAttributesAction::ProcessFile(const Os::TGuardedPath& path) {
  try {
    Os::ChangeFileAttributes(path, AttributesWith(asSet), AttributesWith(asClear));
  } catch (const Os::EOSError& error) {
    throw EFileAttributeException(SystemText(Format(u"Error Processing File %s: ", path), error));
  }
  if (LogAllFiles) SendMessage(u"Processed File : " + path);
}

}  // namespace

const TClassInfo& SetFileAttributesAction() { return TSetFileAttributesAction::Class(); }

}  // namespace Norvik::FilePackage
