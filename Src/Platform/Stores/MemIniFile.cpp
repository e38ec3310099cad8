#include <algorithm>

#include "Platform/Files/File.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Stores/IniFile.h"

namespace Norvik::Os {

auto TMemIniFile::Named(StringView name) const {
  return [this, name](const auto& item) { return CaseSensitive ? item.Name == name : SameText(item.Name, name); };
}

TMemIniFile::TMemIniFile(StringView fileName, std::optional<TEncoding> encoding, TNames names)
    : TCustomIniFile(fileName), CaseSensitive(names == TNames::CaseSensitive), FEncoding(encoding) {
  Load();
}

TMemIniFile::TMemIniFile(TStream& stream, std::optional<TEncoding> encoding, TNames names)
    : TCustomIniFile({}), CaseSensitive(names == TNames::CaseSensitive), FStream(&stream), FEncoding(encoding) {
  Load();
}

TMemIniFile::~TMemIniFile() {
  try {
    if (AutoSave && FModified) UpdateFile();
  } catch (const std::exception&) {
    // Whoever must know calls UpdateFile.
  }
}

void TMemIniFile::Load() {
  TBytes bytes;
  if (FStream) {
    FStream->SetPosition(0);
    bytes = FStream->ReadToEnd();
  } else if (FileExists(FFileName)) {
    bytes = ReadFileBytes(FFileName, ReadBounds::IniFile);
  }
  const TDecodedText content = DecodeText(bytes, FEncoding);
  const bool isChosen = FEncoding && *FEncoding != TEncoding::Ansi;
  FFormat = isChosen ? TTextFormat{*FEncoding, TByteOrderMark::Present} : content.Format;
  Parse(content.Text);
  FModified = false;
}

void TMemIniFile::Parse(StringView text) {
  FSections.clear();
  for (const TIniSection& parsed : ParseIni(text, THeaderTail::Refuse)) {
    TSection& section = EnsureSection(parsed.Header.Name);
    for (const TIniLine& key : parsed.Keys)
      section.Keys.push_back({String(key.Name), std::optional<String>(key.Value)});
  }
}

void TMemIniFile::UpdateFile() {
  const TBytes bytes = EncodeText(GetStrings().GetText(), FFormat);
  if (FStream) {
    FStream->SetPosition(0);
    FStream->Write(bytes);
    FStream->SetSize(std::ssize(bytes));
  } else {
    ReplaceFile(FFileName, bytes);
  }
  FModified = false;
}

void TMemIniFile::Rename(StringView fileName, TReload reload) {
  FFileName = fileName;
  if (reload == TReload::Yes) Load();
}

TStringList TMemIniFile::GetStrings() const {
  TStringList lines;
  for (const TSection& section : FSections) {
    lines.Add(u"[" + section.Name + u"]");
    lines.AddStrings(ReadSectionValues(section.Name));
    lines.Add({});
  }
  return lines;
}

void TMemIniFile::SetStrings(const TStringList& lines) {
  Parse(lines.GetText());
  FModified = true;
}

std::span<const TMemIniFile::TKey> TMemIniFile::KeysOf(StringView section) const {
  const auto found = std::ranges::find_if(FSections, Named(section));
  if (found == FSections.end()) return {};
  return found->Keys;
}

TMemIniFile::TSection& TMemIniFile::EnsureSection(StringView name) {
  const auto found = std::ranges::find_if(FSections, Named(name));
  return found != FSections.end() ? *found : FSections.emplace_back(String(name));
}

String TMemIniFile::ReadString(StringView section, StringView key, StringView fallback) const {
  const std::span<const TKey> keys = KeysOf(section);
  const auto found = std::ranges::find_if(keys, Named(key));
  return found != keys.end() && found->Value ? *found->Value : String(fallback);
}

void TMemIniFile::WriteString(StringView section, StringView key, StringView value) {
  RequireWritable(section, key, value, THeaderTail::Refuse);
  std::vector<TKey>& keys = EnsureSection(section).Keys;
  const auto found = std::ranges::find_if(keys, Named(key));
  (found != keys.end() ? *found : keys.emplace_back(String(key))).Value = value;
  FModified = true;
}

TStringList TMemIniFile::ReadSections(StringView prefix) const {
  TStringList names;
  for (const TSection& section : FSections) {
    if (StartsWithText(section.Name, prefix)) names.Add(section.Name);
  }
  return names;
}

TStringList TMemIniFile::ReadSection(StringView section) const {
  TStringList names;
  names.CaseSensitive = CaseSensitive;
  for (const TKey& key : KeysOf(section)) names.Add(key.Name);
  return names;
}

TStringList TMemIniFile::ReadSectionValues(StringView section) const {
  TStringList lines;
  for (const TKey& key : KeysOf(section)) lines.Add(key.Value ? key.Name + u'=' + *key.Value : key.Name);
  return lines;
}

void TMemIniFile::EraseSection(StringView section) { FModified |= std::erase_if(FSections, Named(section)) > 0; }

void TMemIniFile::DeleteKey(StringView section, StringView key) {
  if (SectionExists(section)) FModified |= std::erase_if(EnsureSection(section).Keys, Named(key)) > 0;
}

}  // namespace Norvik::Os
