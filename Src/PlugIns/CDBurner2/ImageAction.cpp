/*
 * Gathers what an image is built from into FParams and runs the build. PrepareImage expands the
 * texts, collects the files and copies the settings; BuildImage then passes the same FParams on,
 * so it relies on a PrepareImage that succeeded. Problems with the files or the build end as a
 * logged message and a false result.
 */
#include "PlugIns/CDBurner2/ImageAction.h"

#include "Core/ProjectObjects/FileSets/FileSet.h"
#include "Core/ProjectObjects/ObjectService.h"
#include "Core/Utils/Require.h"
#include "Platform/Files/Path.h"
#include "PlugIns/CDBurner2/Options.h"

namespace Norvik::CDBurner2 {

// No rows here: DescribeImageRows adds them to the builder it is given.
void TCZCDImageAction::Describe(TClassBuilder<TCZCDImageAction>&) {}

TCZCDImageAction::TCZCDImageAction() {
  // Without the options, the default from the class declaration stays.
  if (const Ref<ICZCDOptions> options = CDOptions()) MaxImageSize = options->DefaultMaxImageSize;
}

bool TCZCDImageAction::ValidateFiles(ICZActionValidationError& error) const {
  // Only the name is checked here; whether such a file set exists shows when CollectFiles looks it
  // up.
  if (UseFileSet) return Require(error, FileSetName, u"FileSet", u"No FileSet has been specified");
  if (FileListStr.Count() > 0) return true;
  error.AddError(u"Files list", u"No files have been specified");
  return false;
}

void TCZCDImageAction::TerminateAction() { TerminateAndAbort(); }

bool TCZCDImageAction::CollectFiles() {
  // Cleared first, since an earlier run may have set it and neither a plain file list nor a set
  // without a base directory does so again.
  FParams.FileSetBaseDir.clear();
  if (!UseFileSet) {
    FParams.FileList = FileListStr;
  } else {
    if (FileSetName.empty()) return Fail(u"FileSet name not set");
    try {
      const TAcquired<ICZFileSet> set(GetProjectObjectService(), FileSetName, FileSetCategory);
      if (!set) return Fail(u"File set object not found: " + FileSetName);
      // The inner handler tells a failure to read the set's files from a failure to get the set at
      // all.
      try {
        FParams.FileList.Clear();
        for (const String& file : set->GetFileNames()) FParams.FileList.Add(Os::ExpandFileName(file));
        const String base = set->GetExpandedBaseDirectory();
        if (!base.empty()) FParams.FileSetBaseDir = Os::IncludeTrailingPathDelimiter(Os::ExpandFileName(base));
      } catch (const std::exception& error) {
        return Fail(u"Error adding files from FileSet : " + ExceptionMessage(error));
      }
    } catch (const std::exception& error) {
      return Fail(u"Error getting FileSet : " + ExceptionMessage(error));
    }
  }
  // Holds for both sources: a file set that exists but yields no files fails here.
  if (FParams.FileList.Count() == 0) return Fail(u"No files found.");
  return true;
}

bool TCZCDImageAction::PrepareImage(TFileSystems fileSystems) {
  // FParams gets a pointer to this flag below, so an abort during the build is seen there. It must
  // be lowered again before each run.
  FAborting = false;
  const std::optional<String> volume = TryExpandExpression(u"VolumeLabel", VolumeLabel, TIfBlank::Allow);
  if (!volume) return false;
  const std::optional<String> boot = TryExpandExpression(u"BootImage", BootImage, TIfBlank::Allow);
  if (!boot) return false;
  if (!CollectFiles()) return false;
  FParams.Action = this;
  FParams.VolumeName = *volume;
  FParams.BootImageFile = *boot;
  FParams.ReportFilesAdded = ReportFilesAdded;
  FParams.FailIfFilesMissing = FailIfFilesMissing;
  FParams.IncludeHiddenFiles = IncludeHiddenFiles;
  FParams.PreserveFileDateTime = PreserveFileDateTime;
  FParams.UseFileSet = UseFileSet;
  FParams.FailIfImageTooBig = FailIfBigImage;
  FParams.MaxImageSize = MaxImageSize;
  FParams.FileSystems = fileSystems;
  FParams.Aborting = &FAborting;
  // Lets go of the stream that an earlier run left.
  FParams.DataStream.reset();
  return true;
}

bool TCZCDImageAction::BuildImage() {
  try {
    // A false result and an exception are logged with different texts, but both answer false.
    if (CreateMediaFileSystem(FParams)) return true;
    return Fail(u"Failed to create ISO.");
  } catch (const std::exception& error) {
    return Fail(u"Exception while creating ISO file system : " + ExceptionMessage(error));
  }
}

}  // namespace Norvik::CDBurner2
