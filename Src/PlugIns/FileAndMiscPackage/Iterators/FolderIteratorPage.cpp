/*
 * Fills the property page of the folder iterator, binding each control to a property of the action
 * by its name.
 */
#include "PlugIns/FileAndMiscPackage/Common/PageParts.h"

namespace Norvik::FilePackage {

void FolderIteratorFrame(TPageBuilder& page) {
  page.Name(u"Details");
  page.Section(u"Iterator variable");
  page.Variable({}, u"VariableName");
  page.Section(u"Starting folder");
  page.Folder({}, u"StartingFolder");
  page.Section(u"Options");
  Ui::TCheck& recurse = page.Check(u"Recurse", u"Recurse");
  Ui::TCheck& path = page.Check(u"Include path", u"IncludeFolderPath");
  page.Check(u"Iterate hidden and system directories", u"IncludeHiddenSystem");

  // The second rule is the first one reversed, so the page cannot keep recursion on without the
  // path: ticking "Recurse" ticks "Include path", and clearing "Include path" clears "Recurse".
  Implies(recurse, true, path, true);
  Implies(path, false, recurse, false);
}

}  // namespace Norvik::FilePackage
