/*
 * Turns the dialog calls of scripts into calls of the user interface layer. MessageBox decodes its
 * packed style number through two tables, and the browse functions fold a success flag and an out
 * parameter into one text.
 */
#include "Core/Scripting/ScriptDialogs.h"

#include "Core/Pages/DesignUtils.h"
#include "Platform/Ui/Dialogs.h"

namespace Norvik::Core::ScriptDialogs {
namespace {

/// The row that a digit of the style picks, or the first.
template <class Row, size_t Count>
const Row& Pick(const Row (&rows)[Count], uint32_t digit) {
  // An unknown digit is no error: button digit 9 lies beyond the six rows and gives the first, a
  // lone Ok.
  return rows[digit < Count ? digit : 0];
}

}  // namespace

int MessageBox(StringView text, StringView title, uint32_t style) {
  using enum Ui::TModalResult;
  using enum Ui::TMessageKind;
  const std::vector<Ui::TModalResult> buttons[] = {{Ok},      {Ok, Cancel},   {Abort, Retry, Ignore}, {Yes, No, Cancel},
                                                   {Yes, No}, {Retry, Cancel}};
  constexpr Ui::TMessageKind kinds[] = {Plain, Error, Confirmation, Warning, Information};
  // Row order gives the digits their meaning. Style 292 is 0x124: button digit 4 picks Yes and No,
  // kind digit 2 picks Confirmation, and 1 is the default button.
  return static_cast<int>(Ui::ShowMessage({.Text = String(text),
                                           .Title = String(title),
                                           .Kind = Pick(kinds, style >> 4 & 0xF),
                                           .Buttons = Pick(buttons, style & 0xF),
                                           .DefaultButton = static_cast<int>(style >> 8 & 0xF)}));
}

std::optional<String> InputBox(StringView prompt, StringView title, StringView defaultText) {
  return Ui::InputQuery(title, prompt, defaultText);
}

String BrowseForDirectory(StringView currentDir, StringView title) {
  String chosen;
  return TUIFunctions::BrowseForDirectory(nullptr, currentDir, chosen, title) ? chosen : String();
}

String BrowseForFile(StringView initialFile, StringView filter, StringView title, StringView defaultExt) {
  String chosen;
  return TUIFunctions::BrowseForFile(nullptr, initialFile, chosen, filter, title, defaultExt) ? chosen : String();
}

}  // namespace Norvik::Core::ScriptDialogs
