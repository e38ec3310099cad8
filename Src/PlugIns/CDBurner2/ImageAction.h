#pragma once

// What Burn CD/DVD and Create ISO Image share: the files of the image and how the image is built from them.

#include "PlugIns/CDBurner2/BurnerBaseAction.h"
#include "PlugIns/CDBurner2/Image/ImageBuilder.h"

namespace Norvik::CDBurner2 {

class TCZCDImageAction : public TCZCDBurnerBaseAction {
  CZ_CLASS(TCZCDImageAction, TCZCDBurnerBaseAction)
 public:
  TCZCDImageAction();

  String VolumeLabel;
  bool FailIfFilesMissing{true};
  bool ReportFilesAdded{false};
  bool FailIfBigImage{false};
  /// Megabytes. A new action takes the machine's default.
  int64_t MaxImageSize{640};
  bool UseFileSet{false};
  String FileSetName;
  bool IncludeHiddenFiles{true};
  String BootImage;
  bool PreserveFileDateTime{false};

 protected:
  /// The rows that both tables have.
  template <class T>
  static void DescribeImageRows(TClassBuilder<T>& self);
  /// Reports the files that are missing from the table, and answers whether they are there.
  bool ValidateFiles(ICZActionValidationError& error) const;
  void TerminateAction() override;

  /// Fills `FParams` but for the recorder's part, and logs what stops it.
  bool PrepareImage(TFileSystems fileSystems);
  /// Logs "Failed to create ISO." after a failure.
  bool BuildImage();

  TCreateFileSystemParams FParams;

 private:
  bool CollectFiles();
};

template <class T>
void TCZCDImageAction::DescribeImageRows(TClassBuilder<T>& self) {
  CZ_PROPERTY(self, FileListStr).Hidden();
  CZ_PROPERTY(self, VolumeLabel).Caption(u"Volume Label").Help(u"Volume label of the disc.");
  CZ_PROPERTY(self, JolietFS)
      .Caption(u"Joliet Filesystem")
      .Help(
          u"Joliet Filesystem enables long file names. Joliet filenames can be up to 64 characters long including "
          u"the extension.  If Joliet is off then ISO9660 filenames and volume label will be used.");
  CZ_PROPERTY(self, UDFFS);
  CZ_PROPERTY(self, FailIfFilesMissing)
      .Caption(u"Fail if files missing")
      .Help(u"Fail the action if any files in the file list are missing");
  CZ_PROPERTY(self, ReportFilesAdded)
      .Caption(u"Report Files Added")
      .Help(u"Reports each file or folder which is added to the image/cd");
  CZ_PROPERTY(self, FailIfBigImage)
      .Caption(u"Fail if Image too Large")
      .Help(u"Fail the build if the image is greater than a certain size.  See Max Image Size");
  CZ_PROPERTY(self, MaxImageSize)
      .Caption(u"Max Image Size")
      .Help(u"Specifies the maximum size of the image in MegaBytes (MB)")
      .Forced();
  CZ_PROPERTIES(self, UseFileSet, FileSetName, IncludeHiddenFiles, BootImage, PreserveFileDateTime);
}

}  // namespace Norvik::CDBurner2
