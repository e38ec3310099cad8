#include "Forms/FileListEditor.h"

#include "Core/Pages/DesignUtils.h"

namespace Norvik::Forms {

TFileListEditor::TFileListEditor(Ref<Core::IStringExpand> expander)
    : FExpander(std::move(expander)), FFiles(Add<Ui::TEdit>({}, Ui::TEdit::TStyle::Lines)), FEntry(Add<Ui::TEdit>()) {
  Caption = u"File List";
  FFiles.Name = u"Files";
  FEntry.Name = u"Entry";
  FEntry.AddButton(u"Browse...", {}, [this] { Browse(); });
  FEntry.AddButton(u"Add", u"Add File To List", [this] { AddEntry(); });
  AddDialogButtons(0);
}

void TFileListEditor::Browse() {
  String names;
  if (!Core::TUIFunctions::BrowseForFile(FExpander, FEntry.GetText(), names, u"All Files (*.*)|*.*", u"Select Files",
                                         {}, {Ui::TOpenOption::AllowMultiSelect})) {
    return;
  }
  const TStringList files = TStringList::FromText(names);
  FEntry.SetText(files.Count() == 1 ? files[0] : files.GetCommaText());
}

void TFileListEditor::AddEntry() {
  TStringList added = TStringList::FromText(FEntry.GetText());
  if (Contains(FEntry.GetText(), u",")) added.SetCommaText(FEntry.GetText());
  TStringList files = GetFiles();
  files.AddStrings(added);
  SetFiles(files);
}

}  // namespace Norvik::Forms
