#pragma once

#include <utility>

#include "Platform/Rtl/Ref.h"
#include "Platform/Rtl/StringList.h"
#include "Platform/Ui/Form.h"

namespace Norvik::Forms {

/// Shows a dialog that edits a list of changes against a list of defaults: it is made of `arguments`, starts from
/// `changes` and replaces them on OK. The dialog offers `ApplyChanges(const TStringList&)` and `GetChanges()`.
template <class TDialog, class... TArguments>
bool EditChanges(TStringList& changes, TArguments&&... arguments) {
  const auto dialog = New<TDialog>(std::forward<TArguments>(arguments)...);
  dialog->ApplyChanges(changes);
  if (dialog->ShowModal() != Ui::TModalResult::Ok) return false;
  changes = dialog->GetChanges();
  return true;
}

}  // namespace Norvik::Forms
