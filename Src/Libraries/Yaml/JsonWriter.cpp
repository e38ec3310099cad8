/*
 * Writes values as JSON text into a sink, after working out how large the text would be.
 * WriteRoots first has Measure add up the sizes that SizeOf finds, and throws if a bound is
 * passed; then WriteValue and WriteCollection walk the same values again and write them. SizeOf
 * therefore mirrors WriteCollection character by character, and a change to the brackets, commas,
 * colons or line breaks of one must be made in the other too.
 */
#include "Libraries/Yaml/JsonWriter.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "Libraries/Yaml/Characters.h"
#include "Libraries/Yaml/Scalars.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Yaml {

String EscapeStringForJSON(StringView text) {
  String escaped;
  escaped.reserve(text.size());
  for (const char16_t c : text) {
    if (c >= u' ' && c != u'"' && c != u'\\' && (c < 0xD800 || c > 0xDFFF)) {
      escaped += c;
    } else if (const TEscape* escape = std::ranges::find(Escapes, c, &TEscape::Character);
               escape != std::end(Escapes) && IsOneOf(escape->Letter, JsonEscapeLetters)) {
      escaped += {u'\\', escape->Letter};
    } else {
      escaped += u"\\u" + IntToHex(c, 4);
    }
  }
  return escaped;
}

namespace {

String Quoted(StringView text) { return u"\"" + EscapeStringForJSON(text) + u"\""; }

/// The text of a value that is not a collection.
String ScalarText(TYAMLValue& value) {
  // JSON has no literal for NaN or the infinities.
  if (value.IsNull() || (value.IsFloat() && !std::isfinite(value.AsFloat()))) return u"null";
  if (value.IsBoolean()) return value.AsBoolean() ? u"true" : u"false";
  if (value.IsNumeric()) return NumberText(value);
  return Quoted(value.AsString());
}

/// Sums that stop one past their bound, so that they cannot overflow.
size_t Capped(uint64_t sum, size_t bound) { return static_cast<size_t>(std::min<uint64_t>(sum, bound + 1)); }

}  // namespace

/// What a value takes to write: its values, and its characters at indentation level L, Fixed + PerLevel * L.
struct TJSONWriterImpl::TSize {
  // Starts at 1 for the value itself; a collection adds those of its children.
  size_t Values{1};
  size_t Fixed{0};
  size_t PerLevel{0};
};

/// Each shared value is measured once, so this takes as long as the nodes take to visit.
TJSONWriterImpl::TSize TJSONWriterImpl::SizeOf(TYAMLValue& value,
                                               std::unordered_map<const TYAMLValue*, TSize>& known) const {
  // A shared value is looked up here but still counted in each place. A scalar under 23 levels of
  // lists, each holding the next one twice, is 24 nodes but 16,777,215 values, which is over the
  // bound.
  if (const auto found = known.find(&value); found != known.end()) return found->second;
  TSize size;
  if (!value.IsCollection()) {
    size.Fixed = ScalarText(value).size();
    return known[&value] = size;
  }
  TYAMLCollection& collection = value.AsCollection();
  const uint64_t count = collection.GetCount();
  const auto characters = [](uint64_t sum) { return Capped(sum, MaxJSONCharacters); };
  // The brackets and the commas; with pretty printing a line break and an indentation before each child and before
  // the closing bracket, one level deeper for the children.
  size.Fixed = characters(2 + (count > 0 ? count - 1 : 0));
  if (FOptions.PrettyPrint && count > 0) {
    const uint64_t indent = FOptions.GetIndentSize();
    // With an indent of 2 and a one-character line break, [1,2] has 3 characters of brackets and
    // comma, 3 breaks and 2 * 2 spaces, so Fixed is 10 before the children and 12 with them.
    // PerLevel is 3 * 2 = 6, as three lines move right with each level.
    size.Fixed = characters(size.Fixed + (count + 1) * FSink.NewLine.size() + count * indent);
    size.PerLevel = characters((count + 1) * indent);
  }
  for (int i = 0; i < collection.GetCount(); ++i) {
    if (collection.IsMapping()) {
      const size_t colon = FOptions.PrettyPrint ? 2 : 1;
      size.Fixed = characters(size.Fixed + Quoted(collection.AsMapping().GetKey(i)).size() + colon);
    }
    const TSize child = SizeOf(*collection.Children()[i], known);
    size.Values = Capped(uint64_t{size.Values} + child.Values, MaxJSONValues);
    // The child stands one level deeper, at Fixed + PerLevel * (L + 1), so one PerLevel of the
    // child goes into the fixed part.
    size.Fixed = characters(uint64_t{size.Fixed} + child.Fixed + child.PerLevel);
    size.PerLevel = characters(uint64_t{size.PerLevel} + child.PerLevel);
  }
  return known[&value] = size;
}

