#include "Platform/Rtl/BinaryText.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Format.h"
#include "Platform/Stores/IniFile.h"

namespace Norvik::Os {

const TGuardedPath& TCustomIniFile::Target() const {
  if (!FTarget) throw EIniFileException(Format(u"Unable to write to %s. It was opened to be read.", FFileName));
  return *FTarget;
}

void TCustomIniFile::RequireWritable(StringView section, StringView key, StringView value, THeaderTail tail) const {
  if (IsWritableIniEntry(section, key, value, tail)) return;
  throw EIniFileException(Format(
      u"Unable to write to %s. The entry \"%s\" of section \"%s\" has a line break, or a name that is not allowed",
      FFileName, key, section));
}

TStringList TCustomIniFile::ReadSubSections(StringView section, TDepth depth) const {
  TStringList names;
  for (const String& name : ReadSections(section)) {
    if (name.size() == section.size()) continue;
    const String rest = name.substr(section.empty() ? 0 : section.size() + 1);
    if (depth == TDepth::Recurse || !Contains(rest, u"\\")) names.Add(rest);
  }
  return names;
}

int32_t TCustomIniFile::ReadInteger(StringView section, StringView key, int32_t fallback) const {
  return TryStrToInt(ReadString(section, key)).value_or(fallback);
}

void TCustomIniFile::WriteInteger(StringView section, StringView key, int32_t value) {
  WriteString(section, key, IntToStr(value));
}

double TCustomIniFile::ReadFloat(StringView section, StringView key, double fallback) const {
  return TryStrToFloat(ReadString(section, key)).value_or(fallback);
}

void TCustomIniFile::WriteFloat(StringView section, StringView key, double value) {
  WriteString(section, key, FloatToStr(value));
}

TDateTime TCustomIniFile::ReadDate(StringView section, StringView key, TDateTime fallback) const {
  const std::optional<TDateTime> value = TryStrToDateTime(ReadString(section, key));
  return value ? DateOf(*value) : fallback;
}

TDateTime TCustomIniFile::ReadTime(StringView section, StringView key, TDateTime fallback) const {
  const std::optional<TDateTime> value = TryStrToDateTime(ReadString(section, key));
  return value ? TimeOf(*value) : fallback;
}

TDateTime TCustomIniFile::ReadDateTime(StringView section, StringView key, TDateTime fallback) const {
  return TryStrToDateTime(ReadString(section, key)).value_or(fallback);
}

void TCustomIniFile::WriteDateTime(StringView section, StringView key, TDateTime value) {
  WriteString(section, key, DateTimeToStr(value));
}

size_t TCustomIniFile::ReadBinaryStream(StringView section, StringView key, TStream& target) const {
  const TBytes bytes = TryHexToBytes(ReadString(section, key)).value_or(TBytes());
  target.Write(bytes);
  return bytes.size();
}

void TCustomIniFile::WriteBinaryStream(StringView section, StringView key, TStream& source) {
  WriteString(section, key, BytesToHex(source.ReadToEnd()));
}

}  // namespace Norvik::Os
