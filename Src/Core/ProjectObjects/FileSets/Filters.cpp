/*
 * Decides which entries a file set keeps, judging them by content, path, attributes, date or size.
 * Prepare expands the texts of a filter and stores the result in the filter itself; TestMatch then
 * reads that result and the settings for one entry at a time without changing them. A filter that
 * is tested again without a new Prepare works with the earlier result. The registry creates
 * filters from the names of their kinds.
 */
#include "Core/ProjectObjects/FileSets/Filters.h"

#include <cmath>

#include "Core/Actions/Action.h"
#include "Core/IoC/IoC.h"
#include "Core/ProjectObjects/ObjectService.h"
#include "Core/ScriptObjects/MethodInfo.h"
#include "Platform/Files/FileReader.h"
#include "Platform/Files/ReadBounds.h"

namespace Norvik::Core {
namespace {

struct TAttributeLetters {
  Os::TFileAttribute Attribute;
  char16_t Set;
  char16_t Clear;
};

// The order of the rows is the order of the letters that GetAttribs writes.
constexpr TAttributeLetters AttributeLetters[] = {{Os::TFileAttribute::ReadOnly, u'R', u'r'},
                                                  {Os::TFileAttribute::System, u'S', u's'},
                                                  {Os::TFileAttribute::Hidden, u'H', u'h'},
                                                  {Os::TFileAttribute::Archive, u'A', u'a'}};

// No value means that the expansion failed. Blank text is a valid result, and without an action
// the text is returned unexpanded.
std::optional<String> Expand(ICZAction* action, StringView label, const String& text) {
  return action ? action->TryExpandExpression(label, text, TIfBlank::Allow) : text;
}

/// The value of the variable, when the text is one reference to a variable that holds a date.
std::optional<TDateTime> FindDateVariable(const ICZAction& action, StringView text) {
  // The anchors demand that the reference is the whole text: "%When%" and " $(When) " both give
  // When, but "on %When%" does not match and is later parsed as ordinary text. A name with a dot
  // does not match either.
  const TMatch match = RegEx::Match(Trim(text), uR"(^(?:%|\$\()([^%.!)]+)(?:%|\))$)");
  const Variant value = match.Success ? action.GetVariableValue(match.Group(1)->Value) : Variant();
  return value.Type() == TVarType::Date ? std::optional(value.AsDateTime()) : std::nullopt;
}

// Rounds to the nearest second, so a time that falls just short, such as 9,999 ms, gives 10 and
// not 9.
int64_t ToSeconds(TDateTime time) { return std::llrint(static_cast<double>(DateTimeToMilliSeconds(time)) / 1000); }

Os::TFileTime TimeOf(const Os::TFileStatus& status, TFileDateAttrib which) {
  if (which == TFileDateAttrib::daCreated) return status.Created;
  return which == TFileDateAttrib::daAccessed ? status.Accessed : status.Modified;
}

}  // namespace

// Raises for a class whose Describe attached no kind, so the reference it returns can be used
// unchecked.
const TFileSetFilterKind& TFileSetFilterKind::Of(const TClassInfo& type) {
  const auto* kind = type.Head().Attachments.Find<TFileSetFilterKind>();
  if (!kind) throw EArgumentException(type.ClassName() + u" is no kind of file set filter");
  return *kind;
}

void TCZFileSetFilter::Describe(TClassBuilder<TCZFileSetFilter>& self) {
  self.Property(u"FilterTypeName", &TCZFileSetFilter::GetTypeName);
}

void TCZFileSetTextFilter::Describe(TClassBuilder<TCZFileSetTextFilter>& self) {
  CZ_PROPERTIES(self, CompareText, CaseSensitive);
}

bool TCZFileSetTextFilter::Prepare(ICZAction* action) {
  const std::optional<String> text = Expand(action, u"FilterContains, Search Text", CompareText);
  if (text) FWanted = *text;
  // Success means that the text could be expanded, not that there is any: a blank one passes here
  // and then lets every entry through.
  return text.has_value();
}

bool TCZFileSetTextFilter::OccursIn(StringView text) const {
  return CaseSensitive ? Contains(text, FWanted) : ContainsText(text, FWanted);
}

void TCZFileSetFilterContains::Describe(TClassBuilder<TCZFileSetFilterContains>& self) {
  self.StoredAs(u"fileset.filter.contains");
  self.With(TFileSetFilterKind{u"Contains", u"Select files that contain a particular text string"});
}

bool TCZFileSetFilterContains::TestMatch(const Os::TFolderEntry& entry) const {
  // Comes first so that no file is read when there is nothing to look for. In that case folders
  // pass too.
  if (FWanted.empty()) return true;
  // The kind is tested before the load, so a folder is not opened as a file; once a text is
  // wanted, folders do not match.
  return entry.Status.Kind == Os::TFileKind::File &&
         OccursIn(Os::TFileReader::LoadFromFile(entry.Path, Os::ReadBounds::TextFile));
}

void TCZFileSetFilterPathContains::Describe(TClassBuilder<TCZFileSetFilterPathContains>& self) {
  self.StoredAs(u"fileset.filter.pathcontains");
  self.With(TFileSetFilterKind{u"Path Contains", u"Select files where the path contains a particular text string"});
  CZ_PROPERTY(self, IsRegExp);
}

bool TCZFileSetFilterPathContains::Prepare(ICZAction* action) {
  if (!Inherited::Prepare(action)) return false;
  if (IsRegExp) {
    // Built once per preparation and then reused for each entry. Prepare must run again before a
    // change to CaseSensitive affects it.
    FExpression.emplace(FWanted, CaseSensitive ? RegExOptions() : RegExOptions{RegExOption::IgnoreCase});
  } else {
    // Without the reset, an expression from an earlier preparation would still decide in TestMatch
    // after IsRegExp was turned off.
    FExpression.reset();
    // Listed paths use "/", so src\core has to become src/core to be found. A regular expression
    // is left alone, because there the backslash is an escape.
    std::ranges::replace(FWanted, u'\\', u'/');
  }
  return true;
}

bool TCZFileSetFilterPathContains::TestMatch(const Os::TFolderEntry& entry) const {
  return FWanted.empty() || (FExpression ? FExpression->IsMatch(entry.Path) : OccursIn(entry.Path));
}

void TCZFileSetFilterAttribs::Describe(TClassBuilder<TCZFileSetFilterAttribs>& self) {
  self.StoredAs(u"fileset.filter.attributes");
  self.With(TFileSetFilterKind{u"Attributes", u"Select files that match certain attributes"});
  self.Property(u"Attribs", &TCZFileSetFilterAttribs::GetAttribs, &TCZFileSetFilterAttribs::SetAttribs);
}

// Writes one character for each row of the table: a dot for an attribute that is not tested, else
// its capital if it must be set or its small letter if it must be clear. Read-only required and
// hidden forbidden gives "R.h.".
String TCZFileSetFilterAttribs::GetAttribs() const {
  String letters;
  for (const auto& [attribute, set, clear] : AttributeLetters) {
    letters += !FTested.Contains(attribute) ? u'.' : FRequired.Contains(attribute) ? set : clear;
  }
  return letters;
}

void TCZFileSetFilterAttribs::SetAttribs(StringView letters) {
  for (const auto& [attribute, set, clear] : AttributeLetters) {
    // Position does not matter, and the last letter for an attribute wins: "h..R" reads back as
    // "R.h.", and "Rr" means that read-only must be clear. An attribute without a letter is no
    // longer tested, whatever was set before.
    const size_t last = letters.find_last_of(String{set, clear});
    FTested.Set(attribute, last != StringView::npos);
    FRequired.Set(attribute, last != StringView::npos && letters[last] == set);
  }
}

void TCZFileSetFilterDate::Describe(TClassBuilder<TCZFileSetFilterDate>& self) {
  self.StoredAs(u"fileset.filter.datetime");
  self.With(TFileSetFilterKind{u"Date/Time", u"Select files that match a certain date/time"});
  CZ_PROPERTIES(self, TheDateTime, TheDateTimeAsStr, When, Granularity, FileDateAttrib);
}

bool TCZFileSetFilterDate::Prepare(ICZAction* action) {
  const std::optional<TDateTime> variable = action ? FindDateVariable(*action, TheDateTimeAsStr) : std::nullopt;
  // Also clears the date of the previous preparation. The empty date tells TestMatch to use
  // TheDateTime instead.
  FExpanded = variable.value_or(TDateTime());
  // A variable that holds a date is used as it is, without a detour through text and its date
  // format.
  if (variable) return true;

  const std::optional<String> text = Expand(action, u"Date/Time as string", TheDateTimeAsStr);
  // A failed expansion fails the filter, while blank text succeeds and leaves the empty date in
  // place.
  if (!text || text->empty()) return text.has_value();
  try {
    FExpanded = StrToDateTime(*text);
  } catch (const EConvertError& error) {
    return action && action->Fail(u"Error converting string to date/time: " + error.Message());
  }
  if (action) action->SendMessage(u"Date filter using date: " + DateTimeToStr(FExpanded));
  return true;
}

bool TCZFileSetFilterDate::TestMatch(const Os::TFolderEntry& entry) const {
  const int64_t wanted = ToSeconds(FExpanded == TDateTime() ? TheDateTime : FExpanded);
  // Positive when the file is later than the wanted time. The file time is converted to local time
  // before the comparison, and only its whole seconds are used, so no fraction can round it up.
  const int64_t later = ToSeconds(Os::TFileTime{TimeOf(entry.Status, FileDateAttrib).Seconds}.ToLocal()) - wanted;
  switch (When) {
    // Granularity widens each test by that many seconds. With a granularity of 2, a file 2 seconds
    // late still counts as before, one 3 seconds late does not, and equal accepts 2 seconds either
    // way.
    case TFilterWhen::swBefore: return later <= Granularity;
    case TFilterWhen::swAfter: return -later <= Granularity;
    case TFilterWhen::swEqual: return std::abs(later) <= Granularity;
  }
  return false;
}

void TCZFileSetFilterSize::Describe(TClassBuilder<TCZFileSetFilterSize>& self) {
  self.StoredAs(u"fileset.filter.size");
  self.With(TFileSetFilterKind{u"Size", u"Select files that are of a certain size"});
  CZ_PROPERTIES(self, Size, CompareBy, Units);
}

bool TCZFileSetFilterSize::TestMatch(const Os::TFolderEntry& entry) const {
  // Each step in the enum multiplies by 1024, so its order must stay by growing size: ordinal 2
  // shifts by 20 bits and turns a Size of 3 into 3,145,728 bytes. Values beyond fsuGBs are taken
  // as plain bytes.
  const int shift = Units <= TFileSizeUnits::fsuGBs ? 10 * static_cast<int>(Units) : 0;
  // Widened before the shift, because 4 shifted by 30 bits no longer fits into 32 bits.
  const int64_t bytes = int64_t{Size} << shift;
  switch (CompareBy) {
    case TSizeCompare::scLess: return entry.Status.Size < bytes;
    case TSizeCompare::scMore: return entry.Status.Size > bytes;
    case TSizeCompare::scEqual: return entry.Status.Size == bytes;
  }
  return false;
}

void TCZFileSetFilterList::Describe(TClassBuilder<TCZFileSetFilterList>& self) {
  using T = TCZFileSetFilterList;
  const auto addFilter = [](T& list, StringView typeName) { return ToScriptValue(list.AddFilter(typeName)); };
  self.StoredAs(u"fileset.filters");
  self.Property(u"Count", &T::GetCount);
  self.Row(ScriptMethod(u"AddFilter", addFilter, u"TypeName"));
  self.Row(ScriptMethod(u"Clear", &T::Clear));
  self.Row(ScriptMethod(u"Delete", &T::Delete, u"Index"));
  self.Row(ScriptMethod(u"IndexOf", &T::IndexOf, u"Filter"));
  self.Row(ScriptMethod(u"GetFilter", &T::GetItem, u"Index"));
}

Ref<ICZFileSetFilter> TCZFileSetFilterList::AddFilter(StringView typeName) {
  return Add(TCoreIoC::Resolve<ICZFileSetFilterRegistry>()->CreateFilter(typeName));
}

void TCZFileSetFilterRegistry::RegisterFilterFrame(const TClassInfo& type, const TClassInfo& frame) {
  // Stored under the name of the kind and as a bare pointer, so the frame's class record must
  // outlive the registry.
  FFrames.Add(TFileSetFilterKind::Of(type).TypeName, &frame);
}

// Makes a new filter on each call, and gives null for a name that is not registered.
Ref<ICZFileSetFilter> TCZFileSetFilterRegistry::CreateFilter(StringView typeName) const {
  const TClassInfo* type = FClasses.Find(typeName);
  return type ? type->CreateInstance().As<ICZFileSetFilter>() : nullptr;
}

}  // namespace Norvik::Core
