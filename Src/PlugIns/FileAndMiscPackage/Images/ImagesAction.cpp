/*
 * Edits images: each one is decoded, mirrored, flipped, turned, resized and then encoded again
 * under the output name. The base class picks the inputs and outputs from the settings and calls
 * ProcessImage with one pair at a time. The steps share a single TImage and change it in place, so
 * their order shapes the result. A failed encode or write is turned into a failed result with a
 * message, whereas an exception from reading or decoding passes to the caller.
 */
#include "Platform/Files/File.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/ReadBounds.h"
#include "PlugIns/FileAndMiscPackage/Images/Codecs/Codecs.h"
#include "PlugIns/FileAndMiscPackage/Images/ImageFilesAction.h"

namespace Norvik::FilePackage {
namespace {

// The values serve as indexes into the table in Extension, so a new format needs its extension at
// the same position there.
CZ_ENUM(TOutputFormat, ofNoChange, ofGIF, ofJPG, ofBMP, ofPNG, ofPDF, ofTIF);
CZ_ENUM(TImageResize, NoResize, PixelResize, PercentageResize);
CZ_ENUM(TResizeWhen, ResizeAlways, ResizeWhenTooBig, ResizeWhenTooSmall);
// FixedAngle multiplies the value by 90, so Rotate90, Rotate180 and Rotate270 must keep the values
// 1, 2 and 3.
CZ_ENUM(TRotateType, NoRotate, Rotate90, Rotate180, Rotate270, FreeRotate, AutoRotate);

class TCZImagesAction final : public TImageFilesAction {
  CZ_CLASS(TCZImagesAction, TImageFilesAction)
 public:
  // Replaces the base defaults, so that a new action writes to a folder and refuses to overwrite
  // instead of editing its inputs.
  TCZImagesAction() {
    OutputLocation = TOutputLocation::ToNewDir;
    OutputPreserveDirs = FailIfFileExistsInDir = true;
  }

  TOutputFormat OutputFormat{TOutputFormat::ofNoChange};
  TImageResize ResizeImage{TImageResize::NoResize};
  TResizeWhen ResizeWhen{TResizeWhen::ResizeAlways};
  int32_t ResizePixelWidth{640};
  int32_t ResizePixelHeight{480};
  int32_t ResizePercent{100};
  TResampleFilter ResizeAlgorithm{TResampleFilter::rfBilinear};
  bool MaintainAspectRatio{true};
  TRotateType RotateImage{TRotateType::NoRotate};
  int32_t CustomRotate{0};
  bool MirrorImage{false};
  bool FlipImage{false};
  bool DetailedOutput{false};

  String GetFormattedDescription() const override;

 protected:
  bool ProcessImage(const String& input, const Os::TGuardedPath& output) override;
  bool LogsFileSet() const override { return DetailedOutput; }

