/*
 * Gives an edit box an Add button that appends its text to a list as a new line and then empties
 * the box.
 */
#include "PlugIns/DotNetFrameWork/Pages.h"

namespace Norvik::DotNetFrameWork {

Ui::TButton& AddToList(Ui::TEdit& edit, Ui::TEdit& list) {
  return edit.AddButton(u"Add", u"Add to the list", [&edit, &list] {
    if (edit.GetText().empty()) return;
    String lines = list.GetText();
    if (!lines.empty() && !lines.ends_with(LineBreak)) lines += LineBreak;
    list.Type(lines + edit.GetText() + String(LineBreak));
    edit.Type({});
  });
}

}  // namespace Norvik::DotNetFrameWork
