/*
 * Builds the program's own paths and throws where a text could lead out of the place it is meant
 * for. The checks work on the text alone and never ask the disk. Each maker checks its input
 * before it wraps the path, so a `TOwnPath` is not checked again when it is read.
 */
#include "Platform/Files/OwnPath.h"

#include "Platform/Files/FileInfo.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Files/ProductFiles.h"
#include "Platform/Rtl/Exception.h"
#include "Platform/Text/StringUtils.h"

namespace Norvik::Os {
namespace {

/// Whether `path` is `folder`, which ends with a separator, or lies below it.
bool IsWithin(StringView path, StringView folder) {
  // Every path starts with an empty text, so an unknown folder must match nothing.
  if (folder.empty()) return false;
  // The final separator keeps "/tmp/xy" out of "/tmp/x/", while "/tmp/x" itself is let in.
  return path.starts_with(folder) || path == folder.substr(0, folder.size() - 1);
}

}  // namespace

TOwnPath TOwnPath::Plus(StringView suffix) const {
  String path = FPath + suffix;
  // The joined name is tested, since "." after "/a/." makes ".." although neither is one alone.
  if (std::ranges::any_of(suffix, IsPathDelimiter) || ExtractFileName(path) == u"..") {
    throw Exception(u"A name that the program makes for its own file cannot lead elsewhere: " + path);
  }
  return TOwnPath(std::move(path));
}

TOwnPath TOwnPath::WithExtension(StringView extension) const {
  if (!extension.starts_with(u'.') || std::ranges::any_of(extension, IsPathDelimiter)) {
    throw Exception(u"Not an extension: " + extension);
  }
  return TOwnPath(ChangeFileExt(FPath, extension));
}

TOwnPath TemporaryName(StringView prefix) { return TOwnPath(TFileInfo::GetTemporaryFileName(prefix)); }

TOwnPath NewTemporaryFolder(StringView prefix) { return TOwnPath(CreateTemporaryFolder(prefix)); }

TOwnPath ProductFile(StringView path) {
  const String folders[] = {GetProductUserFolder(), GetProductMachineFolder(), GetProductSessionFolder(),
                            IncludeTrailingPathDelimiter(TPathUtils::GetAppPath()),
                            IncludeTrailingPathDelimiter(TPathUtils::GetTemporaryPath())};
  // `IsWithin` compares text, so "/tmp/../etc" would pass as below "/tmp/" without the test for
  // "..".
  if (HasParentPart(path) ||
      std::ranges::none_of(folders, [&](const String& folder) { return IsWithin(path, folder); })) {
    throw Exception(u"Not a file of the product's own folders: " + path);
  }
  return TOwnPath(String(path));
}

TOwnPath ProjectOwnFile(StringView projectFile, StringView extension) {
  if (projectFile.empty() || IsPathDelimiter(projectFile.back())) throw Exception(u"No project file: " + projectFile);
  TOwnPath file{String(projectFile)};
  return extension.empty() ? file : file.WithExtension(extension);
}

}  // namespace Norvik::Os
