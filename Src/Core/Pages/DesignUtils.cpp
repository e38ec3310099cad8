/*
 * Opens file and folder dialogs at the place a text with variables points to, and hands long texts
 * to the editor the host has installed. File browsing comes together in `Browse`, which expands
 * the text, fills in the dialog's folder and file name and completes the answer. The functions
 * that return a bool wrap such an answer and write the target only when there is one. Those for an
 * action pass it on as the expander, and `Expanded` recognises it there by a cast.
 */
#include "Core/Pages/DesignUtils.h"

#include "Core/Actions/Action.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"

namespace Norvik::Core {
namespace {

String Expanded(const IStringExpand* expander, StringView text) {
  // Where a dialog starts is a path of the action's, expanded as one: a property that names what the action writes
  // is never expanded as text.
  if (const auto* action = dynamic_cast<const TCZAction*>(expander))
    return action->ExpandPath(text, TTrim::No, TExpandErrors::Ignore).Expanded();
  // A null expander also fails the cast above and ends here, with the text used as it stands.
  return expander ? expander->ExpandString(text, TExpandErrors::Ignore) : String(text);
}

bool Take(const std::optional<String>& answer, String& target) {
  if (answer) target = *answer;
  return answer.has_value();
}

}  // namespace

std::optional<String> TUIFunctions::Browse(const IStringExpand* expander, StringView currentFileName,
                                           Ui::TFileDialog dialog) {
  const String current = Expanded(expander, currentFileName);
  // If "/data/in" is an existing folder, the dialog opens inside it with no name. Otherwise it
  // opens in "/data" and proposes "in".
  const bool isFolder = Os::DirectoryExists(current);
  dialog.InitialDir = isFolder ? current : Os::ExtractFileDir(current);
  dialog.FileName = isFolder ? String() : Os::ExtractFileName(current);
  const std::vector<Ui::TFilterEntry> entries = Ui::ParseFilter(dialog.Filter);
  // Relies on `ParseFilter` giving at least one entry, even for an empty filter.
  if (dialog.DefaultExt.empty()) dialog.DefaultExt = entries.front().Extension();

  const std::optional<Ui::TFileChoice> choice = Ui::ChooseFiles(dialog);
  if (!choice) return std::nullopt;
  // Multiple selection returns before the completion below, so these names get no extension added.
  if (dialog.Options.Contains(Ui::TOpenOption::AllowMultiSelect)) return TStringList(choice->Files).GetText();
  const Ui::TFilterEntry& entry = entries[CheckedIndex(choice->FilterIndex, entries.size())];
  return Ui::CompleteFileName(choice->Files.front(), entry.Extension());
}

bool TUIFunctions::BrowseForFile(const IStringExpand* expander, StringView currentFileName, String& newFileName,
                                 StringView filter, StringView title, StringView defaultExt, Ui::TOpenOptions options,
                                 int helpContext) {
  const Ui::TFileDialog dialog{.Title = String(title),
                               .Filter = String(filter),
                               .DefaultExt = String(defaultExt),
                               .Options = options,
                               .HelpContext = helpContext};
  return Take(Browse(expander, currentFileName, dialog), newFileName);
}

bool TUIFunctions::ActionBrowseForFile(const TCZAction* action, StringView currentFileName, String& newFileName,
                                       StringView filter, StringView title, StringView defaultExt,
                                       Ui::TOpenOptions options, int helpContext) {
  return BrowseForFile(action, currentFileName, newFileName, filter, title, defaultExt, options, helpContext);
}

bool TUIFunctions::BrowseForDirectory(const IStringExpand* expander, StringView currentDir, String& newDir,
                                      StringView title) {
  return Take(Ui::ChooseFolder(title, Expanded(expander, currentDir)), newDir);
}

bool TUIFunctions::ActionBrowseForDirectory(const TCZAction* action, StringView currentDir, String& newDir,
                                            StringView title) {
  return BrowseForDirectory(action, currentDir, newDir, title);
}

THostSlot<TEditTextFieldFunc> EditTextFieldFunc;

bool EditTextField(Ui::TControl* owner, String& value, const TTextFieldOptions& options) {
  // Fetched once, so that the test and the call concern the same function.
  const TEditTextFieldFunc edit = EditTextFieldFunc.Get();
  return edit && edit(owner, value, options);
}

}  // namespace Norvik::Core
