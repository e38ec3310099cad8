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

TMemIniFile::TMemIniFile(const TGuardedPath& fileName, std::optional<TEncoding> encoding, TNames names)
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
  FSectionIndex.reset();
  for (const TIniSection& parsed : ParseIni(text, THeaderTail::Refuse)) {
    TSection& section = EnsureSection(parsed.Header.Name);
    for (const TIniLine& key : parsed.Keys) AddKey(section, {String(key.Name), std::optional<String>(key.Value)});
  }
}

void TMemIniFile::UpdateFile() {
  const TBytes bytes = EncodeText(GetStrings().GetText(), FFormat);
  if (FStream) {
    FStream->SetPosition(0);
    FStream->Write(bytes);
    FStream->SetSize(std::ssize(bytes));
  } else {
    ReplaceFile(Target(), bytes);
  }
  FModified = false;
}

void TMemIniFile::Rename(const TGuardedPath& fileName, TReload reload) {
  FFileName = fileName.Path();
  FTarget = fileName;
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

const TIniNameIndex& TMemIniFile::SectionIndex() const {
  if (!FSectionIndex || FSectionIndex->Case() != NameCase()) {
    FSectionIndex.emplace(NameCase());
    for (size_t place = 0; place < FSections.size(); ++place) FSectionIndex->Add(FSections[place].Name, place);
  }
  return *FSectionIndex;
}

const TIniNameIndex& TMemIniFile::KeyIndex(const TSection& section) const {
  if (!section.KeyIndex || section.KeyIndex->Case() != NameCase()) {
    section.KeyIndex.emplace(NameCase());
    for (size_t place = 0; place < section.Keys.size(); ++place) section.KeyIndex->Add(section.Keys[place].Name, place);
  }
  return *section.KeyIndex;
}

const TMemIniFile::TSection* TMemIniFile::FindSection(StringView name) const {
  const std::optional<size_t> place = SectionIndex().Find(name);
  return place ? &FSections[*place] : nullptr;
}

std::span<const TMemIniFile::TKey> TMemIniFile::KeysOf(StringView section) const {
  const TSection* found = FindSection(section);
  return found ? std::span<const TKey>(found->Keys) : std::span<const TKey>();
}

const TMemIniFile::TKey* TMemIniFile::FindKey(StringView section, StringView key) const {
  const TSection* found = FindSection(section);
  const std::optional<size_t> place = found ? KeyIndex(*found).Find(key) : std::nullopt;
  return place ? &found->Keys[*place] : nullptr;
}

TMemIniFile::TSection& TMemIniFile::EnsureSection(StringView name) {
  if (const std::optional<size_t> place = SectionIndex().Find(name)) return FSections[*place];
  FSectionIndex->Add(name, FSections.size());
  return FSections.emplace_back(String(name));
}

void TMemIniFile::AddKey(TSection& section, TKey key) {
  if (section.KeyIndex) section.KeyIndex->Add(key.Name, section.Keys.size());
  section.Keys.push_back(std::move(key));
}

String TMemIniFile::ReadString(StringView section, StringView key, StringView fallback) const {
  const TKey* found = FindKey(section, key);
  return found && found->Value ? *found->Value : String(fallback);
}

bool TMemIniFile::ValueExists(StringView section, StringView key) const { return FindKey(section, key) != nullptr; }

void TMemIniFile::WriteString(StringView section, StringView key, StringView value) {
  RequireWritable(section, key, value, THeaderTail::Refuse);
  TSection& target = EnsureSection(section);
  if (const std::optional<size_t> place = KeyIndex(target).Find(key)) {
    target.Keys[*place].Value = value;
  } else {
    AddKey(target, {String(key), String(value)});
  }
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

void TMemIniFile::EraseSection(StringView section) {
  if (std::erase_if(FSections, Named(section)) == 0) return;
  FSectionIndex.reset();
  FModified = true;
}

void TMemIniFile::DeleteKey(StringView section, StringView key) {
  if (!SectionExists(section)) return;
  TSection& target = EnsureSection(section);
  if (std::erase_if(target.Keys, Named(key)) == 0) return;
  target.KeyIndex.reset();
  FModified = true;
}

}  // namespace Norvik::Os