TJSONWriterImpl::TMeasure TJSONWriterImpl::Measure(std::span<TYAMLValue* const> roots, TRoots form) const {
  const bool isArray = form == TRoots::AsArray && !roots.empty();
  std::unordered_map<const TYAMLValue*, TSize> known;
  // For 3 roots these are two brackets and two commas, so 4. An empty list of roots gets no
  // brackets and produces no text.
  TMeasure measure{.Characters = isArray ? roots.size() + 1 : 0};
  for (TYAMLValue* root : roots) {
    const TSize size = SizeOf(*root, known);
    measure.Values = Capped(uint64_t{measure.Values} + size.Values, MaxJSONValues);
    // Roots stand at level 0, where PerLevel adds nothing.
    measure.Characters = Capped(uint64_t{measure.Characters} + size.Fixed, MaxJSONCharacters);
  }
  return measure;
}

void TJSONWriterImpl::WriteRoots(std::span<TYAMLValue* const> roots, TRoots form) {
  const TMeasure measure = Measure(roots, form);
  if (measure.Values > MaxJSONValues) {
    throw EJSONTooLarge(
        Format(u"The JSON text would hold more than %d values, since some stand in many places", MaxJSONValues));
  }
  if (measure.Characters > MaxJSONCharacters)
    throw EJSONTooLarge(Format(u"The JSON text would be longer than %d characters", MaxJSONCharacters));
  // Must be the same test as in Measure, or the brackets would be written without being counted.
  const bool isArray = form == TRoots::AsArray && !roots.empty();
  for (size_t i = 0; i < roots.size(); ++i) {
    if (isArray) FSink.Write(i == 0 ? u"[" : u",");
    WriteValue(*roots[i]);
  }
  if (isArray) FSink.Write(u"]");
}

void TJSONWriterImpl::WriteValue(TYAMLValue& value) {
  if (value.IsCollection()) return WriteCollection(value.AsCollection());
  FSink.Write(ScalarText(value));
}

void TJSONWriterImpl::WriteCollection(TYAMLCollection& collection) {
  const bool isObject = collection.IsMapping();
  FSink.Write(isObject ? u"{" : u"[");
  ++FIndentLevel;
  for (int i = 0; i < collection.GetCount(); ++i) {
    if (i > 0) FSink.Write(u",");
    WriteNewlineAndIndent();
    if (isObject) {
      FSink.Write(Quoted(collection.AsMapping().GetKey(i)));
      FSink.Write(FOptions.PrettyPrint ? u": " : u":");
    }
    WriteValue(*collection.Children()[i]);
  }
  // Lowered before the closing bracket, so that it lines up with the line that opened the
  // collection.
  --FIndentLevel;
  // An empty collection stays on one line as [] or {}, as SizeOf counts it.
  if (collection.GetCount() > 0) WriteNewlineAndIndent();
  FSink.Write(isObject ? u"}" : u"]");
}

void TJSONWriterImpl::WriteNewlineAndIndent() {
  if (!FOptions.PrettyPrint) return;
  FSink.WriteLine();
  FSink.Write(String(FIndentLevel * FOptions.GetIndentSize(), u' '));
}

}  // namespace Norvik::Yaml
