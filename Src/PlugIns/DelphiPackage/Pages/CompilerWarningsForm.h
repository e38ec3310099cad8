#pragma once

// The dialog that sets each compiler warning to off, on or error, from Delphi 2009 on.

#include "Platform/Ui/Form.h"
#include "Platform/Ui/Table.h"

namespace Norvik::DelphiPackage {

/// `all` holds a line for each warning, "name=description|d" with the default state d (0 off, 1 on, 2 error); a change
/// is "name=d". Names match after their third character, since a prefix such as "-w+" tells nothing of the warning.
class TDelphiCompilerWarningsForm final : public Ui::TForm {
 public:
  TDelphiCompilerWarningsForm(StringView caption, int helpContext, TStringList all);

  void ApplyChanges(const TStringList& changes);
  /// The rows whose state differs from their default, by the names of `all`.
  TStringList GetChanges() const;

 private:
  void ShowDefaults();
  /// Bold and navy while the row differs from its default.
  void Mark(int row);

  const TStringList FAll;
  Ui::TTable& FRows;
};

/// The index in `all` of the warning that `name` names, or -1.
int IndexOfWarning(const TStringList& all, StringView name);
/// Replaces `changes` on OK.
bool DisplayCompilerWarningsForm(StringView caption, int helpContext, TStringList& changes, const TStringList& all);

}  // namespace Norvik::DelphiPackage
