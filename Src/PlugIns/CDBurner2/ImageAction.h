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
  self.Property(u"FileListStr", &T::FileListStr).Hidden();
  self.Property(u"VolumeLabel", &T::VolumeLabel).Caption(u"Volume Label").Help(u"Volume label of the disc.");
  self.Property(u"JolietFS", &T::JolietFS)
      .Caption(u"Joliet Filesystem")
      .Help(
          u"Joliet Filesystem enables long file names. Joliet filenames can be up to 64 characters long including "
          u"the extension.  If Joliet is off then ISO9660 filenames and volume label will be used.");
  self.Property(u"UDFFS", &T::UDFFS);
  self.Property(u"FailIfFilesMissing", &T::FailIfFilesMissing)
      .Caption(u"Fail if files missing")
      .Help(u"Fail the action if any files in the file list are missing");
  self.Property(u"ReportFilesAdded", &T::ReportFilesAdded)
      .Caption(u"Report Files Added")
      .Help(u"Reports each file or folder which is added to the image/cd");
  self.Property(u"FailIfBigImage", &T::FailIfBigImage)
      .Caption(u"Fail if Image too Large")
      .Help(u"Fail the build if the image is greater than a certain size.  See Max Image Size");
  self.Property(u"MaxImageSize", &T::MaxImageSize)
      .Caption(u"Max Image Size")
      .Help(u"Specifies the maximum size of the image in MegaBytes (MB)")
      .Forced();
  self.Property(u"UseFileSet", &T::UseFileSet);
  self.Property(u"FileSetName", &T::FileSetName);
  self.Property(u"IncludeHiddenFiles", &T::IncludeHiddenFiles);
  self.Property(u"BootImage", &T::BootImage);
  self.Property(u"PreserveFileDateTime", &T::PreserveFileDateTime);
}

}  // namespace Norvik::CDBurner2
