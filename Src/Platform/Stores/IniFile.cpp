#include "Platform/Stores/IniFile.h"

#include <unordered_map>
#include <unordered_set>

#include "Platform/Files/File.h"
#include "Platform/Files/FileMutex.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Rtl/Finally.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Os {

void TIniFile::Refresh() const {
  if (FInGroup) return;
  TBytes bytes = FileExists(FFileName) ? ReadFileBytes(FFileName, ReadBounds::IniFile) : TBytes();
  if (bytes == FBytes) return;
  FContent = DecodeText(bytes);
  Reparse();
  FBytes = std::move(bytes);
}

void TIniFile::Reparse() const {
  FSections = ParseIni(FContent.Text, THeaderTail::Ignore);
  FSectionIndex.reset();
  FKeyIndexes.clear();
}

void TIniFile::Save() {
  const auto refusal = [&](StringView reason) {
    return EIniFileException(Format(u"Unable to write to %s. %s", FFileName, reason));
  };
  try {
    ReplaceFile(Target(), EncodeText(FContent.Text, FContent.Format));
  } catch (const EOSError& error) {
    throw refusal(error.SystemMessage());
  } catch (const EEncodingError& error) {
    throw refusal(error.Message());
  }
}

void TIniFile::GroupChanges(const std::function<void()>& work) {
  if (FInGroup) return work();
  const TFileMutex lock(FFileName);
  Refresh();
  const String before = FContent.Text;
  FInGroup = true;
  const Finally close([&] {
    FInGroup = false;
    FBytes.reset();
  });
  std::exception_ptr failure;
  try {
    work();
  } catch (...) {
    failure = std::current_exception();
  }
  if (FContent.Text != before) Save();
  if (failure) std::rethrow_exception(failure);
}

std::optional<size_t> TIniFile::SectionPlace(StringView name) const {
  Refresh();
  if (!FSectionIndex) {
    FSectionIndex.emplace(TIniNameIndex::TCase::Ignore);
    for (size_t place = 0; place < FSections.size(); ++place) FSectionIndex->Add(FSections[place].Header.Name, place);
    FKeyIndexes.assign(FSections.size(), std::nullopt);
  }
  return FSectionIndex->Find(TrimmedView(name));
}

const TIniSection* TIniFile::FindSection(StringView name) const {
  const std::optional<size_t> place = SectionPlace(name);
  return place ? &FSections[*place] : nullptr;
}

const TIniLine* TIniFile::FindKey(StringView section, StringView key) const {
  const std::optional<size_t> place = SectionPlace(section);
  if (!place) return nullptr;
  const std::vector<TIniLine>& lines = FSections[*place].Keys;
  std::optional<TIniNameIndex>& keys = FKeyIndexes[*place];
  if (!keys) {
    keys.emplace(TIniNameIndex::TCase::Ignore);
    for (size_t line = 0; line < lines.size(); ++line) {
      if (lines[line].Value) keys->Add(lines[line].Name, line);
    }
  }
  const std::optional<size_t> line = keys->Find(TrimmedView(key));
  return line ? &lines[*line] : nullptr;
}

String TIniFile::ReadString(StringView section, StringView key, StringView fallback) const {
  const TIniLine* line = FindKey(section, key);
  return String(line ? Unquoted(*line->Value) : fallback);
}

namespace {

/// Whether a name comes for the first time, ignoring case: a section may hold many thousand keys.
class TFirstNames {
 public:
  bool Take(StringView name) { return FSeen.insert(AnsiUpperCase(name)).second; }

 private:
  std::unordered_set<String> FSeen;
};

}  // namespace

TStringList TIniFile::ReadSections(StringView prefix) const {
  Refresh();
  TStringList names;
  TFirstNames first;
  for (const TIniSection& section : FSections) {
    if (StartsWithText(section.Header.Name, prefix) && first.Take(section.Header.Name)) names.Add(section.Header.Name);
  }
  return names;
}

TStringList TIniFile::ReadSection(StringView section) const {
  TStringList names;
  TFirstNames first;
  if (const TIniSection* found = FindSection(section)) {
    for (const TIniLine& line : found->Keys) {
      if (line.Value && first.Take(line.Name)) names.Add(line.Name);
    }
  }
  return names;
}

