#pragma once

#include <optional>

#include "Platform/Files/Path.h"

namespace Norvik::Os {

/// Relative and absolute paths, and the special folders.
struct TPathUtils {
  /// Whether a path begins with a separator or a drive, or holds two backslashes in a row anywhere.
  static bool IsPathRooted(StringView path);
  static bool IsRelativePath(StringView path) { return !IsAbsolutePath(path); }
  /// Follows links.
  static bool DirectoryExists(StringView folder);
  /// "/a/" for "/a/b/". A text without a parent comes back whole.
  static String GetParentDir(StringView folder);
  /// The full path that `fileName` would have if `relativeTo` were the current folder.
  static String ExpandRelativePath(StringView fileName, StringView relativeTo);
  /// `filePath` without `basePath` at its start, which must end where a segment ends; otherwise `filePath`.
  static String ExtractRelativePath(StringView filePath, StringView basePath);
  /// `path` below `basePath`, without "." and "..". One that would leave the base comes back joined but uncompressed.
  static String CompressRelativePath(StringView basePath, StringView path);
  static String CompressRelativePath(StringView path) { return CollapsePath(path); }
  /// There are no short names.
  static String GetShortPath(StringView path) { return String(path); }

  /// The full path of a file in one of `folders`, which ";" or ":" separate. Empty `folders` stands for PATH.
  static std::optional<String> SearchPath(StringView folders, StringView executable);

  // These end without a separator.

  static String GetSysDirectory();
  /// For tests that put a stand-in in the place of a system tool. Empty brings "/usr/bin" back.
  static void SetSysDirectory(StringView folder);
  static String GetWinDirectory() { return u"/usr"; }
  /// TMPDIR as it is now. The folder is made when it is missing.
  static String GetTemporaryPath();
  /// XDG_CONFIG_HOME.
  static String GetUserAppDataFolder();

  // These end with one.

  static String GetMyDocumentsFolder();
  static String GetCommonFilesFolder() { return u"/usr/share/"; }
  static String GetCommonDocumentsFolder() { return u"/usr/share/"; }
  /// The first of XDG_CONFIG_DIRS.
  static String GetCommonAppDataFolder();
  /// The folder of the host program.
  static String GetAppPath();
};

/// The full path of the host program.
String GetExecutableFileName();

}  // namespace Norvik::Os
