#include "PlugIns/FileAndMiscPackage/Common/PageParts.h"
#include "PlugIns/FileAndMiscPackage/Files/FileSetCopyMoveAction.h"

namespace Norvik::FilePackage {

void FileSetCopyMoveFrame(TPageBuilder& page) {
  using enum TCopyOverwriteMode;
  page.Name(u"FileSet Copy");
  page.Section(u"FileSet");
  page.FileSet({}, u"FileSetName");
  page.Section(u"Destination directory");
  page.Folder({}, u"DestinationFolder", u"Select Destination Directory");
  page.Section(u"Copy/Move files");
  page.Radios({}, u"Move", {{u"Copy files", false}, {u"Move files", true}});

  const TExistingFiles existing(page);
  TCopyOverwriteMode& mode = page.Subject<TCZFileSetCopyMoveAction>().OverwriteMode;
  page.OnRead += [existing, &mode] {
    (mode == owFail ? existing.Fail : mode == owIgnore ? existing.Skip : existing.Overwrite).SetChecked(true);
    existing.OverwriteReadOnly.SetChecked(mode == owReadOnly);
  };
  page.OnWrite += [existing, &mode] {
    mode = existing.OverwriteReadOnly.IsChecked() ? owReadOnly : owOverwrite;
    if (!existing.Overwrite.IsChecked()) mode = existing.Fail.IsChecked() ? owFail : owIgnore;
  };

  page.Section(u"Options");
  page.Check(u"Refresh file set before starting", u"RefreshBefore");
  page.Check(u"Recreate source hierarchy (relative to FileSet base directory)", u"RecreateHierarchy");
  page.Check(u"Fail if any files not found", u"FailIfFileNotFound");
  page.Check(u"Clear attributes of created files", u"ClearAttributes");
}

}  // namespace Norvik::FilePackage
