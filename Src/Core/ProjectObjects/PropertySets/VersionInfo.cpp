/*
 * Fills a build's version information from property sets, and reads the version that an existing
 * file carries. LoadFromPropertySet hands each property as name and text to ApplyProperty, whose
 * tables pick a field of the container or an entry of VersionInfoKeys. The container's getters
 * combine fields and entries later, so the link and auto-update flags take effect on reading, not
 * on loading. In the other direction, GetVersion opens a file's version resource and builds a
 * TVersionRec with numbers from its fixed part and texts from its string table.
 */
#include "Core/ProjectObjects/PropertySets/VersionInfo.h"

#include "Core/Actions/Action.h"
#include "Core/ProjectObjects/PropertySets/VersionSets.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Files/VersionResource.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Format.h"
#include "Platform/Rtl/Version.h"

namespace Norvik::Core {
namespace {

using TInfo = TVersionInfoContainer;
using TFixedInfo = Os::TVersionResource::TFixedInfo;
using enum TVersionFileType;

template <class Target>
using TRow = std::pair<StringView, Target>;

// FileVersion has no row: SetFixedInfo builds it from the numbers, so it stays empty when the
// fixed part can't be read.
constexpr TRow<String TVersionRec::*> RecordTexts[] = {{u"FileDescription", &TVersionRec::FileDescription},
                                                       {u"InternalName", &TVersionRec::InternalName},
                                                       {u"LegalCopyright", &TVersionRec::LegalCopyright},
                                                       {u"LegalTradeMarks", &TVersionRec::LegalTrademarks},
                                                       {u"OriginalFilename", &TVersionRec::OriginalFilename},
                                                       {u"ProductName", &TVersionRec::ProductName},
                                                       {u"ProductVersion", &TVersionRec::ProductVersion},
                                                       {u"Comments", &TVersionRec::Comments},
                                                       {u"CompanyName", &TVersionRec::CompanyName}};

// Where the properties of a set go. One that is in none of these tables is an entry of the string table.

constexpr TRow<int TInfo::*> Numbers[] = {{u"MajorVersion", &TInfo::MajorVersion},
                                          {u"MinorVersion", &TInfo::MinorVersion},
                                          {u"ReleaseVersion", &TInfo::ReleaseVersion},
                                          {u"BuildVersion", &TInfo::BuildVersion}};
constexpr TRow<bool TInfo::*> Flags[] = {{u"FileFlagDebug", &TInfo::IsDebug},
                                         {u"FileFlagSpecial", &TInfo::IsSpecial},
                                         {u"AutoUpdateFileVersionString", &TInfo::AutoUpdateFileVersionString},
                                         {u"AutoUpdateProductVersionString", &TInfo::AutoUpdateProductVersionString},
                                         {u"LinkProductVersion", &TInfo::LinkFileAndProductVersion},
                                         {u"IncludeCompileDate", &TInfo::IncludeCompileDate}};
constexpr TRow<bool TInfo::*> FlagsWithEntry[] = {{u"FileFlagPrivate", &TInfo::IsPrivate},
                                                  {u"FileFlagPreRelease", &TInfo::IsPreRelease}};
constexpr TRow<TVersionFileType> FileTypes[] = {{u"FileTypeDLL", DLL}, {u"FileTypeDRV", Driver}, {u"FileTypeVXD", VXD}};
constexpr TRow<StringView> RenamedEntries[] = {{u"FileVersionString", u"FileVersion"},
                                               {u"ProductVersionString", u"ProductVersion"}};

// Null means no row. In the tables of fields the target is itself a member pointer, so callers
// dereference twice.
template <class Target, size_t Count>
const Target* Find(const TRow<Target> (&rows)[Count], StringView name) {
  const auto row = std::ranges::find(rows, name, &TRow<Target>::first);
  return row == std::end(rows) ? nullptr : &row->second;
}

// The tables are tried in order, and a name that nothing claims becomes an entry of the string
// table. A new property that must stay out of that table has to be handled here.
void ApplyProperty(TInfo& info, StringView name, StringView text) {
  if (const auto* number = Find(Numbers, name)) {
    info.*(*number) = StrToInt(text);
  } else if (const auto* flag = Find(Flags, name)) {
    info.*(*flag) = StrToBool(text);
  } else if (const auto* shownFlag = Find(FlagsWithEntry, name)) {
    info.*(*shownFlag) = StrToBool(text);
    // The entry follows the flag: FileFlagPrivate with True adds FileFlagPrivate=True, and with
    // False removes it.
    StrToBool(text) ? info.SetVersionInfoKey(name, text) : info.RemoveVersionInfoKey(name);
  } else if (const auto* type = Find(FileTypes, name)) {
    info.SetIsFileType(*type, StrToBool(text));
  } else if (name == u"FileSubType") {
    // Goes through 64 bits because the upper half of the uint32_t range, such as 4294967295, does
    // not fit an int.
    info.FileSubType = static_cast<uint32_t>(StrToInt64(text));
  } else if (name == u"ProductVersion") {
    // Sets the field, not the entry. The entry of the same name comes from ProductVersionString
    // through RenamedEntries, so 2.0 there becomes ProductVersion=2.0.
    info.ProductVersion = text;
  } else if (name != u"ObjectID" && name != u"Name") {
    const StringView* renamed = Find(RenamedEntries, name);
    info.SetVersionInfoKey(renamed ? *renamed : name, text);
  }
}

TVersionRec NamedRecord(StringView fileName) {
  return {.FileName = Os::ExtractFileName(fileName), .FullFileName = String(fileName)};
}

void SetFixedInfo(TVersionRec& record, const TFixedInfo& fixed) {
  // tuple_cat turns the FileVersion array into a tuple that the tied fields can be assigned from.
  std::tie(record.MajorVersion, record.MinorVersion, record.ReleaseVersion, record.BuildVersion) =
      std::tuple_cat(fixed.FileVersion);
  record.FileVersion =
      Format(u"%d.%d.%d.%d", record.MajorVersion, record.MinorVersion, record.ReleaseVersion, record.BuildVersion);
  record.Signature = IntToHex(fixed.Signature, 8);
}

TVersionRec OwnVersion() {
  TFixedInfo fixed{.Signature = 0xFEEF04BD};
  const std::vector<String> numbers = SplitAt(ProductVersion(), u'.');
  // ProductVersion() must have a part for each element of FileVersion, as at() throws when one is
  // missing.
  for (size_t i = 0; i < fixed.FileVersion.size(); ++i) fixed.FileVersion[i] = StrToInt(numbers.at(i));

  TVersionRec record = NamedRecord(Os::GetExecutableFileName());
  SetFixedInfo(record, fixed);
  record.ProductVersion = ProductVersion();
  record.Loaded = true;
  return record;
}

}  // namespace

// The type flags of a set arrive one by one. With DLL chosen, clearing Driver leaves DLL, and
// clearing DLL falls back to Application. If two are set, the later one wins.
void TVersionInfoContainer::SetIsFileType(TVersionFileType type, bool isSet) {
  if (isSet || FileType == type) FileType = isSet ? type : Application;
}

// Uses Put and Add because SetValue with an empty value removes the entry, which is what
// RemoveVersionInfoKey relies on.
void TVersionInfoContainer::SetVersionInfoKey(StringView name, StringView value) {
  if (const int index = VersionInfoKeys.IndexOfName(name); index >= 0) {
    VersionInfoKeys.Put(index, name + u"=" + value);
  } else {
    VersionInfoKeys.Add(name + u"=" + value);
  }
}

void TVersionInfoContainer::RemoveVersionInfoKey(StringView name) { VersionInfoKeys.SetValue(name, {}); }

String TVersionInfoContainer::GetFileVersion() const {
  return Format(u"%d.%d.%d.%d", MajorVersion, MinorVersion, ReleaseVersion, BuildVersion);
}

// When linked, the file version wins. Otherwise the entry is only a fallback: with an empty field
// and the entry ProductVersion=2.0 the result is 2.0.
String TVersionInfoContainer::GetProductVersion() const {
  if (LinkFileAndProductVersion) return GetFileVersion();
  return ProductVersion.empty() ? GetVersionInfoKey(u"ProductVersion") : ProductVersion;
}

String TVersionInfoContainer::GetFileVersionString() const {
  return AutoUpdateFileVersionString ? GetFileVersion() : GetVersionInfoKey(u"FileVersion");
}

String TVersionInfoContainer::GetProductVersionString() const {
  return AutoUpdateProductVersionString ? GetProductVersion() : GetVersionInfoKey(u"ProductVersion");
}

String TVersionInfoContainer::GetCompileDate() { return FormatDateTime(u"dddddd t", Now()); }

TVersionRec TVersionInfo::GetVersion(StringView fileName, ICZAction* action, TStatusTag tag) {
  if (fileName.empty()) return OwnVersion();
  const auto tell = [&](StringView text) {
    if (action) action->SendMessage(text, tag);
  };
  const std::optional<Os::TVersionResource> resource = Os::TVersionResource::Find(fileName);
  if (!resource) {
    tell(u"Version Information block not in file");
    return {};
  }

  // From here on the record has the file's names, so an unreadable resource gives names with
  // Loaded false, while a missing one gives an empty record.
  TVersionRec record = NamedRecord(fileName);
  record.Loaded = resource->IsReadable();
  if (!record.Loaded) return record;
  // A failure here does not end the reading: the texts below are still fetched and Loaded stays
  // true, with the numbers left at zero.
  if (const std::optional<TFixedInfo> fixed = resource->GetFixedInfo()) {
    SetFixedInfo(record, *fixed);
  } else {
    tell(resource->HasFixedInfo() ? u"Can't read fixed file information"
                                  : u"Can't read fixed file information (VerQueryValue returned false)");
  }
  for (const auto& [name, text] : RecordTexts) record.*text = resource->GetString(name);
  return record;
}

String TVersionInfo::GetCustomValue(StringView fileName, StringView name) {
  const std::optional<Os::TVersionResource> resource = Os::TVersionResource::Find(fileName);
  return resource ? resource->GetString(name) : String();
}

// Load a numbers set before an info set: the first clears all entries, the second changes them one
// by one. A set of another kind is rejected before info is touched.
void TVersionInfo::LoadFromPropertySet(IPropertySet& set, IWritableVersionInformation& info) {
  if (set.TypeName() == Win32VersionNumbersKind) {
    info.VersionInfoKeys.Clear();
  } else if (set.TypeName() != Win32VersionInfoKind) {
    throw EArgumentException(u"Invalid property set passed to TVersionInfo.LoadFromPropertySet!");
  }
  for (const String& name : set.GetMemberNames()) ApplyProperty(info, name, set.GetPropertyAsString(name));
}

}  // namespace Norvik::Core