TStringList TIniFile::ReadSectionValues(StringView section) const {
  TStringList lines;
  TFirstNames first;
  if (const TIniSection* found = FindSection(section)) {
    for (const TIniLine& line : found->Keys) {
      if (line.Value && first.Take(line.Name)) lines.Add(line.Name + u"=" + Unquoted(*line.Value));
    }
  }
  return lines;
}

void TIniFile::ReplaceSection(StringView section, std::span<const std::pair<String, String>> entries) {
  for (const auto& [key, value] : entries) RequireWritable(section, key, value, THeaderTail::Ignore);
  GroupChanges([&] {
    EraseSection(section);
    if (entries.empty()) return;
    // The section comes last with its keys in order, as writing them one by one would leave it, in one edit: a key
    // whose name came before gives that line its value.
    std::vector<String> lines;
    std::unordered_map<String, size_t> byName;
    for (const auto& [key, value] : entries) {
      const auto [known, isNew] = byName.try_emplace(AnsiUpperCase(TrimmedView(key)), lines.size());
      if (isNew) {
        lines.push_back(key + u"=" + value);
        continue;
      }
      String& line = lines[known->second];
      const String probe = u"[]\n" + line;
      const StringView old = *ParseIni(probe, THeaderTail::Ignore).at(0).Keys.at(0).Value;
      line.replace(static_cast<size_t>(old.data() - probe.data()) - 3, old.size(), value);
    }
    const StringView text = FContent.Text;
    const String lineEnd(FirstLineBreak(text));
    const bool isClosed = text.empty() || text.ends_with(u'\n') || text.ends_with(u'\r');
    String block = (isClosed ? u"" : lineEnd) + u"[" + section + u"]" + lineEnd;
    for (const String& line : lines) block += line + lineEnd;
    Splice(text.substr(text.size()), block);
  });
}

void TIniFile::WriteString(StringView section, StringView key, StringView value) {
  RequireWritable(section, key, value, THeaderTail::Ignore);
  GroupChanges([&] { PutValue(section, key, value); });
}

void TIniFile::PutValue(StringView section, StringView key, StringView value) {
  if (const TIniLine* line = FindKey(section, key)) return Splice(*line->Value, value);

  const StringView text = FContent.Text;
  const StringView lineEnd = FirstLineBreak(text);
  const String entry = key + u"=" + value;
  if (const TIniSection* found = FindSection(section)) {
    const StringView last = (found->Keys.empty() ? found->Header : found->Keys.back()).Text;
    return Splice(last.substr(last.size()), lineEnd + entry);
  }
  const bool isClosed = text.empty() || text.ends_with(u'\n') || text.ends_with(u'\r');
  Splice(text.substr(text.size()), (isClosed ? u"" : lineEnd) + u"[" + section + u"]" + lineEnd + entry + lineEnd);
}

void TIniFile::EraseSection(StringView section) {
  GroupChanges([&] {
    std::vector<TIniLine> lines;
    for (const TIniSection& found : FSections) {
      if (!SameText(found.Header.Name, TrimmedView(section))) continue;
      lines.push_back(found.Header);
      lines.insert(lines.end(), found.Keys.begin(), found.Keys.end());
    }
    if (!lines.empty()) RemoveLines(lines);
  });
}

void TIniFile::DeleteKey(StringView section, StringView key) {
  GroupChanges([&] {
    // Only the first section of a name counts, and it stays the first.
    const TIniSection* found = FindSection(section);
    if (!found) return;
    std::vector<TIniLine> lines;
    for (const TIniLine& line : found->Keys) {
      if (line.Value && SameText(line.Name, TrimmedView(key))) lines.push_back(line);
    }
    if (!lines.empty()) RemoveLines(lines);
  });
}

void TIniFile::Splice(StringView part, StringView replacement) {
  FContent.Text.replace(part.data() - FContent.Text.data(), part.size(), replacement);
  Reparse();
}

void TIniFile::RemoveLines(std::span<const TIniLine> lines) {
  // The text between the lines stays, so lines of several sections go in one edit.
  const char16_t* const start = lines.front().Text.data();
  const char16_t* position = start;
  String kept;
  for (const TIniLine& line : lines) {
    kept.append(position, line.Text.data());
    position = line.Text.data() + line.Text.size() + line.LineEnd.size();
  }
  Splice({start, position}, kept);
}

}  // namespace Norvik::Os
