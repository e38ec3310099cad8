#include "PlugIns/Subversion/Common/XPStrUtils.h"

namespace Norvik::SubversionPackage {

String UnixToDOS(StringView text) {
  String result;
  result.reserve(text.size());
  for (size_t index = 0; index < text.size(); ++index) {
    if (text[index] == u'\n' && (index == 0 || text[index - 1] != u'\r')) result += u'\r';
    result += text[index];
  }
  return result;
}

String BufferToStr(const char16_t* buffer, size_t count) { return buffer ? String(buffer, count) : String(); }

std::span<const char16_t> StrToBuffer(const String& text) { return {text.data(), text.size()}; }

void ResyncString(String& text) {
  const size_t end = text.find(u'\0');
  if (end != String::npos) text.resize(end);
}

}  // namespace Norvik::SubversionPackage
