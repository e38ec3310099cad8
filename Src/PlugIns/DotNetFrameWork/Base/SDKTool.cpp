/*
 * Passes the user's free options to a tool as its command line, through a switch table with a
 * single row. `Validate` insists on a working folder before the tool can run, and
 * `OptionsOnOneLine` flattens the text of the memo as the row is written.
 */
#include "PlugIns/DotNetFrameWork/Base/SDKTool.h"

#include "Platform/Rtl/String.h"

namespace Norvik::DotNetFrameWork {

String OptionsOnOneLine(StringView options) {
  // The pair goes first so that it yields one blank: "a\r\nb" becomes "a b", where the loop alone
  // would leave two blanks. The loop then catches a lone "\r" or "\n".
  String line = ReplaceAll(options, u"\r\n", u" ");
  for (char16_t& c : line) {
    if (c == u'\r' || c == u'\n') c = u' ';
  }
  return line;
}

void TCZGenericToolAction::Describe(TClassBuilder<TCZGenericToolAction>& self) {
  CZ_PROPERTIES(self, Options, StartDir);
}

bool TCZGenericToolAction::Validate(ICZActionValidationError& error) {
  // The inherited checks run first and their result is kept, so a missing folder is reported along
  // with their faults, and a folder that is set does not hide them.
  const bool valid = Inherited::Validate(error);
  if (!StartDir.empty()) return valid;
  error.AddError(FStartDirCaption, String(FStartDirCaption) + u" has not been set");
  return false;
}

namespace {

// The row has no switch name and no quoting: the text may hold several arguments, and quotes
// around the whole would make them one.
const TSwitch<TCZGenericToolAction> GenericToolSwitches[] = {
    {{},
     always,
     &TCZGenericToolAction::Options,
     {u"Options", TWrites::No},
     TRequired::No,
     TQuoted::qtNone,
     OptionsOnOneLine},
};

}  // namespace

bool TCZGenericToolAction::GetCommandLine(ICommandLineBuilder& commandLine) {
  return AddSwitches(commandLine, *this, GenericToolSwitches, SwitchExpander());
}

}  // namespace Norvik::DotNetFrameWork
