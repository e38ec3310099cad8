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

/// How many values writing `value` takes, up to one more than the bound; each shared value is counted once, so this
/// takes as long as the nodes take to visit.
size_t ValuesToWrite(const TYAMLValue& value, std::unordered_map<const TYAMLValue*, size_t>& counted) {
  if (const auto known = counted.find(&value); known != counted.end()) return known->second;
  size_t count = 1;
  if (value.IsCollection()) {
    for (const Ref<TYAMLValue>& child : const_cast<TYAMLValue&>(value).AsCollection().Children()) {
      count = std::min(count + ValuesToWrite(*child, counted), MaxJSONValues + 1);
    }
  }
  return counted[&value] = count;
}

}  // namespace

void TJSONWriterImpl::WriteRoot(TYAMLValue& value) {
  std::unordered_map<const TYAMLValue*, size_t> counted;
  if (ValuesToWrite(value, counted) > MaxJSONValues) {
    throw EJSONTooLarge(
        Format(u"The JSON text would hold more than %d values, since some stand in many places", MaxJSONValues));
  }
  WriteValue(value);
}

void TJSONWriterImpl::WriteValue(TYAMLValue& value) {
  if (value.IsCollection()) return WriteCollection(value.AsCollection());
  if (value.IsNull() || (value.IsFloat() && !std::isfinite(value.AsFloat()))) return FSink.Write(u"null");
  if (value.IsBoolean()) return FSink.Write(value.AsBoolean() ? u"true" : u"false");
  if (value.IsNumeric()) return FSink.Write(NumberText(value));
  WriteString(value.AsString());
}

void TJSONWriterImpl::WriteCollection(TYAMLCollection& collection) {
  const bool isObject = collection.IsMapping();
  FSink.Write(isObject ? u"{" : u"[");
  ++FIndentLevel;
  for (int i = 0; i < collection.GetCount(); ++i) {
    if (i > 0) FSink.Write(u",");
    WriteNewlineAndIndent();
    if (isObject) {
      WriteString(collection.AsMapping().GetKey(i));
      FSink.Write(FOptions.PrettyPrint ? u": " : u":");
    }
    WriteValue(*collection.Children()[i]);
  }
  --FIndentLevel;
  if (collection.GetCount() > 0) WriteNewlineAndIndent();
  FSink.Write(isObject ? u"}" : u"]");
}

void TJSONWriterImpl::WriteString(StringView text) { FSink.Write(u"\"" + EscapeStringForJSON(text) + u"\""); }

void TJSONWriterImpl::WriteNewlineAndIndent() {
  if (!FOptions.PrettyPrint) return;
  FSink.WriteLine();
  FSink.Write(String(FIndentLevel * FOptions.GetIndentSize(), u' '));
}

}  // namespace Norvik::Yaml
