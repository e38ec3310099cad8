#include "Libraries/Http/MediaTypes.h"

#include "Platform/Files/File.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Rtl/TextMap.h"
#include "Platform/Stores/Registry.h"

namespace Norvik::Http {
namespace {

using TMediaTypes = TTextMap<String>;

constexpr StringView SystemTable = u"/etc/mime.types";

/// Servers have come to expect these, odd as some are, so they go before the system's table.
constexpr std::pair<StringView, StringView> BuiltInTypes[] = {
    {u".a", u"audio/x-au"},
    {u".avi", u"video/x-msvideo"},
    {u".bin", u"application/x-macbinary"},
    {u".bmp", u"image/x-windows-bmp"},
    {u".c", u"text/x-c"},
    {u".class", u"application/x-java-class"},
    {u".css", u"text/css"},
    {u".doc", u"application/msword"},
    {u".exe", u"application/octet-stream"},
    {u".gif", u"image/gif"},
    {u".htm", u"text/html"},
    {u".ico", u"image/x-icon"},
    {u".jpg", u"image/pjpeg"},
    {u".mov", u"video/quicktime"},
    {u".mp3", u"video/x-mpeg"},
    {u".mpg", u"audio/mpeg"},
    {u".pdf", u"application/pdf"},
    {u".png", u"image/png"},
    {u".ppt", u"application/x-mspowerpoint"},
    {u".rtf", u"text/richtext"},
    {u".swf", u"application/x-shockwave-flash"},
    {u".tar", u"application/x-tar"},
    {u".tgz", u"application/x-compressed"},
    {u".tif", u"image/x-tiff"},
    {u".txt", u"text/plain"},
    {u".wav", u"audio/x-wav"},
    {u".xls", u"application/x-msexcel"},
    {u".xml", u"text/xml"},
    {u".zip", u"multipart/x-zip"},
};

void LoadSystemTypes(TMediaTypes& types) {
  if (!Os::FileExists(SystemTable)) return;
  for (const String& line : SplitLines(FromUtf8(Os::ReadFileBytes(SystemTable, Os::ReadBounds::SystemFile)))) {
    std::vector<String> words = SplitAt(ReplaceAll(line.substr(0, line.find(u'#')), u"\t", u" "), u' ');
    std::erase(words, u"");
    for (size_t i = 1; i < words.size(); ++i) types.try_emplace(u"." + words[i], words[0]);
  }
}

void LoadRegistryTypes(TMediaTypes& types) {
  const Os::TRegistry classes(Os::TRootKey::ClassesRoot);
  const auto subKeys = [&](StringView key) { return classes.GetKeyNames(key).value_or(std::vector<String>()); };
  const auto text = [&](StringView key, StringView name) {
    const std::optional<Os::TRegistryValue> value = classes.Find(key, name);
    return value ? value->Text : String();
  };

  for (const String& key : subKeys({})) {
    const String type = key.starts_with(u'.') ? text(key, u"Content Type") : String();
    if (!type.empty()) types[key] = type;
  }
  constexpr StringView database = u"MIME\\Database\\Content Type";
  for (const String& type : subKeys(database)) {
    const String extension = text(database + u"\\" + type, u"Extension");
    if (!extension.empty()) types[extension] = type;
  }
}

TMediaTypes LoadTypes() {
  TMediaTypes types;
  for (const auto& [extension, type] : BuiltInTypes) types.emplace(extension, type);
  LoadSystemTypes(types);
  LoadRegistryTypes(types);
  return types;
}

}  // namespace

String GetMimeType(StringView fileName) {
  static const TMediaTypes types = LoadTypes();
  const String* type = FindValue(types, Os::ExtractFileExt(fileName));
  return type ? *type : u"application/octet-stream";
}

}  // namespace Norvik::Http
