/*
 * Cleans the names of log archives, and text meant for SQL, by replacing single characters in a
 * copy. In a file name only the base name changes, and the folder is put back in front as it came.
 */
#include "Core/Logging/LogUtils.h"

#include <algorithm>

#include "Platform/Files/Path.h"

namespace Norvik::Core {
namespace {

// With "-" and blank allowed, "My.App v1.czl8" loses its extension and gives "My_App v1"; with
// nothing allowed it gives "My_App_v1".
String Sanitise(StringView fileName, StringView allowedSigns) {
  String base = Os::ChangeFileExt(Os::ExtractFileName(fileName), {});
  std::ranges::replace_if(
      base, [&](char16_t c) { return !IsAsciiLetter(c) && !IsDigit(c) && allowedSigns.find(c) == StringView::npos; },
      u'_');
  return Os::ExtractFilePath(fileName) + base;
}

}  // namespace

String SanitiseText(StringView fileName) { return Sanitise(fileName, u"- "); }
String SanitiseTextOld(StringView fileName) { return Sanitise(fileName, {}); }
String SanitiseLogFileName(StringView fileName) { return SanitiseText(fileName) + Os::ExtractFileExt(fileName); }

String SafeSQLString(StringView text) {
  String result = ReplaceAll(text, LineBreak, u" ");
  std::ranges::replace_if(
      result, [](char16_t c) { return c == u'\'' || c == u'"'; }, u' ');
  return result;
}

bool IsCZLogArchiveDB(StringView fileName) {
  const String extension = Os::ExtractFileExt(fileName);
  return SameText(extension, u".czl8") || SameText(extension, u".czl7");
}

}  // namespace Norvik::Core
