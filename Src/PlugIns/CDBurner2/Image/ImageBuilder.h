#pragma once

// Fills a disc image from the files of a file set or from file selections, and checks its size.

#include <atomic>

#include "PlugIns/CDBurner2/Image/ImageTree.h"

namespace Norvik::CDBurner2 {

/// What an action asks of an image. Logs, progress and expansion go through `Action`.
struct TCreateFileSystemParams {
  TCZAction* Action{nullptr};
  /// An image that holds what a disc has already, to which the files are added; a new one when null.
  std::unique_ptr<TImageTree> ImportedImage;
  bool ReportFilesAdded{false};
  String VolumeName;
  /// Paths with `UseFileSet`, else the stored lines of file selections.
  TStringList FileList;
  TFileSystems FileSystems{TFileSystem::Iso9660, TFileSystem::Joliet};
  bool UseFileSet{false};
  /// With a trailing "/": what is left out of the paths of a file set in the image.
  String FileSetBaseDir;
  bool FailIfFilesMissing{true};
  bool IncludeHiddenFiles{true};
  bool FailIfImageTooBig{false};
  int64_t MaxImageSize{640};  // megabytes
  /// Set from another thread to end the work early.
  const std::atomic<bool>* Aborting{nullptr};
  String BootImageFile;
  bool PreserveFileDateTime{false};

  /// The finished image.
  std::unique_ptr<TImageStream> DataStream;
  int BlockSize{0};
  int64_t TotalBlocks{0};

  bool IsAborting() const { return Aborting && *Aborting; }
};

/// True when `DataStream`, `BlockSize` and `TotalBlocks` hold a finished image; false after a failure or an abort,
/// which it logged. A stored selection that does not parse raises.
bool CreateMediaFileSystem(TCreateFileSystemParams& params);

}  // namespace Norvik::CDBurner2
