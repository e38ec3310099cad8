/*
 * Works out, for one image or a whole file set, which file to read and where the result goes, and
 * leaves the work on each image to ProcessImage. Execute settles the destination before it touches
 * an image, then calls ProcessFile directly or by way of ProcessFileSet. ProcessFile derives the
 * final path and creates its folder if needed. A result of false at any level ends the action.
 */
#include "PlugIns/FileAndMiscPackage/Images/ImageFilesAction.h"

#include "Core/Actions/Destination.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/Path.h"
#include "PlugIns/FileAndMiscPackage/Common/FileSetHandle.h"
#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"

namespace Norvik::FilePackage {

void TImageFilesAction::Describe(TClassBuilder<TImageFilesAction>& self) {
  CZ_PROPERTIES(self, InputImage, InputFilename, InputFileset, OutputLocation);
  CZ_PROPERTY(self, OutputDir).Writes();
  CZ_PROPERTY(self, OutputFilename).Writes();
  CZ_PROPERTIES(self, OutputPreserveDirs, FailIfFileExistsInDir);
}

bool TImageFilesAction::Execute() {
  using enum TOutputLocation;
  constexpr Os::TGuardedOperation write = Os::TGuardedOperation::Write;
  const bool isInPlace = OutputLocation == EditInputImages;
  // Stays empty when a file set is edited in place; ProcessFileSet then finds a destination for
  // each record.
  std::optional<Os::TGuardedPath> destination;
  if (OutputLocation == ToNewDir) destination = TryExpandDestination(*this, u"Output Directory", OutputDir, write);
  if (OutputLocation == ToNewFilename) {
    destination = TryExpandDestination(*this, u"Output Filename", OutputFilename, write);
  }
  if (!isInPlace && !destination) return false;
  // A file set branches off before InputFilename is expanded, which matters only for a single
  // image.
  if (InputImage == TInputImage::UseFileSet) return ProcessFileSet(destination);
  // An image that is edited in place is written over, so its path is judged as a destination.
  if (isInPlace) destination = TryExpandDestination(*this, u"Input Image", InputFilename, write);
  // In place, the path comes from the destination, so the file that is read is the one that was
  // judged.
  const std::optional<String> input = !isInPlace    ? TryExpandExpression(u"Input Image", InputFilename)
                                      : destination ? std::optional(destination->Path())
                                                    : std::nullopt;
  // With an input there is also a destination: in place the input was taken from it, otherwise its
  // absence has already ended the method.
  return input && ProcessFile(*input, Os::ExtractFilePath(Os::ExpandFileName(*input)), *destination);
}

bool TImageFilesAction::ProcessFileSet(const std::optional<Os::TGuardedPath>& destination) {
  // Each image would overwrite the one before.
  if (OutputLocation == TOutputLocation::ToNewFilename) return Fail(u"Cannot output multiple files to same filename");
  const TFileSetHandle fileSet(*this, InputFileset);
  if (!fileSet) return Fail(Format(u"File set \"%s\" not found.", InputFileset));
  // Images edited in place are written over where the file set found them.
  const std::optional<Os::TGuardedPath> found =
      destination ? std::nullopt
                  : std::optional(fileSet->GuardWholesale(Os::TGuardedOperation::Write, Os::TDepth::Folder));
  // Kept in a variable, because files refers to what it holds throughout the loop.
  const TFileList records = fileSet->GetFileList();
  const std::vector<TFileRec>& files = *records;
  if (LogsFileSet())
    SendMessage(Format(u"Processing FileSet \"%s\".  Total images in FileSet: %d", InputFileset, files.size()));
  for (size_t number = 0; const TFileRec& record : files) {
    const String& file = record.Path();
    // Asked between images, so one that has been started is completed.
    if (IsStopSignalled()) return Fail(u"Stop signalled... aborting");
    ++number;
    // The number is already counted up: the first of 3 images shows 33 percent, the last 100.
    SendProgress(Format(u"Processing image %d of %d : %s", number, files.size(), file),
                 static_cast<int>(number * 100 / files.size()));
    // Either destination or found is set, never both. The first failure ends the loop, and images
    // done before it stay as they are.
    if (!ProcessFile(file, fileSet->GetExpandedBaseDirectory(),
                     destination ? *destination : found->Found(record.Found)))
      return false;
  }
  // An empty file set counts as a failure, though no message is given here.
  return !files.empty();
}

bool TImageFilesAction::ProcessFile(const String& input, StringView baseFolder, const Os::TGuardedPath& destination) {
  if (!Os::FileExists(input)) return Fail(u"File missing: " + input);
  // Otherwise the destination is already the file itself; for ToNewDir it is a folder.
  if (OutputLocation != TOutputLocation::ToNewDir) return ProcessImage(input, destination);

  // Without a path below the base folder, the file name alone is used, so images of the same name
  // from different folders get the same output path.
  const std::optional<String> below = OutputPreserveDirs ? PathBelow(baseFolder, input) : std::nullopt;
  const Os::TGuardedPath output = destination.Below(below.value_or(Os::ExtractFileName(input)));
  // Taken from the output, not the destination, since preserved folders may add levels that do not
  // exist yet.
  const Os::TGuardedPath folder = output.Beside({});
  if (!Os::TryForceDirectories(folder)) return Fail(u"Unable to create output directory: " + folder.Path());
  return ProcessImage(input, output);
}

}  // namespace Norvik::FilePackage
