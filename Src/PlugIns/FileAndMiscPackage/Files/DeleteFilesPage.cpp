/*
 * Builds the delete action's page; its controls are bound to properties by name, so no read or
 * write handlers are needed.
 */
#include "PlugIns/FileAndMiscPackage/Common/PageParts.h"

namespace Norvik::FilePackage {

void DeleteFilesFrame(TPageBuilder& page) {
  page.Name(u"Details");
  page.Section(u"File spec");
  page.File({}, u"FileSpec", AnyFile).Hint = u"Source Files";
  page.Section(u"Options");
  page.Check(u"Delete read only files", u"DeleteReadOnly");
  page.Check(u"Delete hidden files", u"DeleteHidden");
  page.Check(u"Fail if zero files affected", u"FailIfNoFile");
}

}  // namespace Norvik::FilePackage
