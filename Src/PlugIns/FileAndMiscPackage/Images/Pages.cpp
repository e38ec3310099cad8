/*
 * Builds the settings pages of the two image actions. Controls are tied to action properties by
 * name, and options that share a property name form one choice, so the strings here must match the
 * property and enum names of the actions. Both actions share the source and output parts, which
 * differ only in captions and file filters. Boxes that belong to an option are enabled only while
 * that option is checked.
 */
#include "PlugIns/FileAndMiscPackage/Common/PageParts.h"

namespace Norvik::FilePackage {
namespace {

// The filter applies to the single file box only; a file set brings its own selection of files.
void SourceImages(TPageBuilder& page, StringView filter) {
  page.Section(u"Source image files");
  Ui::TCheck& isSingle = Option(page, u"InputImage", u"SingleImage", u"Single image file");
  page.EnabledWhen(page.File({}, u"InputFilename", {.Filter = filter}), isSingle);
  Ui::TCheck& isFileSet = Option(page, u"InputImage", u"UseFileSet", u"Use FileSet");
  page.EnabledWhen(page.FileSet({}, u"InputFileset"), isFileSet);
}

// The captions are parameters because only the image manipulation action can change the extension
// and has to say so.
void OutputPlace(TPageBuilder& page, StringView inPlaceCaption, StringView fileCaption, StringView filter) {
  page.Section(u"Output");
  Option(page, u"OutputLocation", u"EditInputImages", inPlaceCaption);
  Ui::TCheck& toFolder = Option(page, u"OutputLocation", u"ToNewDir", u"Output to new directory");
  page.EnabledWhen(page.Folder({}, u"OutputDir"), toFolder);
  page.EnabledWhen(page.Check(u"Preserve directory structure", u"OutputPreserveDirs"), toFolder);
  // Enabled for the folder option only, although the lossless transform also honours the setting
  // for a new filename.
  page.EnabledWhen(page.Check(u"Fail if file already exists", u"FailIfFileExistsInDir"), toFolder);
  Ui::TCheck& toFile = Option(page, u"OutputLocation", u"ToNewFilename", fileCaption);
  page.EnabledWhen(page.File({}, u"OutputFilename", {.Filter = filter}), toFile);
}

struct TPreset {
  StringView Use;
  int Width, Height;
};

// The order here is the order of the menu, and each entry fills both size boxes.
constexpr TPreset Presets[] = {{u"Thumbnail", 100, 75},
                               {u"For email or web", 640, 480},
                               {u"For email or web", 800, 600},
                               {u"Wallpaper", 1024, 768},
                               {u"Wallpaper", 1280, 1024},
                               {u"Widescreen Wallpaper", 1280, 800},
                               {u"Widescreen Wallpaper", 1440, 900},
                               {u"Widescreen Wallpaper", 1920, 1200}};

}  // namespace

void ImagesFilesFrame(TPageBuilder& page) {
  page.Name(u"Source Images");
  SourceImages(page,
               u"All Formats|*.gif;*.jpg;*.bmp;*.png|PNG Images (*.png)|*.png|Bitmap Images (*.bmp)|*.bmp|Jpeg Images "
               u"(*.jpg)|*.jpg|GIF Images (*.gif)|*.gif|All Files (*.*)|*.*");
  page.Section(u"General options");
  page.Check(u"Detailed log output", u"DetailedOutput");
}

void ImagesOutputFrame(TPageBuilder& page) {
  page.Name(u"Output");
  OutputPlace(page, u"Edit input files [extension may change if using a different output format]",
              u"Output to new filename (only if single input file selected, extension may be changed automatically if "
              u"using a different output format)",
              u"All Files|*.*");
  // The captions carry no values, so they have to stand in the order of TOutputFormat: the fifth
  // one, PNG, belongs to ofPNG at position 4.
  page.Radios(
      u"Format", u"OutputFormat",
      {u"Same as input image file", u"Graphics Interchange Format (GIF)", u"Jpeg (JPG)", u"Bitmap (BMP)",
       u"Portable Network Graphics (PNG)", u"Portable Document Format (PDF)", u"Tagged Image File Format (TIFF)"});
}

void ImagesRotateFrame(TPageBuilder& page) {
  page.Name(u"Rotate, Flip, Mirror");
  page.Section(u"Rotation");
  Option(page, u"RotateImage", u"NoRotate", u"No rotation");
  // The value name is put together from the angle, so 90 selects Rotate90. Renaming those enum
  // values would break the link without a compile error.
  for (const int angle : {90, 180, 270})
    Option(page, u"RotateImage", Format(u"Rotate%d", angle), Format(u"Rotate %d deg clockwise", angle));
  // The row keeps the angle box next to its option. The box isn't tied to that option, so it can
  // be filled in while another rotation is selected.
  page.Row([&] {
    Option(page, u"RotateImage", u"FreeRotate", u"Custom rotation");
    page.Number({}, u"CustomRotate");
    page.Label(u"deg clockwise");
  });
  Option(page, u"RotateImage", u"AutoRotate", u"Auto rotate JPG based on EXIF orientation");
  // Each caption is paired with its value, since the property is a bool and not an enum.
  page.Radios(u"Mirror image", u"MirrorImage", {{u"No mirror", false}, {u"Mirror image", true}});
  page.Radios(u"Flip image", u"FlipImage", {{u"No flip", false}, {u"Flip image", true}});
}

void ImagesResizeFrame(TPageBuilder& page) {
  page.Name(u"Resize");
  Option(page, u"ResizeImage", u"NoResize", u"No resize");
  Ui::TCheck& byPixels = Option(page, u"ResizeImage", u"PixelResize", u"Pixel size");
  Ui::TNumber &width = page.Number(u"Width", u"ResizePixelWidth", 1),
              &height = page.Number(u"Height", u"ResizePixelHeight", 1);
  // Both size boxes follow one option, so a single update handler sets them together.
  page.OnUpdate([&] { width.Enabled = height.Enabled = byPixels.IsChecked(); });
  // The button does nothing by itself; its work is in the menu items added below.
  Ui::TButton& menu = page.Button(u"Use Preset", [] {});
  for (const TPreset& preset : Presets) {
    // The callback runs after the loop has ended. That works because preset refers to an element
    // of the static table; a copy made per pass would be gone by then.
    menu.AddItem(Format(u"%s (%d x %d)", preset.Use, preset.Width, preset.Height), [&] {
      // The preset also selects the pixel option, as the action ignores the two sizes under the
      // other resize modes.
      byPixels.SetChecked(true);
      width.SetValue(preset.Width);
      height.SetValue(preset.Height);
    });
  }
  Ui::TCheck& byPercent = Option(page, u"ResizeImage", u"PercentageResize", u"Percentage");
  page.EnabledWhen(page.Number({}, u"ResizePercent", 1), byPercent);
  // Applies to both resize modes. When it is set, the action works out the height from the width,
  // and the height box matters only for the too big and too small tests.
  page.Check(u"Maintain aspect ratio", u"MaintainAspectRatio");
  // The captions follow the order of TResizeWhen. The action reads this setting for pixel sizes
  // only; a percentage is applied whatever is chosen here.
  page.Choice(u"Only resize when...", u"ResizeWhen", {u"always", u"image is too big", u"image is too small"});
  page.Choice(u"Resize algorithm", u"ResizeAlgorithm",
              {u"None (fastest - poorest quality)", u"Triangle", u"Hermite", u"Bell", u"BSpline", u"Lanczos3",
               u"Mitchell", u"Nearest", u"Linear", u"FastLinear (very fast)",
               u"Bilinear (recommended - very good quality)", u"Bicubic (recommended - very good quality)",
               u"ProjectBW (for Black on White)", u"ProjectWB (for White on Black)"});
}

void JPEGLosslessTransformFilesFrame(TPageBuilder& page) {
  page.Name(u"Files");
  SourceImages(page, u"Jpeg Images (*.jpg)|*.jpg");
  OutputPlace(page, u"Edit input files", u"Output to new filename (only if single input file selected)",
              u"JPEG Files|*.jpg");
}

void JPEGLosslessTransformFrame(TPageBuilder& page) {
  page.Name(u"Lossless Transform");
  // The captions follow the order of TJpegTransform, with the automatic choice first. The fourth,
  // transpose, is therefore position 3, the same as in the action's table of log texts.
  page.Radios({}, u"Transform",
              {u"Auto rotation based on EXIF information", u"Mirror image", u"Flip image",
               u"Transpose image (across UL-to-LR axis)", u"Transverse transpose (across UR-to-LL axis)",
               u"Rotate 90 deg clockwise", u"Rotate 180 deg clockwise", u"Rotate 270 deg clockwise"});
}

}  // namespace Norvik::FilePackage
