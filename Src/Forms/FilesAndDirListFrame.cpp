/*
 * Puts a page's string list beside buttons that add, edit and delete its entries. Files and other
 * filespecs pass through AddIfAccepted, which drops duplicates and consults CheckFileName, while a
 * folder is added as a mask.
 */
#include "Forms/FilesAndDirListFrame.h"

#include "Core/Pages/DesignUtils.h"
#include "Platform/Files/Path.h"

namespace Norvik::Forms {

using namespace Ui;

// The page builder makes the list, and Embed then places it in this frame. The Allow flags are
// read each time a condition runs, so a page can still set them after construction.
TFilesAndDirListFrame::TFilesAndDirListFrame(Core::TPageBuilder& page, StringView property)
    : TGroup(TLayout::Row), FAction(page.Action()), FList(page.List({}, property)) {
  if (page.PageName().empty()) page.Name(u"Unknown");
  FList.MultiSelect = true;
  Embed(Ref(&FList));

  TGroup& buttons = Add<TGroup>();
  TButton& add = buttons.Add<TButton>(u"Add");
  FFilesItem = &add.AddItem(u"Files...", [this] { AddFiles(); });
  FFilesItem->EnableWhen([this] { return AllowFiles; });
  add.AddItem(u"Folder...", [this] { AddFolder(); }).EnableWhen([this] { return AllowFolders; });
  add.AddItem(u"Other...", [this] { AddOther(); }).EnableWhen([this] { return AllowOther; });
  AddButton(buttons, u"Edit", [this] { EditEntry(); });
  AddButton(buttons, u"Delete", [this] { FList.DeleteSelected(); });
}

// The wildcards are read when an entry is added, so rows already in the list keep theirs.
void TFilesAndDirListFrame::SetupDialog(StringView heading, StringView defaultOtherWildCard,
                                        StringView defaultFolderWildCard) {
  SetHeading(heading);
  DefaultOtherWildCard = defaultOtherWildCard;
  DefaultFolderWildCard = defaultFolderWildCard;
}

void TFilesAndDirListFrame::SetFileMultiSel(bool several) {
  FFileDialog.Options.Set(TOpenOption::AllowMultiSelect, several);
  FFilesItem->Caption = several ? u"Files..." : u"File...";
}

void TFilesAndDirListFrame::AddFiles() {
  const std::optional<TFileChoice> choice = ChooseFiles(FFileDialog);
  if (!choice) return;
  for (const String& file : choice->Files) AddIfAccepted(file);
}

// A folder is stored with the default wildcard: "C:\Data" and "C:\Data\" both become
// "C:\Data\*.*", as a delimiter is added only where it is missing.
void TFilesAndDirListFrame::AddFolder() {
  String folder;
  if (!Core::TUIFunctions::ActionBrowseForDirectory(FAction, {}, folder, u"Select a folder")) return;
  if (!FList.GetLines().Contains(folder))
    FList.AddRow({Os::IncludeTrailingPathDelimiter(folder) + DefaultFolderWildCard});
}

void TFilesAndDirListFrame::AddOther() {
  const std::optional<String> text = InputQuery(u"Other Filespec", u"Filespec:", DefaultOtherWildCard);
  if (text && !text->empty()) AddIfAccepted(*text);
}

// Takes a copy, since CheckFileName may rewrite it. The duplicate test runs first, so the callback
// is not asked about a text already listed. The callback must not be empty, or the call throws.
void TFilesAndDirListFrame::AddIfAccepted(String text) {
  if (!FList.GetLines().Contains(text) && CheckFileName(text)) FList.AddRow({text});
}

void TFilesAndDirListFrame::EditEntry() {
  const int index = FList.GetIndex();
  if (index < 0) return;
  std::optional<String> text = InputQuery(u"Edit value", u"New value:", FList.Row(index).Text());
  if (!text || !CheckFileName(*text)) return;
  // The old row goes only after the new text is accepted, so cancelling or a refusal keeps it. An
  // empty text that is accepted deletes the entry.
  FList.DeleteRow(index);
  if (!text->empty()) FList.SetIndex(FList.AddRow({*text}));
}

}  // namespace Norvik::Forms
