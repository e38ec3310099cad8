#pragma once

// Times, checksums and temporary files. Times are local.

#include <optional>

#include "Platform/Files/File.h"
#include "Platform/Rtl/DateTime.h"

namespace Norvik::Os {

struct TFileInfo {
  TDateTime Created;
  int64_t Size{0};
  TDateTime Modified;

  /// The times are cut to even seconds. Nothing for a folder or a missing file.
  static std::optional<TFileInfo> GetFileInfo(StringView fileName);
  /// The modification time, or 0 when it cannot be read.
  static TDateTime GetFileDateTime(StringView fileName);
  /// Whether only the extensions differ.
  static bool IsFileSameExceptExt(StringView first, StringView second);
  /// "$" and eight hexadecimal digits.
  static String GetFileCRC(StringView fileName);

  /// Makes an empty, private file with a name of its own in the temporary folder. `Os::TemporaryName` (OwnPath.h) gives
  /// the name as the program's own, which `TGuardedPath::Own` takes.
  static String GetTemporaryFileName(StringView prefix);
  /// Makes an empty, private file in the temporary folder; a number follows `prefix` when the name is taken. Empty when
  /// that fails.
  static String GetUniqueTempFile(StringView prefix, StringView extension);
};

/// As `GetTemporaryFileName`, but the file stays open.
TFile CreateTemporaryFile(StringView prefix);
/// Makes a new folder that only its owner may enter, with a name of its own, in the temporary folder unless another
/// is given. It is never one that existed before, nor a link. Answers its full path.
String CreateTemporaryFolder(StringView prefix, StringView folder = {});

enum class TFileTimes { ftCreated, ftModified, ftAccessed };

struct TFileDates {
  TDateTime Created, Modified, Accessed;
};

std::optional<TFileDates> GetFileTimes(StringView fileName);
std::optional<TDateTime> GetFileTimes(StringView fileName, TFileTimes which);
/// The creation time cannot be set: the first form leaves it, and the second gives false for it. Both give false for a
/// read-only file.
bool SetFileTimes(const TGuardedPath& fileName, const TFileDates& dates);
bool SetFileTimes(const TGuardedPath& fileName, TFileTimes which, TDateTime time);

}  // namespace Norvik::Os
