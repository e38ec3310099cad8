/*
 * Shows a modal form in which a folder tree is linked to a file list. Handlers on both write
 * straight into the caller's string as the user moves about, so the last event decides whether it
 * holds a folder or a bare file name.
 */
#include "Forms/SelectDirOrFile.h"

#include "Platform/Files/Path.h"
#include "Platform/Ui/Form.h"

namespace Norvik::Forms {

using namespace Ui;

bool SelectFileOrDirectory(StringView caption, String& selection, StringView fileSpec) {
  const auto form = New<TForm>();
  form->Caption = caption;
  TGroup& browser = form->AddRow();
  TFiles& tree = browser.Add<TFiles>({}, TFiles::TStyle::Tree);
  TFiles& list = browser.Add<TFiles>({}, TFiles::TStyle::List);
  TLabel& label = form->Add<TLabel>();
  form->AddDialogButtons();
  tree.Name = u"ShellTree";
  list.Name = u"ShellList";
  list.Filter = fileSpec;
  tree.Link(list);
  tree.SetFolder(Os::ExtractFilePath(selection));

  const auto selectFolder = [&] { selection = tree.GetFolder(); };
  tree.OnClick += selectFolder;
  tree.OnFocus += selectFolder;
  list.OnChange += [&] {
    // With nothing selected, the former value stays.
    if (!list.Selection().empty()) selection = Os::ExtractFileName(list.Selection().front());
  };
  // Doubled so that the caption shows a name such as "R&D" with its ampersand.
  label.OnUpdate += [&] { label.Caption = ReplaceAll(selection, u"&", u"&&"); };
  // The tree would take the first focus, and so replace the selection before the user has done anything.
  list.Focus();
  return form->ShowModal() == TModalResult::Ok;
}

}  // namespace Norvik::Forms