 private:
  /// Empty for no change.
  StringView Extension() const {
    constexpr std::array<StringView, 7> Extensions{u"", u".gif", u".jpg", u".bmp", u".png", u".pdf", u".tiff"};
    return Extensions.at(static_cast<size_t>(OutputFormat));
  }
  /// Clockwise.
  int FixedAngle() const { return 90 * static_cast<int>(RotateImage); }
  /// Counter-clockwise. A negative setting turns the same way as a positive one.
  int FreeAngle() const { return CustomRotate < 0 ? CustomRotate : 360 - CustomRotate; }
  void Detail(StringView text, TStatusTag tag = Success) {
    if (DetailedOutput) SendMessage(text, tag);
  }
  void Rotate(TImage& image);
  void Resize(TImage& image);
};

void TCZImagesAction::Describe(TClassBuilder<TCZImagesAction>& self) {
  self.StoredAs(u"action.image.edit")
      .Action({.Name = u"Image Manipulation",
               .HelpTopic = 6750,
               .QuickHelp = u"Plugins\\ImageManipulate.html",
               .Keywords = u"JPG JPEG BMP TIF PNG GIF Rotate flip mirror resize"});
  CZ_PROPERTIES(self, OutputFormat, ResizeImage, ResizeWhen, ResizePixelWidth, ResizePixelHeight, ResizePercent,
                ResizeAlgorithm, MaintainAspectRatio, RotateImage, CustomRotate, MirrorImage, FlipImage,
                DetailedOutput);
}

String TCZImagesAction::GetFormattedDescription() const {
  std::vector<String> steps;
  if (MirrorImage) steps.emplace_back(u"mirror");
  if (FlipImage) steps.emplace_back(u"flip");
  if (RotateImage == TRotateType::AutoRotate) {
    steps.emplace_back(u"auto rotate");
  } else if (RotateImage != TRotateType::NoRotate) {
    steps.push_back(Format(u"rotate %d deg", RotateImage == TRotateType::FreeRotate ? FreeAngle() : FixedAngle()));
  }
  if (ResizeImage == TImageResize::PixelResize)
    steps.push_back(Format(u"resize to %dx%d", ResizePixelWidth, ResizePixelHeight));
  if (ResizeImage == TImageResize::PercentageResize) steps.push_back(Format(u"resize to %d%%", ResizePercent));
  // The extension loses its dot here, so PNG output reads " -> png", and an unchanged format adds
  // nothing.
  return Format(u"%s [ %s%s %s%s ]", GetActionName(), Join(steps, u", "), steps.empty() ? u"" : u" :",
                InputImage == TInputImage::SingleImage ? InputFilename : InputFileset,
                Extension().empty() ? String() : u" -> " + Extension().substr(1));
}

void TCZImagesAction::Rotate(TImage& image) {
  if (RotateImage == TRotateType::AutoRotate) {
    // The lookup has no bounds check and relies on an orientation from 0 to 8. Entries 0 and 1
    // both carry jptExifAuto, which stands for a picture that is already upright.
    const TOrientation& orientation = Orientations[ExifOrientation(image.Exif)];
    image.Transform(orientation.Transform);
    // The pixels are upright now, so a tag left at its old value would make viewers turn the
    // picture a second time.
    image.Exif = WithUprightOrientation(image.Exif);
    Detail(u"Autorotate - " + orientation.ImageText);
  } else if (RotateImage != TRotateType::NoRotate) {
    const bool isFree = RotateImage == TRotateType::FreeRotate;
    // The image turns counter-clockwise, hence the minus sign: a fixed 90 is passed as -90. A
    // custom 30 arrives as 330, which is the same turn as 30 clockwise.
    image.Rotate(isFree ? FreeAngle() : -FixedAngle());
    Detail(Format(u"Rotate image %d degrees", isFree ? CustomRotate : FixedAngle()));
  }
}

void TCZImagesAction::Resize(TImage& image) {
  int64_t width = ResizePixelWidth, height = ResizePixelHeight;
  if (ResizeImage == TImageResize::PercentageResize) {
    // The product is formed in 64 bits so that it can't overflow, and the division rounds down:
    // 333 pixels at 50 percent give 166.
    width = int64_t{image.Width} * ResizePercent / 100;
    height = int64_t{image.Height} * ResizePercent / 100;
  } else if (ResizeWhen == TResizeWhen::ResizeWhenTooBig && image.Width <= width && image.Height <= height) {
    // Both sides have to fit for the image to be left alone. With limits of 640x480, a 600x500
    // image is still resized because of its height.
    return SendMessage(u"Image not resized because it's already small enough");
  } else if (ResizeWhen == TResizeWhen::ResizeWhenTooSmall && image.Width >= width && image.Height >= height) {
    return SendMessage(u"Image not resized because it's already big enough");
  }
  if (MaintainAspectRatio) {
    Detail(u"Maintain aspect ratio, new height will be calculated automatically", Information);
    // The configured or scaled height is dropped and derived from the width, rounded to the
    // nearest pixel: 1000x600 at width 640 gives (384000 + 500) / 1000 = 384. The lower bound of 1
    // keeps a very flat image from ending up with no rows, as 2000x1 at width 640 would.
    height = std::max<int64_t>(1, (width * image.Height + image.Width / 2) / image.Width);
  }
  Detail(Format(u"Resize image: New Width: %d, New Height: %d", width, height));
  image.Resample(width, height, ResizeAlgorithm);
}

bool TCZImagesAction::ProcessImage(const String& input, const Os::TGuardedPath& output) {
  SendMessage(u"Processing image: " + input);
  TImage image = DecodeImage(Os::ReadFileBytes(input, Os::ReadBounds::Image));
  if (MirrorImage) {
    image.Transform(TJpegTransform::jptHorizFlip);
    Detail(u"Mirrored image");
  }
  if (FlipImage) {
    image.Transform(TJpegTransform::jptVertFlip);
    Detail(u"Flipped image");
  }
  Rotate(image);
  // Resizing comes after the turn, so the pixel limits apply to the turned picture: 800x600 turned
  // by 90 degrees is measured as 600x800.
  if (ResizeImage != TImageResize::NoResize) Resize(image);

  // With a chosen format, photo.bmp becomes photo.png in the same folder. When editing in place,
  // that is a different file from the input, and nothing here removes the input.
  const Os::TGuardedPath target =
      Extension().empty() ? output : output.Beside(Os::ChangeFileExt(Os::ExtractFileName(output), Extension()));
  // The test needs the final name, after the extension has changed. It covers the new folder only;
  // the other two locations replace an existing file.
  if (OutputLocation == TOutputLocation::ToNewDir && FailIfFileExistsInDir && Os::FileExists(target))
    return Fail(u"File already exists: " + target.Path());
  try {
    // The target's extension selects the encoder, also when the format is unchanged. Encoding
    // finishes before ReplaceFile is entered, so an encoding error leaves an existing target as it
    // was.
    Os::ReplaceFile(target, EncodeImage(image, Os::ExtractFileExt(target)));
  } catch (const Exception& error) {
    return Fail({u"Error saving image file: " + input, error.Message()});
  }
  Detail(u"Saved to " + target.Path());
  return true;
}

}  // namespace

const TClassInfo& ImagesAction() { return TCZImagesAction::Class(); }

}  // namespace Norvik::FilePackage
