/*
 * Defines what can be asked of a plain value, such as the length of a text or the day of a date. A
 * value descriptor picks its member table by its type through InfoOf, and BindMember ties the
 * matching row to the parent value. The functions then compute from that parent whenever the
 * member is asked, so calls can be chained. Members that return a piece or a changed form of the
 * parent's text work on traced text, which keeps the record of where it came from.
 */
#include "Core/Variables/Expressions/ValueDescriptors.h"

#include <algorithm>
#include <cmath>

#include "Platform/Rtl/Convert.h"

namespace Norvik::Core {
namespace {

using enum TMemberKind;
using enum TValueType;
using TValueMember = TMember<IDescriptor>;

/// A text member is computed with its record; its plain value is the text of that.
template <Os::TTracedText (*Traced)(IDescriptor&, TArguments)>
Variant Plain(IDescriptor& parent, TArguments arguments) {
  // TMemberDescriptor prefers the traced function where a row has one, so for those rows this form
  // only fills the Compute column.
  return Traced(parent, arguments).Text();
}

/// A change in place, such as of case, leaves each character where it stood.
template <String (*Change)(StringView)>
Os::TTracedText Changed(IDescriptor& parent, TArguments) {
  const Os::TTracedText text = parent.ToTraced();
  // The old trace fits the new text only while each character keeps its index, as "abc" does when
  // it becomes "ABC". A change that adds or drops characters must not be used here.
  return {Change(text.Text()), text.Trace()};
}

template <Os::TTracedText (Os::TTracedText::*Cut)() const>
Os::TTracedText Trimmed(IDescriptor& parent, TArguments) {
  return (parent.ToTraced().*Cut)();
}

// Counts UTF-16 units, so a character outside the basic plane counts as two.
Variant Length(IDescriptor& text, TArguments) { return static_cast<int64_t>(text.ToString().size()); }

Os::TTracedText SubString(IDescriptor& parent, TArguments arguments) {
  Os::TTracedText text = parent.ToTraced();
  // With fewer than two arguments the whole text comes back.
  if (arguments.size() < 2) return text;
  // Positions count from 1 in the language and from 0 here: SubString(2, 3) of "abcdef" starts at
  // offset 1 and gives "bcd". A start that is below 1 or no number becomes 1, and a length that is
  // negative or no number becomes 0, so neither can wrap around as a size_t.
  const size_t start = std::max(TryStrToInt(arguments[0]).value_or(1), 1) - 1;
  const size_t length = std::max(TryStrToInt(arguments[1]).value_or(0), 0);
  return text.Substring(start, length);
}

Variant ContainsArgument(IDescriptor& text, TArguments arguments) {
  // A missing or empty argument, or more than one, gives False.
  return arguments.size() == 1 && !arguments[0].empty() && Contains(text.ToString(), arguments[0]);
}

Os::TTracedText Dummy(IDescriptor& parent, TArguments arguments) {
  Os::TTracedText text = parent.ToTraced();
  // Appends the argument only to a text that is not empty: "1.2" with "-beta" gives "1.2-beta",
  // while an empty text stays empty.
  return text.empty() || arguments.empty() ? text : text + arguments[0];
}

constexpr TValueMember TextMembers[] = {
    {u"Length", Property, Integer, Length},
    {u"ToUpper", Function, TextResult, Plain<Changed<UpperCase>>, Changed<UpperCase>},
    {u"ToLower", Function, TextResult, Plain<Changed<LowerCase>>, Changed<LowerCase>},
    {u"Trim", Function, TextResult, Plain<Trimmed<&Os::TTracedText::Trimmed>>, Trimmed<&Os::TTracedText::Trimmed>},
    {u"TrimLeft", Function, TextResult, Plain<Trimmed<&Os::TTracedText::TrimmedLeft>>,
     Trimmed<&Os::TTracedText::TrimmedLeft>},
    {u"TrimRight", Function, TextResult, Plain<Trimmed<&Os::TTracedText::TrimmedRight>>,
     Trimmed<&Os::TTracedText::TrimmedRight>},
    {u"SubString", Function, TextResult, Plain<SubString>, SubString},
    {u"Dummy", UnlistedFunction, TextResult, Plain<Dummy>, Dummy},
    {u"Contains", Function, Boolean, ContainsArgument},
};

/// The members of a text that the text a function returns lacks.
constexpr StringView NotOnResults[] = {u"Contains"};

constexpr bool IsOnResults(const TValueMember& row) {
  return std::ranges::find(NotOnResults, row.Name) == std::end(NotOnResults);
}

/// Those of a text, in the same order, but for the ones above; and the length is a float.
constexpr auto TextResultMembers = [] {
  // The size is counted at compile time with the same test that selects the rows, so the copy
  // fills the array exactly.
  std::array<TValueMember, std::ranges::count_if(TextMembers, IsOnResults)> members{};
  std::ranges::copy_if(TextMembers, members.begin(), IsOnResults);
  for (TValueMember& row : members) {
    // As a float, the length of a function's result offers Round, Floor and Ceil; the length of a
    // plain text is an integer and has no members.
    if (row.Name == u"Length") row.Type = Float;
  }
  return members;
}();
// With 9 members and 1 matching name this reads 8 + 1 == 9. A misspelt name would remove no row,
// and 9 + 1 would stop the build.
static_assert(std::size(TextResultMembers) + std::size(NotOnResults) == std::size(TextMembers),
              "Each name in NotOnResults is that of a member of a text");

// Leaves the rounding to the conversion of Variant, whereas Floor and Ceil hand it a number that
// is already whole: -1.5 becomes -2 and -1.
Variant Round(IDescriptor& number, TArguments) { return number.GetValue().AsInt64(); }
Variant Floor(IDescriptor& number, TArguments) { return Variant(std::floor(number.GetValue().AsDouble())).AsInt64(); }
Variant Ceil(IDescriptor& number, TArguments) { return Variant(std::ceil(number.GetValue().AsDouble())).AsInt64(); }

constexpr TValueMember FloatMembers[] = {
    {u"Round", Function, Integer, Round},
    {u"Floor", Function, Integer, Floor},
    {u"Ceil", Function, Integer, Ceil},
};

template <int TDateTimeParts::*Part>
Variant DatePart(IDescriptor& date, TArguments) {
  // Converted to double because the rows declare these parts as Float.
  return static_cast<double>(DecodeDateTime(date.GetValue().AsDateTime()).*Part);
}

template <TDateTime (*Shift)(TDateTime)>
Variant Shifted(IDescriptor& date, TArguments) {
  // ToUTC takes the date as local time and ToLocal takes it as UTC. Nothing here checks which it
  // is, so applying ToUTC twice shifts twice.
  return Shift(date.GetValue().AsDateTime());
}

Variant FormatDate(IDescriptor& date, TArguments arguments) {
  return FormatDateTime(arguments.empty() ? StringView() : arguments[0], date.GetValue().AsDateTime());
}

constexpr TValueMember DateTimeMembers[] = {
    {u"Day", Property, Float, DatePart<&TDateTimeParts::Day>},
    {u"Month", Property, Float, DatePart<&TDateTimeParts::Month>},
    {u"Year", Property, Float, DatePart<&TDateTimeParts::Year>},
    {u"Hour", Property, Float, DatePart<&TDateTimeParts::Hour>},
    {u"Minute", Property, Float, DatePart<&TDateTimeParts::Minute>},
    {u"Second", Property, Float, DatePart<&TDateTimeParts::Second>},
    {u"ToUTC", Property, DateTime, Shifted<LocalToUtc>},
    {u"ToLocal", Property, DateTime, Shifted<UtcToLocal>},
    {u"Format", Function, TextResult, FormatDate},
};

struct TValueTypeInfo {
  StringView Name;
  std::span<const TValueMember> Members;
};

// The spans must point to tables that live as long as the program, since the functions that
// BindMember creates keep a reference to their row. Integers and booleans have no members.
TValueTypeInfo InfoOf(TValueType type) {
  switch (type) {
    case Text: return {u"string", TextMembers};
    case TextResult: return {u"string", TextResultMembers};
    case Float: return {u"float", FloatMembers};
    case Integer: return {u"integer"};
    case Boolean: return {u"boolean"};
    case DateTime: return {u"datetime", DateTimeMembers};
  }
  return {};
}

}  // namespace

StringView TValueDescriptor::GetObjectTypeName() const { return InfoOf(FType).Name; }

std::vector<String> TValueDescriptor::GetMemberNames() const { return MemberNames(InfoOf(FType).Members); }

Ref<IDescriptor> TValueDescriptor::TryGetMember(StringView name) {
  return BindMember(*this, InfoOf(FType).Members, name);
}

Ref<IDescriptor> TextProperty(Os::TTracedText text) {
  // The null compute function is never called, because TMemberDescriptor uses it only when there
  // is no traced one.
  return New<TMemberDescriptor>(Property, Text, nullptr, [text = std::move(text)](TArguments) { return text; });
}

}  // namespace Norvik::Core
