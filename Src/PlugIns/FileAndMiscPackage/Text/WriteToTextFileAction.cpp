/*
 * Writes text at the start or end of a file, or in place of its contents. Execute resolves the
 * path and text, settles whether the file exists and picks one of three ways to write. Adding to
 * existing text follows the encoding that text already has; the Encoding setting applies to new,
 * overwritten or empty files. Errors from the writing step are gathered in Execute and reported as
 * a failure of the action.
 */
#include "Core/Actions/Destination.h"
#include "Platform/Files/File.h"
#include "Platform/Files/ReadBounds.h"
#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"
#include "PlugIns/FileAndMiscPackage/Text/TextFormats.h"

namespace Norvik::FilePackage {
namespace {

CZ_ENUM(TCZWriteToPos, toStart, toEnd, toOverwrite);

class TCZWriteToTextFileAction final : public TCZAction {
  CZ_CLASS(TCZWriteToTextFileAction, TCZAction)
 public:
  String FileName;
  String NewContent;
  bool CreateIfNotExists{false};
  TCZWriteToPos WriteToPosition{TCZWriteToPos::toEnd};
  // Decides whether empty content is a warning with success or an error with failure.
  bool IgnoreNoContent{true};
  bool ExpandVariables{true};
  Os::TEncodingType Encoding{Os::TEncodingType::ANSI};
  // Consulted only when the file is created or overwritten.
  bool WriteBOM{true};

  bool GetUnicode() const { return Encoding == Os::TEncodingType::UTF16; }
  // Only true has an effect, since false does not say which other encoding is meant; the current
  // one is kept.
  void SetUnicode(bool isUnicode) {
    if (isUnicode) Encoding = Os::TEncodingType::UTF16;
  }

  String GetFormattedDescription() const override { return GetActionName() + u" [" + FileName + u"]"; }

 protected:
  bool Validate(ICZActionValidationError& error) override {
    return Require(error, FileName, u"File Name", u"New filename has not been set");
  }
  bool Execute() override;

 private:
  void Append(const Os::TGuardedPath& path, StringView text) const;
  void Prepend(const Os::TGuardedPath& path, StringView text) const;
};

void TCZWriteToTextFileAction::Describe(TClassBuilder<TCZWriteToTextFileAction>& self) {
  using T = TCZWriteToTextFileAction;
  self.StoredAs(u"action.textfile.write")
      .Action({.Name = u"Write to Text File",
               .HelpTopic = 3230,
               .QuickHelp = u"Plugins\\WriteToTextFile.html",
               .Keywords = u"append"});
  CZ_PROPERTY(self, FileName).Writes().Caption(u"Filename").Help(u"The file to write to");
  CZ_PROPERTY(self, NewContent)
      .Caption(u"New content")
      .Help(u"This text will be written to the file.  Any variables used will be expanded.");
  CZ_PROPERTY(self, CreateIfNotExists).Caption(u"Create file missing").Help(u"Create the file if it doesn't exist");
  CZ_PROPERTY(self, WriteToPosition)
      .Caption(u"Write Position")
      .Help(u"Specify either Start or End to write the new content to");
  self.Property(u"Unicode", &T::GetUnicode, &T::SetUnicode).NotStored().Hidden();
  CZ_PROPERTIES(self, IgnoreNoContent, ExpandVariables, Encoding, WriteBOM);
}

/// Nothing for an empty file, and for a pipe or a device, which must not be read.
std::optional<TDecodedText> ExistingText(StringView path) {
  // The size is tested before anything is opened for reading, which is what keeps pipes and
  // devices from being read.
  if (Os::GetFileStatus(path).Size == 0) return {};
  return DecodeText(Os::ReadFileBytes(path, Os::ReadBounds::TextFile));
}

void TCZWriteToTextFileAction::Append(const Os::TGuardedPath& path, StringView text) const {
  const std::optional<TDecodedText> old = ExistingText(path);
  // The new text starts on its own line, using the line break style of the old text: "a\r\nb" plus
  // "c" becomes "a\r\nb\r\nc". With no old text, it is written alone and without a mark.
  const TBytes bytes = old ? EncodeText(FirstLineBreak(old->Text) + text, {old->Format.Encoding})
                           : EncodeText(text, FormatOf(Encoding, false));
  Os::TFile file(path, Os::TWriteMode::Append);
  file.Write(bytes);
  file.Close();
}

void TCZWriteToTextFileAction::Prepend(const Os::TGuardedPath& path, StringView text) const {
  try {
    // With nothing to read, an empty text in the chosen encoding stands in, so the code below
    // needs no separate case.
    const TDecodedText old = ExistingText(path).value_or(TDecodedText{{}, FormatOf(Encoding, true)});
    // The line break separates new text from old, so it is left out when there is no old text.
    const StringView joint = old.Text.empty() ? StringView() : FirstLineBreak(old.Text);
    Os::ReplaceFile(path, EncodeText(text + joint + old.Text, old.Format));
  } catch (const Os::EOSError& error) {
    // Rethrown with more context for Execute, whose handler turns it into the action's failure
    // message.
    throw Exception(u"Could not open target file for writing : " + error.Message());
  }
}

bool TCZWriteToTextFileAction::Execute() {
  const std::optional<Os::TGuardedPath> path =
      TryExpandDestination(*this, u"File location", FileName, Os::TGuardedOperation::Write);
  if (!path) return false;
  const std::optional<String> text =
      ExpandVariables ? TryExpandExpression(u"Content", NewContent, TIfBlank::Allow) : NewContent;
  if (!text) return false;
  // Empty content is settled before the file is looked at, so it never creates or empties a file.
  if (text->empty()) {
    SendMessage(u"Nothing to write", IgnoreNoContent ? Warning : Error);
    return IgnoreNoContent;
  }
  const bool exists = Os::FileExists(*path);
  if (!exists) {
    if (!CreateIfNotExists) return Fail(u"ERROR - File doesn't exist: " + path->Path());
    SendMessage(u"New file will be created because it currently does not exist");
  }
  // A missing file has no start or end to add to, so it is written whole, and WriteBOM then
  // applies whatever position was set.
  const TCZWriteToPos position = exists ? WriteToPosition : TCZWriteToPos::toOverwrite;
  try {
    switch (position) {
      case TCZWriteToPos::toStart: Prepend(*path, *text); break;
      case TCZWriteToPos::toEnd: Append(*path, *text); break;
      case TCZWriteToPos::toOverwrite: Os::ReplaceFile(*path, EncodeText(*text, FormatOf(Encoding, WriteBOM))); break;
    }
  } catch (const Exception& error) {
    return Fail({u"Error writing to text file:", error.Message()});
  }
  // Creating and overwriting are also reported as the beginning.
  SendMessage(Format(u"Written new content to %s of text file %s",
                     position == TCZWriteToPos::toEnd ? u"end" : u"beginning", path->Path()),
              Success);
  return true;
}

}  // namespace

const TClassInfo& WriteToTextFileAction() { return TCZWriteToTextFileAction::Class(); }

}  // namespace Norvik::FilePackage
