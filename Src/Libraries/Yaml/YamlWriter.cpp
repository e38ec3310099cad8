#include "Libraries/Yaml/YamlWriter.h"

#include <algorithm>

#include "Libraries/Yaml/Characters.h"
#include "Libraries/Yaml/Scalars.h"
#include "Platform/Rtl/Convert.h"

namespace Norvik::Yaml {
namespace {

constexpr int MaxFlowItems = 5;
constexpr int MaxFlowEntries = 3;
constexpr size_t DefaultTagDirectives = 2;

bool NeedsDoubleQuotes(char16_t c) { return c < u' ' || IsOneOf(c, u"\\\x7F\u0085\u00A0\u2028\u2029"); }

bool NeedsQuoting(StringView text) {
  if (YAMLScalarType(text) != TYAMLValueType::vtString || TryStrToInt(text) || TryStrToFloat(text)) return true;
  if (std::ranges::any_of(text, [](char16_t c) { return NeedsDoubleQuotes(c) || IsOneOf(c, u"!\"#%&'*,:>@[]`{|}"); })) {
    return true;
  }
  const StringView firstWord = text.substr(0, text.find(u' '));
  const bool startsWithIndicator = firstWord == u"-" || firstWord == u"?" || firstWord == u"---" || firstWord == u"...";
  return startsWithIndicator || firstWord.empty() || text.ends_with(u' ') || text == u"<<" ||
         text.starts_with(u'\uFEFF') || HasInvalidCharacters(text) || WithoutDigitSeparators(String(text)) != text;
}

String DoubleQuoted(StringView text) {
  String quoted = u"\"";
  for (const char16_t c : text) {
    const TEscape* escape = std::ranges::find(Escapes, c, &TEscape::Character);
    quoted += escape != std::end(Escapes) ? String{u'\\', escape->Letter} : String{c};
  }
  return quoted += u'"';
}

bool IsSimpleScalar(const Ref<TYAMLValue>& value) { return value->IsScalar() && !value->IsTimeStamp(); }

String BlockScalarHeader(const TYAMLEmitOptions& options) {
  using enum TYAMLBlockChompingIndicator;
  const StringView style = options.BlockScalarStyle == TYAMLBlockScalarStyle::bssLiteral ? u"|" : u">";
  return style + (options.BlockChompingIndicator == bciStrip  ? u"-"
                  : options.BlockChompingIndicator == bciKeep ? u"+"
                                                              : u"");
}

}  // namespace

void TYAMLWriterImpl::WriteDocument(const TYAMLDocument& document) {
  if (FOptions.EmitYAMLDirective) FSink.WriteLine(u"%YAML " + document.Version.ToString());
  for (size_t i = DefaultTagDirectives; FOptions.EmitTagDirectives && i < document.TagDirectives.size(); ++i) {
    FSink.WriteLine(u"%TAG " + document.TagDirectives[i].ToString());
  }
  if (FOptions.EmitDocumentMarkers || FOptions.EmitTagDirectives || FOptions.EmitYAMLDirective) FSink.WriteLine(u"---");
  WriteValue(*document.Root);
  if (FOptions.EmitDocumentMarkers) FSink.WriteLine(u"...");
}

void TYAMLWriterImpl::WriteValue(TYAMLValue& value, size_t indent) {
  if (!value.IsCollection()) return WriteLine(indent, FormatScalar(value), value.Comment);

  for (const String& comment : value.AsCollection().Comments) {
    WriteLine(indent, u"# " + AdjustLineBreaks(comment, u" "));
  }
  if (value.GetCount() == 0) return WriteLine(indent, FlowText(value));
  if (ShouldUseFlowStyle(value)) return WriteLine(indent, FlowText(value), value.Comment);
  if (value.IsMapping()) return WriteMapping(value.AsMapping(), indent);
  WriteItems(value.AsCollection(), indent);
}

void TYAMLWriterImpl::WriteMapping(TYAMLMapping& mapping, size_t indent) {
  const size_t inner = indent + FOptions.GetIndentSize();
  for (int i = 0; i < mapping.GetCount(); ++i) {
    TYAMLValue& value = *mapping.Children()[i];
    const String key = FormatString(mapping.GetKey(i));
    if (!value.IsCollection()) {
      WriteScalar(indent, key + u":" + FormatTag(value) + u" ", value, inner);
    } else if (ShouldUseFlowStyle(value)) {
      WriteLine(indent, key + u": " + FlowText(value), value.Comment);
    } else {
      WriteLine(indent, key + u":" + FormatTag(value));
      WriteValue(value, inner);
    }
  }
}

void TYAMLWriterImpl::WriteItems(TYAMLCollection& items, size_t indent) {
  const size_t inner = indent + FOptions.GetIndentSize();
  for (const Ref<TYAMLValue>& item : items.Children()) {
    if (item->IsMapping()) {
      WriteSequenceMapping(item->AsMapping(), indent);
    } else if (item->IsCollection()) {
      WriteLine(indent, items.IsSet() ? u"?" : u"-");
      WriteValue(*item, inner);
    } else if (items.IsSet()) {
      WriteLine(indent, u"? " + FormatScalar(*item), item->Comment);
    } else {
      WriteScalar(indent, u"- ", *item, inner);
    }
  }
}

void TYAMLWriterImpl::WriteSequenceMapping(TYAMLMapping& mapping, size_t indent) {
  if (mapping.GetCount() == 0) return WriteLine(indent, u"- {}");
  // The keys stand two blanks in, and what is nested must lie beyond them.
  const size_t inner = indent + std::max<size_t>(size_t{2} * FOptions.GetIndentSize(), 3);
  for (int i = 0; i < mapping.GetCount(); ++i) {
    TYAMLValue& value = *mapping.Children()[i];
    const String lead = (i == 0 ? u"- " : u"  ") + FormatString(mapping.GetKey(i)) + u":";
    if (!value.IsCollection()) {
      WriteScalar(indent, lead + u" ", value, inner);
    } else if (!value.IsMapping() && ShouldUseFlowStyle(value)) {
      WriteLine(indent, lead + u" " + FlowText(value), value.Comment);
    } else {
      WriteLine(indent, lead);
      WriteValue(value, inner);
    }
  }
}

void TYAMLWriterImpl::WriteScalar(size_t indent, StringView lead, TYAMLValue& value, size_t innerIndent) {
  if (!ShouldUseBlockScalar(value)) return WriteLine(indent, lead + FormatScalar(value), value.Comment);
  WriteLine(indent, lead + BlockScalarHeader(FOptions));
  for (const String& line : SplitLines(value.AsString())) WriteLine(innerIndent, line);
}

void TYAMLWriterImpl::WriteLine(size_t indent, StringView text, StringView comment) {
  String line = String(indent, u' ') + text;
  if (!comment.empty()) line += u" # " + AdjustLineBreaks(comment, u" ");
  FSink.WriteLine(line);
}

bool TYAMLWriterImpl::ShouldUseFlowStyle(TYAMLValue& value) const {
  if (FOptions.Format != TYAMLOutputFormat::yofMixed) return FOptions.Format == TYAMLOutputFormat::yofFlow;
  return value.GetCount() <= (value.IsMapping() ? MaxFlowEntries : MaxFlowItems) &&
         std::ranges::all_of(value.AsCollection().Children(), IsSimpleScalar);
}

bool TYAMLWriterImpl::ShouldUseBlockScalar(const TYAMLValue& value) const {
  const String& text = value.AsString();
  if (FOptions.BlockScalarStyle == TYAMLBlockScalarStyle::bssNone || !value.IsString()) return false;
  // A reader would take the leading blanks of the first line for indentation.
  const size_t first = text.find_first_not_of(u"\r\n");
  return first != String::npos && !IsWhitespace(text[first]) && std::ranges::any_of(text, IsLineBreak);
}

void TYAMLWriterImpl::AppendFlow(String& text, TYAMLValue& value) const {
  if (!value.IsCollection()) {
    text += value.IsNull() ? u"null" : FormatScalar(value);
    return;
  }
  text += value.IsMapping() ? u'{' : u'[';
  for (int i = 0; i < value.GetCount(); ++i) {
    if (i > 0) text += u", ";
    if (value.IsMapping()) text += FormatString(value.AsMapping().GetKey(i)) + u": ";
    AppendFlow(text, *value.AsCollection().Children()[i]);
  }
  text += value.IsMapping() ? u'}' : u']';
}

String TYAMLWriterImpl::FlowText(TYAMLValue& value) const {
  String text;
  AppendFlow(text, value);
  return text;
}

String TYAMLWriterImpl::FormatScalar(const TYAMLValue& value) const {
  if (value.IsNull()) return FOptions.EmitExplicitNull ? u"null" : u"";
  if (value.IsBoolean()) return value.AsBoolean() ? u"true" : u"false";
  if (value.IsNumeric()) return NumberText(value);
  return value.IsString() ? FormatString(value.AsString()) : value.AsString();
}

String TYAMLWriterImpl::FormatString(StringView text) const {
  if (!FOptions.QuoteStrings && !NeedsQuoting(text)) return String(text);
  return std::ranges::any_of(text, NeedsDoubleQuotes) ? DoubleQuoted(text) : QuotedStr(text);
}

/// With the blank before it; empty for no tag.
String TYAMLWriterImpl::FormatTag(const TYAMLValue& value) const {
  const StringView tag = TrimmedView(value.GetTag());
  if (!FOptions.EmitTags || tag.empty()) return {};
  if (tag.starts_with(u'!')) return u" " + tag;
  return std::ranges::all_of(tag, IsIdentifierChar) ? u" !" + tag : u" !<" + tag + u">";
}

}  // namespace Norvik::Yaml
