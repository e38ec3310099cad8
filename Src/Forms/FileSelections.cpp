#include "Forms/FileSelections.h"

#include "Platform/Files/File.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/RegEx/RegEx.h"
#include "Platform/Rtl/Encoding.h"

namespace Norvik::Forms {
namespace {

constexpr int FieldCount = 7;

String EffectivePattern(const TFileSelection& entry) {
  if (!entry.IsFolder) return {};
  return entry.RegExprPattern.empty() ? u"*.*" : entry.RegExprPattern;
}

struct TFileCollector {
  TStringList& Files;
  Os::TFileAttributes Excluded;
  TRecursion Recursion;
  std::function<bool(StringView name)> Matches;

  void Collect(StringView folder) const {
    std::vector<String> folders;
    for (const Os::TFolderEntry& entry : Os::ListFolder(folder)) {
      if (!Os::GetFileAttributes(entry, Excluded).IsEmpty()) continue;
      const bool isFile = !entry.Status.IsFolder() && entry.Status.Kind != Os::TFileKind::Link;
      if (isFile && Matches(entry.Name)) Files.Add(entry.Path);
      if (entry.IsRealFolder() && Recursion == TRecursion::Yes) folders.push_back(entry.Path);
    }
    for (const String& inner : folders) Collect(inner);
  }
};

}  // namespace

String GenerateSelectionString(StringView path, StringView pattern) {
  return pattern.empty() ? String(path) : path + u" <" + pattern + u">";
}

TFileSelection TFileSelection::Parse(StringView line) {
  if (line.empty()) return {};
  TStringList fields;
  fields.SetCommaText(line);
  if (fields.Count() != FieldCount) throw Exception(u"Invalid data, expecting 7 strings: \"" + line + u"\"");
  return {.Path = fields[2],
          .IsFolder = fields[0] == u"FOLDER",
          .Recurse = UpperCase(fields[4]) == u"YES",
          .Size = fields[1],
          .RegExprPattern = fields[3],
          .IsRegExpr = UpperCase(fields[6]) == u"YES",
          .Destination = fields[5]};
}

String TFileSelection::AsString() const {
  std::array<String, FieldCount> fields = {
      IsFolder ? u"FOLDER" : u"FILE", Size, Path, EffectivePattern(*this), Recurse ? u"YES" : u"NO", Destination,
      IsRegExpr ? u"YES" : u"NO"};
  for (String& field : fields) field = QuotedStr(field, u'"');
  return Join(fields, u",");
}

String TFileSelection::GetSelection() const { return GenerateSelectionString(Path, EffectivePattern(*this)); }

const String& TFileSelection::GetRegExprPattern() { return RegExprPattern = EffectivePattern(*this); }

void TFileSelection::ProcessSelection(TStringList& files) const {
  if (IsFolder) {
    ProcessFolder(files, Path, THiddenFiles::Include, IsRegExpr ? TPatternKind::RegularExpression : TPatternKind::Mask,
                  Recurse ? TRecursion::Yes : TRecursion::No, EffectivePattern(*this));
  } else if (Os::FileExists(Path)) {
    files.Add(Path);
  }
}

void TFileSelection::ProcessFolder(TStringList& files, StringView folder, THiddenFiles hidden, TPatternKind kind,
                                   TRecursion recursion, StringView pattern) {
  if (!Os::DirectoryExists(folder)) return;
  TFileCollector collector{files, {}, recursion, [=](StringView name) { return Os::MatchesSearchMask(name, pattern); }};
  if (hidden == THiddenFiles::Skip) collector.Excluded = {Os::TFileAttribute::Hidden, Os::TFileAttribute::System};
  if (kind == TPatternKind::RegularExpression) {
    const TRegularExpression expression(pattern, {RegExOption::IgnoreCase});
    collector.Matches = [expression](StringView name) { return expression.IsMatch(name); };
  }
  collector.Collect(folder);
}

TFileSelectionList::TFileSelectionList(const TStringList& storedLines) {
  for (const String& line : storedLines) AddSelection(line);
}

TFileSelectionList TFileSelectionList::FromFile(StringView fileName) {
  return TFileSelectionList(
      TStringList::FromText(DecodeText(Os::ReadFileBytes(fileName, Os::ReadBounds::TextFile)).Text));
}

TFileSelection& TFileSelectionList::GetSelectionAtIndex(int index) {
  if (index < 0 || index >= GetSelectionCount()) throw EListError(u"Index out of bounds");
  return FEntries[index];
}

std::optional<size_t> TFileSelectionList::IndexOf(StringView displayText, StringView destination) const {
  const auto found = std::ranges::find_if(FEntries, [&](const TFileSelection& entry) {
    return entry.Destination == destination && displayText.starts_with(entry.Path) &&
           entry.GetSelection() == displayText;
  });
  return found == FEntries.end() ? std::nullopt : std::optional<size_t>(found - FEntries.begin());
}

bool TFileSelectionList::DoesSelectionExist(StringView displayText, StringView destination) const {
  return !displayText.empty() && IndexOf(displayText, destination);
}

TFileSelection* TFileSelectionList::FindSelection(StringView displayText, StringView destination) {
  const auto index = IndexOf(displayText, destination);
  return index ? &FEntries[*index] : nullptr;
}

void TFileSelectionList::DeleteSelection(StringView displayText, StringView destination) {
  if (const auto index = IndexOf(displayText, destination)) FEntries.erase(FEntries.begin() + *index);
}

TStringList TFileSelectionList::SaveSelections() const {
  TStringList lines;
  for (const TFileSelection& entry : FEntries) lines.Add(entry.AsString());
  return lines;
}

void TFileSelectionList::SaveSelectionsToFile(const Os::TGuardedPath& fileName) const {
  Os::ReplaceFile(fileName, EncodeText(SaveSelections().GetText(), {TEncoding::Unicode, TByteOrderMark::Present}));
}

}  // namespace Norvik::Forms
