#include "PlugIns/FileAndMiscPackage/Images/ImageFilesAction.h"

#include "Platform/Files/Path.h"
#include "PlugIns/FileAndMiscPackage/Common/FileSetHandle.h"
#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"

namespace Norvik::FilePackage {

void TImageFilesAction::Describe(TClassBuilder<TImageFilesAction>& self) {
  CZ_PROPERTIES(self, InputImage, InputFilename, InputFileset, OutputLocation, OutputDir, OutputFilename,
                OutputPreserveDirs, FailIfFileExistsInDir);
}

bool TImageFilesAction::Execute() {
  std::optional<String> destination = String();
  if (OutputLocation == TOutputLocation::ToNewDir) destination = TryExpandExpression(u"Output Directory", OutputDir);
  if (OutputLocation == TOutputLocation::ToNewFilename)
    destination = TryExpandExpression(u"Output Filename", OutputFilename);
  if (!destination) return false;
  if (InputImage == TInputImage::UseFileSet) return ProcessFileSet(*destination);
  const std::optional<String> input = TryExpandExpression(u"Input Image", InputFilename);
  return input && ProcessFile(*input, Os::ExtractFilePath(Os::ExpandFileName(*input)), *destination);
}

bool TImageFilesAction::ProcessFileSet(StringView destination) {
  if (OutputLocation == TOutputLocation::ToNewFilename) return Fail(u"Cannot output multiple files to same filename");
  const TFileSetHandle fileSet(*this, InputFileset);
  if (!fileSet) return Fail(Format(u"File set \"%s\" not found.", InputFileset));
  const std::vector<String> files = fileSet->GetFileNames();
  if (LogsFileSet())
    SendMessage(Format(u"Processing FileSet \"%s\".  Total images in FileSet: %d", InputFileset, files.size()));
  for (size_t number = 0; const String& file : files) {
    if (IsStopSignalled()) return Fail(u"Stop signalled... aborting");
    ++number;
    SendProgress(Format(u"Processing image %d of %d : %s", number, files.size(), file),
                 static_cast<int>(number * 100 / files.size()));
    if (!ProcessFile(file, fileSet->GetExpandedBaseDirectory(), destination)) return false;
  }
  return !files.empty();
}

bool TImageFilesAction::ProcessFile(const String& input, StringView baseFolder, StringView destination) {
  if (!Os::FileExists(input)) return Fail(u"File missing: " + input);
  if (OutputLocation == TOutputLocation::EditInputImages) return ProcessImage(input, input);
  if (OutputLocation == TOutputLocation::ToNewFilename) return ProcessImage(input, String(destination));

  const std::optional<String> below = OutputPreserveDirs ? PathBelow(baseFolder, input) : std::nullopt;
  const String output = Os::IncludeTrailingPathDelimiter(destination) + below.value_or(Os::ExtractFileName(input));
  const String folder = Os::ExtractFilePath(output);
  if (!Os::TryForceDirectories(folder)) return Fail(u"Unable to create output directory: " + folder);
  return ProcessImage(input, output);
}

}  // namespace Norvik::FilePackage
