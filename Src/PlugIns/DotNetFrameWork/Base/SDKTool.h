#pragma once

// What the actions that run a tool of the SDK share: their checks as a table, their free options and working folder,
// and the action that runs a tool with nothing but those.

#include "Core/Process/SwitchTable.h"
#include "PlugIns/DotNetFrameWork/Base/DotNetAction.h"
#include "PlugIns/DotNetFrameWork/Base/StartingFolder.h"
#include "PlugIns/DotNetFrameWork/Base/ValidationFaults.h"

namespace Norvik::DotNetFrameWork {

/// A check of `Validate`: while `Fails` holds, the caption and the message are reported.
template <class Action>
struct TValidationRow {
  bool (*Fails)(const Action&);
  StringView Caption;
  StringView Message;
};

/// Reports every row that fails; true when none did.
template <class Action, size_t Count>
bool ValidateRows(ICZActionValidationError& error, const std::type_identity_t<Action>& action,
                  const TValidationRow<Action> (&rows)[Count]) {
  TValidationFaults faults(error);
  for (const TValidationRow<Action>& row : rows)
    if (row.Fails(action)) faults.Report(row.Caption, row.Message);
  return faults.Valid();
}

/// The free options of a tool, each line break a blank, so that a line of the memo ends an argument.
String OptionsOnOneLine(StringView options);

/// Runs a tool with the options that the user wrote, each line break a blank, in the folder that the user named, which
/// is required. A derived class names the tool and stores the action.
class TCZGenericToolAction : public TCZDotNetAction {
  CZ_CLASS(TCZGenericToolAction, TCZDotNetAction)
 public:
  /// `startDirCaption` is what a missing `StartDir` is called when the action is checked.
  explicit TCZGenericToolAction(StringView startDirCaption = u"Working folder") : FStartDirCaption(startDirCaption) {}

  String Options;
  String StartDir;

 protected:
  bool Validate(ICZActionValidationError& error) override;
  bool GetCommandLine(ICommandLineBuilder& commandLine) override;
  TStartFolder GetStartingDir(StringView) override { return NamedStartingFolder(*this, StartDir); }

 private:
  StringView FStartDirCaption;
};

}  // namespace Norvik::DotNetFrameWork
