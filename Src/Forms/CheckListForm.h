#pragma once

#include "Platform/Ui/Form.h"
#include "Platform/Ui/Table.h"

namespace Norvik::Forms {

/// Switches named options on and off. A default is "name=text|1" or "name=text|0", and a change "name=1" or "name=0".
class TCheckListDialog final : public Ui::TForm {
 public:
  TCheckListDialog(StringView caption, int helpContext, TStringList defaults);

  /// A value that is no Boolean inverts its row.
  void ApplyChanges(const TStringList& changes);
  /// The rows that differ from their defaults.
  TStringList GetChanges() const;
  /// The defaults, with the present states.
  TStringList GetList() const;

 private:
  void ShowDefaults();

  const TStringList FDefaults;
  Ui::TTable& FRows;
};

/// Replaces `changes` on OK.
bool DisplayCheckListForm(StringView caption, int helpContext, TStringList& changes, const TStringList& defaults);

}  // namespace Norvik::Forms
