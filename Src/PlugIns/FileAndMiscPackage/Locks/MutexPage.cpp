/*
 * Lays out the page on which the user chooses between a file lock and a global mutex.
 */
#include "PlugIns/FileAndMiscPackage/Pages.h"

namespace Norvik::FilePackage {

void MutexActionFrame(TPageBuilder& page) {
  page.Name(u"Details");
  // The numbers 0 and 1 are the positions of the values in TCZMutexMode.
  Ui::TCheck& isFile = page.Radio(u"Mode", {u"Lock a file", 0});
  Ui::TGroup& file = page.Group({}, [&] {
    page.File(u"File name:", u"FileName");
    page.Check(u"Create New File", u"CreateNewFile");
    page.Check(u"Delete the file on unlock", u"DeleteOnUnlock");
  });
  Ui::TCheck& isMutex = page.Radio(u"Mode", {u"Acquire a global mutex", 1});
  Ui::TGroup& mutex = page.Group({}, [&] {
    page.Text(u"Mutex name:", u"MutexName");
    page.Check(u"Create new mutex", u"CreateNewMutex");
  });
  // Only the settings of the chosen mode can be edited, as the action ignores the name and options
  // of the other.
  page.EnabledWhen(file, isFile);
  page.EnabledWhen(mutex, isMutex);
}

}  // namespace Norvik::FilePackage
