/*
 * Transforms JPEG files on their compressed bytes, without going through a decoded image. The base
 * class supplies input and output, and ProcessImage settles which transform applies, runs it,
 * corrects the EXIF orientation if that was what chose it, and writes the result.
 */
#include "Platform/Files/File.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/ReadBounds.h"
#include "PlugIns/FileAndMiscPackage/Images/Codecs/Codecs.h"
#include "PlugIns/FileAndMiscPackage/Images/ImageFilesAction.h"

namespace Norvik::FilePackage {
namespace {

/// By `TJpegTransform`.
constexpr std::array<StringView, 8> TransformTexts{
    u"Auto EXIF transform: ", u"flip horizontal (mirror)", u"flip vertical", u"transpose", u"transverse transpose",
    u"rotate 90 deg",         u"rotate 180 deg",           u"rotate 270 deg"};

class TCZJPEGLosslessTransformAction final : public TImageFilesAction {
  CZ_CLASS(TCZJPEGLosslessTransformAction, TImageFilesAction)
 public:
  TJpegTransform Transform{TJpegTransform::jptExifAuto};

  String GetFormattedDescription() const override { return GetActionName() + u" [ " + InputFilename + u" ]"; }

 protected:
  bool ProcessImage(const String& input, const Os::TGuardedPath& output) override;
};

void TCZJPEGLosslessTransformAction::Describe(TClassBuilder<TCZJPEGLosslessTransformAction>& self) {
  self.StoredAs(u"action.jpeg.transform")
      .Action({.Name = u"JPEG Lossless Transform",
               .HelpTopic = 6760,
               .QuickHelp = u"Plugins\\JPEGLosslessTransform.html",
               .Keywords = u"JPG Rotate EXIF"});
  CZ_PROPERTY(self, Transform);
}

bool TCZJPEGLosslessTransformAction::ProcessImage(const String& input, const Os::TGuardedPath& output) {
  const bool isInPlace = OutputLocation == TOutputLocation::EditInputImages;
  // Unlike the check in the image manipulation action, this one also covers output to a new
  // filename.
  if (!isInPlace && FailIfFileExistsInDir && Os::FileExists(output)) return Fail(u"Error copying file");

  TBytes jpeg = Os::ReadFileBytes(input, Os::ReadBounds::Image);
  const bool isAutomatic = Transform == TJpegTransform::jptExifAuto;
  const TOrientation& orientation = Orientations[ExifOrientation(FindExif(jpeg))];
  const TJpegTransform transform = isAutomatic ? orientation.Transform : Transform;
  // After the lookup, jptExifAuto means that nothing needs doing, which is the case for
  // orientations 0 and 1.
  const bool changes = transform != TJpegTransform::jptExifAuto;
  if (changes) jpeg = TransformJpeg(jpeg, transform);
  // The EXIF block is looked up again because the transform produced new bytes. The view points
  // into jpeg, so its offset comes from subtracting the two addresses. A transform picked by hand
  // leaves the orientation tag alone.
  if (const TBytesView exif = FindExif(jpeg); changes && isAutomatic && !exif.empty())
    jpeg.replace(exif.data() - jpeg.data(), exif.size(), WithUprightOrientation(exif));
  try {
    // An upright file edited in place isn't rewritten, but with another output it is still copied
    // there unchanged.
    if (changes || !isInPlace) Os::ReplaceFile(output, jpeg);
  } catch (const Os::EOSError& error) {
    return isInPlace ? Fail(error.Message()) : Fail({u"Error copying file", error.Message()});
  }
  // The text follows the setting, not the transform that was looked up, so orientation 6 logs
  // "Auto EXIF transform: " followed by "top right side - rotate 90°".
  SendMessage(Format(u"Processed image: %s, %s%s", input, TransformTexts.at(static_cast<size_t>(Transform)),
                     isAutomatic ? orientation.JpegText : StringView()),
              Success);
  return true;
}

}  // namespace

const TClassInfo& JPEGLosslessTransformAction() { return TCZJPEGLosslessTransformAction::Class(); }

}  // namespace Norvik::FilePackage
