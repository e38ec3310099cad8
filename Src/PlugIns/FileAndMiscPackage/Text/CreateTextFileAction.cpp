/*
 * Writes a new text file from contents held in the action's settings. Execute works in a fixed
 * order: the guard judges the target path, the folder is created if wanted, an existing file is
 * refused or announced, the contents are expanded, and the encoded text is put in place in one
 * call. Each step that fails ends the action, so the file is written only after the others have
 * passed.
 */
#include "Core/Actions/Destination.h"
#include "Platform/Files/File.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/Path.h"
#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"
#include "PlugIns/FileAndMiscPackage/Text/TextFormats.h"

namespace Norvik::FilePackage {
namespace {

class TCZCreateTextFileAction final : public TCZAction {
  CZ_CLASS(TCZCreateTextFileAction, TCZAction)
 public:
  String FileContents;
  bool OverwriteExisting{false};
  String NewFileName;
  bool CreateDirectory{true};
  Os::TEncodingType Encoding{Os::TEncodingType::UTF8};
  // Used together with Encoding: FormatOf turns the two into the one format that EncodeText takes.
  bool WriteBOM{false};

  String GetFormattedDescription() const override {
    return u"Create Text File [ " + Os::ExtractFileName(NewFileName) + u" ]";
  }

 protected:
  bool Validate(ICZActionValidationError& error) override {
    return Require(error, NewFileName, u"New File Name", u"New filename has not been set");
  }
  bool Execute() override;
};

void TCZCreateTextFileAction::Describe(TClassBuilder<TCZCreateTextFileAction>& self) {
  self.StoredAs(u"action.textfile.create")
      .Action({.Name = u"Create Text File",
               .HelpTopic = 3220,
               .QuickHelp = u"Plugins\\CreateTextFile.html",
               .Keywords = u"New"});
  CZ_PROPERTY(self, FileContents)
      .Caption(u"File Contents")
      .Help(u"This text will be written to the file.  Any variables used will be expanded.");
  CZ_PROPERTY(self, OverwriteExisting).Caption(u"Overwrite Existing File").Help(u"Replace the file if it exists");
  CZ_PROPERTY(self, NewFileName).Writes().Caption(u"New Filename").Help(u"The path of the new file");
  CZ_PROPERTY(self, CreateDirectory)
      .Caption(u"Create Directory if required")
      .Help(u"Create the file's directory if it is missing");
  CZ_PROPERTIES(self, Encoding, WriteBOM);
}

bool TCZCreateTextFileAction::Execute() {
  const std::optional<Os::TGuardedPath> path =
      TryExpandDestination(*this, u"Text file path/name", NewFileName, Os::TGuardedOperation::Write);
  if (!path) return false;
  // The folder comes from the guarded target and stays a guarded path for ForceDirectories. It is
  // empty for a bare name such as notes.txt, and then there is nothing to create.
  if (const Os::TGuardedPath folder = path->Beside({}); CreateDirectory && !folder.Path().empty()) {
    try {
      Os::ForceDirectories(folder);
    } catch (const Os::EOSError& error) {
      return Fail(Format(u"Failed to create directory \"%s\": %s", Os::ExcludeTrailingPathDelimiter(folder.Path()),
                         error.Message()));
    }
  }
  if (Os::FileExists(*path)) {
    // Checked before the contents are expanded, so a refused overwrite costs no expansion.
    if (!OverwriteExisting) return Fail(u"ERROR - File already exists: " + path->Path());
    SendMessage(u"Existing file found and will be overwritten");
  }
  // Blank contents are allowed and give a file without text, while the file name above is expanded
  // without that allowance.
  const std::optional<String> text = TryExpandExpression(u"File Contents", FileContents, TIfBlank::Allow);
  if (!text) return false;
  try {
    // The text is encoded in full before ReplaceFile is called, so an encoding error leaves an
    // existing file untouched. The catch takes any Exception because both encoding and writing can
    // fail here.
    Os::ReplaceFile(*path, EncodeText(*text, FormatOf(Encoding, WriteBOM)));
  } catch (const Exception& error) {
    return Fail(u"File creation failed: " + error.Message());
  }
  return true;
}

}  // namespace

const TClassInfo& CreateTextFileAction() { return TCZCreateTextFileAction::Class(); }

}  // namespace Norvik::FilePackage
