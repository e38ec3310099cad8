/*
 * Reads a text file, optionally stores its text in a variable, and can hand it line by line to a
 * script. Execute loads the whole file within the text file bound, sets the variable first and
 * then raises OnReadLine for each line. Both uses work on the same string, so what is changed for
 * the variable is also what the script sees.
 */
#include "Platform/Files/FileReader.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/ReadBounds.h"
#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"

namespace Norvik::FilePackage {
namespace {

class TCZReadTextFileAction final : public TCZAction {
  CZ_CLASS(TCZReadTextFileAction, TCZAction)
 public:
  String FileName;
  String CZVariable;
  bool PutContentsInVar{false};
  bool EscapeVariables{true};
  /// Changes nothing, since reading never locks a file.
  bool AllowSharedReading{false};

  String GetFormattedDescription() const override {
    return u"Read Text File [ " + Os::ExtractFileName(FileName) + u" ]";
  }

 protected:
  bool Validate(ICZActionValidationError& error) override {
    return Require(error, FileName, u"File Name", u"Filename has not been set");
  }
  bool Execute() override;
};

void TCZReadTextFileAction::Describe(TClassBuilder<TCZReadTextFileAction>& self) {
  self.StoredAs(u"action.textfile.read")
      .Action({.Name = u"Read Text File", .HelpTopic = 3260, .QuickHelp = u"Plugins\\ReadTextFile.html"});
  CZ_PROPERTY(self, FileName).Caption(u"File Name").Help(u"The file to read");
  CZ_PROPERTY(self, CZVariable).NamesVariable().Caption(u"Variable").Help(u"Variable to hold contents of file");
  CZ_PROPERTY(self, PutContentsInVar).Caption(u"Put File Contents in Variable").Help(u"Store the text in the variable");
  CZ_PROPERTY(self, EscapeVariables)
      .Caption(u"Escape Variables")
      .Help(u"All variable markers will be escaped in the text");
  CZ_PROPERTY(self, AllowSharedReading);
  self.Event(u"OnReadLine", {{u"Action"}, {u"LineText"}});
}

bool TCZReadTextFileAction::Execute() {
  const std::optional<String> path = TryExpandExpression(u"FileName", FileName);
  if (!path) return false;
  if (!Os::FileExists(*path)) return Fail(u"ERROR - File does not exists: " + *path);
  SendMessage(u"Reading file...");
  try {
    String text = Os::TFileReader::LoadFromFile(*path, Os::ReadBounds::TextFile);
    // The option and the variable name are both needed; without a name the text is read but not
    // stored, and the action can still succeed.
    if (PutContentsInVar && !CZVariable.empty()) {
      // Null characters are removed only when the text is stored. Without that, OnReadLine gets
      // the lines as they were loaded.
      std::erase(text, u'\0');
      // Escaping keeps variable markers in the file as plain text. With it off, the text is set as
      // it stands, markers included.
      if (EscapeVariables) {
        SendMessage(u"Escaping variables...");
        SetVariableToText(CZVariable, text);
      } else {
        SetVariable(CZVariable, text);
      }
    }
    // The text is split into lines only if there is a script to receive them.
    if (HasScriptText(u"OnReadLine")) {
      for (const String& line : SplitLines(text)) {
        // A failed script ends the action at that line, so later lines are not raised. The
        // variable set above keeps its value.
        if (RunScriptEvent(u"OnReadLine", {{u"LineText", line}}) == TScriptOutcome::Failed) return false;
      }
    }
  } catch (const Exception& error) {
    return Fail({u"Failed to read from text file:", error.Message()});
  }
  SendMessage(u"Successfully read file " + *path, Success);
  return true;
}

}  // namespace

const TClassInfo& ReadTextFileAction() { return TCZReadTextFileAction::Class(); }

}  // namespace Norvik::FilePackage
