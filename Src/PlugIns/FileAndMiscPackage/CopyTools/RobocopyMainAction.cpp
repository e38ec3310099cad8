/*
 * Turns the file-selection settings of a robocopy action into command-line arguments.
 * GetCommandLine lets the base class write its part, then appends depth, attribute, filter, age
 * and list arguments, and last the switches of the final table. Tables pair a switch with the
 * condition that adds it and, where needed, the text of its value. Expanding a list entry can
 * fail, and that failure travels back as false, so a caller must drop the half-built line.
 */
#include "PlugIns/FileAndMiscPackage/CopyTools/RobocopyMainAction.h"

#include "Core/Process/SwitchTable.h"
#include "Platform/Files/Path.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Text/StringUtils.h"

namespace Norvik::FilePackage {
namespace {

using T = TCZRobocopyMainAction;

// /E needs both flags: with both set the line gets /S and /E, while IncludeEmptyDirs alone adds
// nothing.
const TSwitch<T> DepthSwitches[] = {
    {u"/S", &T::IncludeSubDirs},
    {u"/E", [](const T& self) { return self.IncludeSubDirs && self.IncludeEmptyDirs; }},
};

// A size limit needs its flag and a size other than zero, because /MAX:0 would shut out every file
// that has content. With the flag set and 4096 stored, the switch is /MAX:4096.
const TSwitch<T> FilterSwitches[] = {
    {u"/M", &T::OnlyArchiveFilesAndClearArchiveBit},
    {u"/XJ", &T::ExcludeJunctionPoints},
    {u"/XC", &T::ExcludeTaggedChanged},
    {u"/XN", &T::ExcludeTaggedNewer},
    {u"/XO", &T::ExcludeTaggedOlder},
    {u"/XX", &T::ExcludeTaggedExtra},
    {u"/XL", &T::ExcludeTaggedLonely},
    {u"/MAX:", [](const T& self) { return self.ExcludeLargeFiles && self.MaxFileSizeBytes != 0; },
     [](const T& self) { return IntToStr(self.MaxFileSizeBytes); }},
    {u"/MIN:", [](const T& self) { return self.ExcludeSmallFiles && self.MinFileSizeBytes != 0; },
     [](const T& self) { return IntToStr(self.MinFileSizeBytes); }},
};

const TSwitch<T> FinalSwitches[] = {
    {u"/IS", &T::IncludeTaggedSame},
    {u"/IT", &T::IncludeTaggedTweaked},
    {u"/L", &T::OnlyListFiles},
    {u"/TBD", &T::WaitForSharesToBeDefined},
    {u"/IPG:", [](const T& self) { return self.DelayToFreeUpBandwidth != 0; },
     [](const T& self) { return IntToStr(self.DelayToFreeUpBandwidth); }},
};

// A limit of 7 days gives "7"; a date gives eight digits with the year first, the form robocopy
// reads as a date.
String AgeText(const TAgeLimit& limit) {
  return limit.UseDays ? IntToStr(limit.Days) : FormatDateTime(u"YYYYMMDD", limit.Date);
}

}  // namespace

void TCZRobocopyMainAction::Describe(TClassBuilder<TCZRobocopyMainAction>& self) {
  CZ_PROPERTY(self, DoIncludeUsingAttrib);
  CZ_PROPERTY(self, IncludeFilesAttrib).TypeName(u"TRobocopyAttribFullSet");
  CZ_PROPERTIES(self, OnlyArchiveFilesAndClearArchiveBit, IncludeTaggedSame, IncludeTaggedTweaked, IncludeFiles);
  CZ_PROPERTY(self, ExcludeFilesAttrib).TypeName(u"TRobocopyAttribFullSet");
  CZ_PROPERTIES(self, ExcludeJunctionPoints, ExcludeFiles, ExcludeDirs, ExcludeTaggedChanged, ExcludeTaggedNewer,
                ExcludeTaggedOlder, ExcludeTaggedExtra, ExcludeTaggedLonely, ExcludeLargeFiles, MaxFileSizeBytes,
                ExcludeSmallFiles, MinFileSizeBytes);
  // Registers four properties for each row of AgeLimitRows, so a new row is enough to store
  // another limit. The lambdas copy the member pointer and return a reference, which lets one
  // accessor serve reading and writing.
  for (const TAgeLimitRow& row : AgeLimitRows) {
    const auto limit = row.Limit;
    self.Property(
        row.Enabled, [limit](T & action) -> auto& { return (action.*limit).Enabled; });
    self.Property(
        row.Days, [limit](T & action) -> auto& { return (action.*limit).Days; });
    self.Property(
        row.Date, [limit](T & action) -> auto& { return (action.*limit).Date; });
    self.Property(
        row.UseDays, [limit](T & action) -> auto& { return (action.*limit).UseDays; });
  }
  CZ_PROPERTIES(self, OnlyListFiles, WaitForSharesToBeDefined, DelayToFreeUpBandwidth, IncludeSubDirs,
                IncludeEmptyDirs);
}

// The empty switch name makes these plain arguments. An empty list adds nothing and still
// succeeds, and robocopy then takes *.* as its file filter.
bool TCZRobocopyMainAction::AddFilesParameter(ICommandLineBuilder& commandLine) {
  return AddList(commandLine, {}, IncludeFiles, TEntries::Files, u"Include file: ");
}

bool TCZRobocopyMainAction::GetCommandLine(ICommandLineBuilder& commandLine) {
  if (!Inherited::GetCommandLine(commandLine)) return false;
  AddSwitches(commandLine, *this, DepthSwitches);
  // The include set counts only while its flag is on, so a stored set can stay behind unused. The
  // exclude set has no flag, as an empty set adds no switch.
  if (DoIncludeUsingAttrib) AddAttributes(commandLine, u"/IA:", IncludeFilesAttrib);
  AddAttributes(commandLine, u"/XA:", ExcludeFilesAttrib);
  AddSwitches(commandLine, *this, FilterSwitches);
  for (const TAgeLimitRow& row : AgeLimitRows) {
    const TAgeLimit& limit = this->*row.Limit;
    if (limit.Enabled) commandLine.AddArgument(row.Switch, AgeText(limit), TQuoted::qtNone);
  }
  if (!AddList(commandLine, u"/XF ", ExcludeFiles, TEntries::Files, u"Exclude file: ") ||
      !AddList(commandLine, u"/XD ", ExcludeDirs, TEntries::Folders, u"Exclude dir: "))
    return false;
  AddSwitches(commandLine, *this, FinalSwitches);
  return true;
}

// A set of aReadOnly and aHidden with the name /XA: gives /XA:R and /XA:H as separate arguments.
void TCZRobocopyMainAction::AddAttributes(ICommandLineBuilder& commandLine, StringView name,
                                          TRobocopyAttribSet attributes) {
  // Letters stand in the order of TRobocopyAttribs, since the index is cast straight to the enum:
  // 0 is aReadOnly and R, 8 is aEncrypted and E. A change to either order must be made in both.
  constexpr StringView Letters = u"RSNAHTCOE";
  for (size_t index = 0; index < Letters.size(); ++index) {
    if (attributes.Contains(static_cast<TRobocopyAttribs>(index)))
      commandLine.AddArgument(name, Letters.substr(index, 1), TQuoted::qtNone);
  }
}

// Collects the entries first and touches the command line only at the end, so a failed expansion
// leaves no partial list behind.
bool TCZRobocopyMainAction::AddList(ICommandLineBuilder& commandLine, StringView name, const TStringList& lines,
                                    TEntries entries, StringView label) {
  std::vector<String> arguments;
  for (const String& line : lines) {
    const std::optional<String> expanded = TryExpandExpression(label + line, line, TIfBlank::Allow);
    if (!expanded) return false;
    // An entry that expands to nothing is skipped, which differs from one that fails to expand.
    if (expanded->empty()) continue;
    const String entry = StripQuotes(*expanded);
    // Quotes typed by the user were stripped so that they are not doubled here. A folder also
    // loses its trailing separator, because a backslash just before a closing quote can be read as
    // escaping that quote.
    arguments.push_back(QuoteArgument(entries == TEntries::Folders ? Os::ExcludeTrailingPathDelimiter(entry) : entry));
  }
  // The entries are already quoted one by one; quoting the joined text again would make a single
  // name of them.
  if (!arguments.empty()) commandLine.AddArgument(name, Join(arguments, u" "), TQuoted::qtNone);
  return true;
}

}  // namespace Norvik::FilePackage
