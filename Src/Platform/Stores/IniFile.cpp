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

namespace {

/// A key's line as the parser reads it on its own.
TIniLine KeyLine(StringView probe) { return ParseIni(probe, THeaderTail::Ignore).at(0).Keys.at(0); }

/// The value that a reader finds in a key's line.
String ValueIn(StringView line) {
  const String probe = u"[]\n" + line;
  return String(*KeyLine(probe).Value);
}

/// A key's line with another value, as writing it over the old one leaves the line.
String WithValue(StringView line, StringView value) {
  const String probe = u"[]\n" + line;
  const StringView old = *KeyLine(probe).Value;
  String changed(line);
  changed.replace(static_cast<size_t>(old.data() - probe.data()) - 3, old.size(), value);
  return changed;
}

}  // namespace

void TIniFile::Refresh() const {
  if (FInGroup || (!FTarget && FBytes)) return;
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
  } catch (const EGuardedPath& error) {
    throw refusal(error.Message());  // which path the guard stopped, and why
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
    FPending = {};
    // One that may be written reads its file again, which others may change once the lock is gone.
    if (FTarget) FBytes.reset();
  });
  std::exception_ptr failure;
  try {
    work();
  } catch (...) {
    failure = std::current_exception();
  }
  Flush();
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

const TIniLine* TIniFile::FindKey(size_t place, StringView key) const {
  const std::vector<TIniLine>& lines = FSections[place].Keys;
  std::optional<TIniNameIndex>& keys = FKeyIndexes[place];
  if (!keys) {
    keys.emplace(TIniNameIndex::TCase::Ignore);
    for (size_t line = 0; line < lines.size(); ++line) {
      if (lines[line].Value) keys->Add(lines[line].Name, line);
    }
  }
  const std::optional<size_t> line = keys->Find(TrimmedView(key));
  return line ? &lines[*line] : nullptr;
}

std::optional<String> TIniFile::FindValue(StringView section, StringView key) const {
  const std::optional<size_t> place = SectionPlace(section);
  if (const TIniLine* line = place ? FindKey(*place, key) : nullptr) {
    const auto changed = FPending.Changed.find(static_cast<size_t>(line->Text.data() - FContent.Text.data()));
    if (changed == FPending.Changed.end()) return String(*line->Value);
    return ValueIn(changed->second.Line);
  }
  const std::optional<size_t> pending = FPending.SectionNames.Find(TrimmedView(section));
  if (!pending) return std::nullopt;
  const TPending::TSection& added = FPending.Sections[*pending];
  const std::optional<size_t> at = added.Keys.Find(TrimmedView(key));
  return at ? std::optional<String>(ValueIn(added.Lines[*at])) : std::nullopt;
}

String TIniFile::ReadString(StringView section, StringView key, StringView fallback) const {
  const std::optional<String> value = FindValue(section, key);
  return String(value ? Unquoted(*value) : fallback);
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
  Flush();
  TStringList names;
  TFirstNames first;
  for (const TIniSection& section : FSections) {
    if (StartsWithText(section.Header.Name, prefix) && first.Take(section.Header.Name)) names.Add(section.Header.Name);
  }
  return names;
}

TStringList TIniFile::ReadSection(StringView section) const {
  Flush();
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
  Flush();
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
      lines[known->second] = WithValue(lines[known->second], value);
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
  const std::optional<size_t> place = SectionPlace(section);
  if (const TIniLine* line = place ? FindKey(*place, key) : nullptr) {
    const auto offset = static_cast<size_t>(line->Text.data() - FContent.Text.data());
    auto& changed = FPending.Changed.try_emplace(offset, line->Text.size(), String(line->Text)).first->second;
    changed.Line = WithValue(changed.Line, value);
    return;
  }
  const auto [known, isNew] = FPending.SectionNames.Add(TrimmedView(section), FPending.Sections.size());
  if (isNew) FPending.Sections.push_back({.Name = String(section), .Place = place});
  TPending::TSection& added = FPending.Sections[known];
  if (const std::optional<size_t> at = added.Keys.Find(TrimmedView(key))) {
    added.Lines[*at] = WithValue(added.Lines[*at], value);
    return;
  }
  added.Keys.Add(TrimmedView(key), added.Lines.size());
  added.Lines.push_back(key + u"=" + value);
}

void TIniFile::Flush() const {
  if (FPending.IsEmpty()) return;
  // The edits that writing each key at once would have made: a changed line in its place, the keys added to a section
  // after its last line, and new sections at the end, in the order that they came.
  struct TEdit {
    size_t Start;
    size_t End;
    String Text;
  };
  const StringView text = FContent.Text;
  const String lineEnd(FirstLineBreak(text));
  std::vector<TEdit> edits;
  for (const auto& [offset, changed] : FPending.Changed)
    edits.push_back({offset, offset + changed.Length, changed.Line});
  String tail;
  for (const TPending::TSection& added : FPending.Sections) {
    if (added.Place) {
      const TIniSection& section = FSections[*added.Place];
      const StringView last = (section.Keys.empty() ? section.Header : section.Keys.back()).Text;
      const auto end = static_cast<size_t>(last.data() + last.size() - text.data());
      TEdit& edit = edits.emplace_back(end, end);
      for (const String& line : added.Lines) edit.Text += lineEnd + line;
      continue;
    }
    tail += u"[" + added.Name + u"]" + lineEnd;
    for (const String& line : added.Lines) tail += line + lineEnd;
  }
  if (!tail.empty()) {
    const bool isClosed = text.empty() || text.ends_with(u'\n') || text.ends_with(u'\r');
    edits.push_back({text.size(), text.size(), (isClosed ? u"" : lineEnd) + tail});
  }
  // A stable sort keeps the new sections after what is added to the last one, which ends where the text does.
  std::ranges::stable_sort(edits, {}, &TEdit::Start);
  String result;
  size_t position = 0;
  for (const TEdit& edit : edits) {
    result.append(text.substr(position, edit.Start - position));
    result += edit.Text;
    position = edit.End;
  }
  result.append(text.substr(position));
  FPending = {};
  FContent.Text = std::move(result);
  Reparse();
}

void TIniFile::EraseSection(StringView section) {
  GroupChanges([&] {
    Flush();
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
    Flush();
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
  Assert(FPending.IsEmpty(), u"An ini file's text was edited while changes were pending");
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
