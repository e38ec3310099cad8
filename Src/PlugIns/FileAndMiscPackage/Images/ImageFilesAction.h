#pragma once

#include "Platform/Files/DeletionGuard.h"
#include "PlugIns/FileAndMiscPackage/Images/Image.h"
#include "PlugIns/FileAndMiscPackage/Package.h"

namespace Norvik::FilePackage {

CZ_ENUM(TInputImage, SingleImage, UseFileSet);
CZ_ENUM(TOutputLocation, EditInputImages, ToNewDir, ToNewFilename);

/// What straightens a picture with an EXIF orientation, and how the two actions log it.
struct TOrientation {
  TJpegTransform Transform;
  StringView ImageText;
  StringView JpegText;
};

inline constexpr std::array<TOrientation, 9> Orientations{{
    {TJpegTransform::jptExifAuto, u"No rotation necessary", u"unknown (no orientation informaion in jpg file)"},
    {TJpegTransform::jptExifAuto, u"No rotation necessary", u"top left side - no rotation necessary"},
    {TJpegTransform::jptHorizFlip, u"Top right side - flip horizontal", u"top right side - flip horizontal"},
    {TJpegTransform::jptRotate180, u"Bottom right side - rotate 180", u"bottom right side - rotate 180°"},
    {TJpegTransform::jptVertFlip, u"Bottom left side - flip vertical", u"bottom left side - flip vertical"},
    {TJpegTransform::jptTranspose, u"Top left side - transpose", u"top left side - transpose"},
    {TJpegTransform::jptRotate90, u"Top right side - rotate 90", u"top right side - rotate 90°"},
    {TJpegTransform::jptTransverse, u"Bottom right side - transverse", u"bottom right side - transverse"},
    {TJpegTransform::jptRotate270, u"Bottom left side - rotate 270", u"bottom left side - rotate 270°"},
}};

/// An action that makes an output file of one image, or of each image of a file set.
class TImageFilesAction : public TCZAction {
  CZ_CLASS(TImageFilesAction, TCZAction)
 public:
  TInputImage InputImage{TInputImage::SingleImage};
  String InputFilename;
  String InputFileset;
  TOutputLocation OutputLocation{TOutputLocation::EditInputImages};
  String OutputDir;
  String OutputFilename;
  bool OutputPreserveDirs{false};
  bool FailIfFileExistsInDir{false};

 protected:
  bool Execute() final;
  /// `output` is judged by the guard; it is `input` when the image is edited in place.
  virtual bool ProcessImage(const String& /*input*/, const Os::TGuardedPath& /*output*/) { return false; }
  virtual bool LogsFileSet() const { return true; }

 private:
  /// `destination` is the output folder or file, or nothing when the images are edited in place.
  bool ProcessFileSet(const std::optional<Os::TGuardedPath>& destination);
  /// `destination` is the output folder or file, or the input itself when it is edited in place.
  bool ProcessFile(const String& input, StringView baseFolder, const Os::TGuardedPath& destination);
};

}  // namespace Norvik::FilePackage
