#pragma once

#include "Forms/FileSelections.h"
#include "Platform/Ui/Form.h"
#include "Platform/Ui/Table.h"

namespace Norvik::Forms {

/// "File Selection": browses the file system and edits a copy of a list of selections.
class TFileSelectionsForm final : public Ui::TForm {
 public:
  TFileSelectionsForm();

  void Initialise(const TFileSelectionList& list) { FList = list.Clone(); }
  TFileSelectionList GetFileSelections() const { return FList.Clone(); }

 private:
  void AddToolBar();
  void AddBrowser();
  void AddFields();
  void AddTable();

  void ShowList();
  void SetView(Ui::TFiles::TView view);
  void FillFromTree();
  void FillFromShellItem();
  void FillFromRow();
  void Fill(TFileSelection entry);
  void MarkFieldsUnchanged();
  void EnableActions();

  void AddShellItems();
  void AddFilesOf(StringView folder);
  void AddEntry(const TFileSelection& entry);
  /// Nothing, after a message, when the destination is not valid.
  std::optional<TFileSelection> EntryFromFields();
  void UpdateEntry();
  void RemoveEntries();
  void Load();
  void Save();

  TFileSelectionList FList;
  Ui::TFiles *FTree, *FShell;
  Ui::TEdit *FPath, *FPattern, *FDestination;
  Ui::TCheck *FRecurse, *FIsRegExpr;
  Ui::TButton *FAdd, *FRemove, *FUpdate, *FSave;
  Ui::TTable* FTable;
  /// The two boxes when the fields were last filled.
  std::pair<bool, bool> FOriginalChecks;
};

/// Replaces the list's entries on OK.
bool EditFileSelections(TFileSelectionList& list);

}  // namespace Norvik::Forms
