#include "PlugIns/DelphiPackage/Pages/Pages.h"

namespace Norvik::DelphiPackage {

void BPGFileIteratorFrame(TPageBuilder& page) {
  page.Name(u"Details");
  page.File(u"BPG file :", u"BPGFile", {.Title = u"Select File", .Filter = u"BPG Files(*.bpg)|*.bpg"});
  // A variable that the project does not define, or no longer, stays the loop's.
  page.Variable(u"Variable :", u"Variable");
}

}  // namespace Norvik::DelphiPackage
