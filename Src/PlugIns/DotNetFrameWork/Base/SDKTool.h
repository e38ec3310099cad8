#pragma once

// What the actions that run a tool of the SDK share: their checks as a table, their free options and working folder.

#include "Core/Process/SwitchTable.h"
#include "Core/Utils/ValidationErrors.h"
#include "PlugIns/DotNetFrameWork/Base/DotNetAction.h"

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
  bool valid = true;
  for (const TValidationRow<Action>& row : rows) {
    if (!row.Fails(action)) continue;
    error.AddError(row.Caption, row.Message);
    valid = false;
  }
  return valid;
}

/// The free options of a tool, each line break a blank, so that a line of the memo ends an argument.
String OptionsOnOneLine(StringView options);

/// The working folder that the user named, expanded; after a failure a warning, and the current folder.
String NamedStartingFolder(TCZAction& action, StringView folder);

}  // namespace Norvik::DotNetFrameWork
