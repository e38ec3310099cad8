/*
 * Turns a tree of values into lines of YAML. WriteRoot first has NameSharedValues choose an anchor
 * name for each value that stands in several places, then WriteValue walks the tree and picks flow
 * or block style for its collections. The block writers hand down the text that comes before a
 * value as a lead, so that key, tag, anchor and scalar share a line. MarkOf records what has been
 * written, so its calls must follow the order of the text.
 */
#include "Libraries/Yaml/YamlWriter.h"

#include <algorithm>
#include <ranges>

#include "Libraries/Yaml/Characters.h"
#include "Libraries/Yaml/Scalars.h"
#include "Platform/Rtl/Convert.h"

namespace Norvik::Yaml {
namespace {

constexpr int MaxFlowItems = 5;
constexpr int MaxFlowEntries = 3;
// WriteDocument starts at this index, so entries 0 and 1 of TagDirectives are never written.
constexpr size_t DefaultTagDirectives = 2;

bool NeedsDoubleQuotes(char16_t c) { return c < u' ' || IsOneOf(c, u"\\\x7F\u0085\u00A0\u2028\u2029"); }

bool NeedsQuoting(StringView text) {
  if (YAMLScalarType(text) != TYAMLValueType::vtString || TryStrToInt(text) || TryStrToFloat(text)) return true;
  // The position does not matter here, so a:b is quoted although YAML would let it stand plain.
  if (std::ranges::any_of(text, [](char16_t c) { return NeedsDoubleQuotes(c) || IsOneOf(c, u"!\"#%&'*,:>@[]`{|}"); })) {
    return true;
  }
  // An indicator counts only as the whole first word: "- x" is quoted, but "-x" passes this test.
  // An empty text or a leading blank leaves the first word empty, and is quoted too.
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

/// A name that the reader takes back.
bool IsPlainAnchor(StringView name) { return !name.empty() && std::ranges::all_of(name, IsIdentifierChar); }

bool IsSimpleScalar(const Ref<TYAMLValue>& value) { return value->IsScalar() && !value->IsTimeStamp(); }

// Literal style with the keep indicator gives "|+". ShouldUseBlockScalar has already ruled out
// bssNone.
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
  // YAML wants this line after directives, so asking for either kind brings it even when document
  // markers are off.
  if (FOptions.EmitDocumentMarkers || FOptions.EmitTagDirectives || FOptions.EmitYAMLDirective) FSink.WriteLine(u"---");
  WriteRoot(*document.Root);
  if (FOptions.EmitDocumentMarkers) FSink.WriteLine(u"...");
}

void TYAMLWriterImpl::WriteRoot(TYAMLValue& value) {
  NameSharedValues(value);
  WriteValue(value, 0);
  // An anchor holds within one document. Without the clearing, a value that also stands in the
  // next document would be written there as an alias to a name that the document does not define.
  FAnchors.clear();
  FWritten.clear();
}

/// Each value is visited once, so this takes as long as the nodes take to count, however often they are shared. The
/// names follow the order in which the values are written.
void TYAMLWriterImpl::NameSharedValues(TYAMLValue& root) {
  std::unordered_map<const TYAMLValue*, int> uses;
  std::vector<const TYAMLValue*> order;
  std::vector<TYAMLValue*> pending{&root};
  while (!pending.empty()) {
    TYAMLValue* value = pending.back();
    pending.pop_back();
    // A repeated visit is counted but not followed, which also ends the walk when a collection
    // contains itself.
    if (++uses[value] > 1) continue;
    order.push_back(value);
    if (!value->IsCollection()) continue;
    const std::vector<Ref<TYAMLValue>>& children = value->AsCollection().Children();
    // The stack returns the last value pushed first, so the children go in backwards to come out
    // in written order.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
      if (*child) pending.push_back(child->Get());
    }
  }

  const auto isShared = [&](const TYAMLValue* value) { return uses[value] > 1; };
  std::unordered_set<String> taken;
  // Names that were read are claimed before new ones are made. If the first shared value has no
  // anchor and the second has a1, the second keeps a1 and the first gets a2. Of two values with
  // the same name, the later one gets a new name.
  for (const TYAMLValue* value : order | std::views::filter(isShared)) {
    if (IsPlainAnchor(value->Anchor) && taken.insert(value->Anchor).second) FAnchors[value] = value->Anchor;
  }
  int number = 0;
  for (const TYAMLValue* value : order | std::views::filter(isShared)) {
    if (FAnchors.contains(value)) continue;
    String name;
    do name = u"a" + IntToStr(++number);
    while (!taken.insert(name).second);
    FAnchors[value] = name;
  }
}

// Each call counts as one more place: for a value named a1 the first gives &a1 and later ones give
// *a1. A caller must ask once per place and write what it gets. A value that is not shared gets an
// empty mark.
TYAMLWriterImpl::TMark TYAMLWriterImpl::MarkOf(const TYAMLValue& value) {
  const auto anchor = FAnchors.find(&value);
  if (anchor == FAnchors.end()) return {};
  if (!FWritten.insert(&value).second) return {u"*" + anchor->second, true};
  return {u"&" + anchor->second};
}

void TYAMLWriterImpl::WriteValue(TYAMLValue& value, size_t indent) {
  if (!value.IsCollection()) return WriteLine(indent, FormatScalar(value), value.Comment);

  for (const String& comment : value.AsCollection().Comments) {
    WriteLine(indent, u"# " + AdjustLineBreaks(comment, u" "));
  }
  // An empty collection has no lines of its own in block style, so it becomes {} or [] in every
  // format.
  if (value.GetCount() == 0) return WriteLine(indent, FlowText(value));
  if (ShouldUseFlowStyle(value)) return WriteLine(indent, FlowText(value), value.Comment);
  if (value.IsMapping()) return WriteMapping(value.AsMapping(), indent);
  WriteItems(value.AsCollection(), indent);
}

void TYAMLWriterImpl::WriteMapping(TYAMLMapping& mapping, size_t indent) {
  for (int i = 0; i < mapping.GetCount(); ++i) {
    WriteEntry(indent, FormatString(mapping.GetKey(i)) + u":", *mapping.Children()[i],
               indent + FOptions.GetIndentSize(), TEntry::Tagged);
  }
}

void TYAMLWriterImpl::WriteEntry(size_t indent, StringView lead, TYAMLValue& value, size_t inner, TEntry entry) {
  const TMark mark = MarkOf(value);
  // In YAML an alias cannot carry a tag or an anchor of its own, so only the mark follows the
  // lead.
  if (mark.IsAlias) return WriteLine(indent, lead + u" " + mark.Text);
  const String tag = entry == TEntry::Tagged ? FormatTag(value) : String();
  const String anchor = mark.Text.empty() ? String() : u" " + mark.Text;
  if (!value.IsCollection()) {
    WriteScalar(indent, lead + tag + anchor + u" ", value, inner);
  } else if (!(entry == TEntry::InItem && value.IsMapping()) && ShouldUseFlowStyle(value)) {
    WriteLine(indent, lead + anchor + u" " + FlowText(value), value.Comment);
  } else {
    WriteLine(indent, lead + tag + anchor);
    WriteValue(value, inner);
  }
}

void TYAMLWriterImpl::WriteItems(TYAMLCollection& items, size_t indent) {
  const size_t inner = indent + FOptions.GetIndentSize();
  for (const Ref<TYAMLValue>& item : items.Children()) {
    const TMark mark = MarkOf(*item);
    const StringView indicator = items.IsSet() && !item->IsMapping() ? u"?" : u"-";
    if (mark.IsAlias) {
      WriteLine(indent, indicator + u" " + mark.Text);
    } else if (item->IsMapping() && mark.Text.empty()) {
      // Only a mapping without a mark starts on the line of its dash. In "- &a1 key: text" the
      // anchor would belong to the key, so a marked mapping leaves dash and anchor alone on a line
      // and follows below.
      WriteSequenceMapping(item->AsMapping(), indent);
    } else if (item->IsCollection()) {
      WriteLine(indent, indicator + (mark.Text.empty() ? String() : u" " + mark.Text));
      WriteValue(*item, inner);
    } else {
      const String lead = indicator + u" " + (mark.Text.empty() ? String() : mark.Text + u" ");
      if (items.IsSet()) {
        // Set items stay on one line: text with line breaks is quoted here, not made a block
        // scalar.
        WriteLine(indent, lead + FormatScalar(*item), item->Comment);
      } else {
        WriteScalar(indent, lead, *item, inner);
      }
    }
  }
}

void TYAMLWriterImpl::WriteSequenceMapping(TYAMLMapping& mapping, size_t indent) {
  // The loop below would write nothing, and the sequence would lose an item.
  if (mapping.GetCount() == 0) return WriteLine(indent, u"- {}");
  // The keys stand two blanks in, and what is nested must lie beyond them.
  const size_t inner = indent + std::max<size_t>(size_t{2} * FOptions.GetIndentSize(), 3);
  // An indent size of 1 puts inner 3 beyond indent and a size of 2 puts it 4 beyond, past the keys
  // at 2 either way.
  for (int i = 0; i < mapping.GetCount(); ++i) {
    const String lead = (i == 0 ? u"- " : u"  ") + FormatString(mapping.GetKey(i)) + u":";
    WriteEntry(indent, lead, *mapping.Children()[i], inner, TEntry::InItem);
  }
}

void TYAMLWriterImpl::WriteScalar(size_t indent, StringView lead, TYAMLValue& value, size_t innerIndent) {
  if (!ShouldUseBlockScalar(value)) return WriteLine(indent, lead + FormatScalar(value), value.Comment);
  WriteLine(indent, lead + BlockScalarHeader(FOptions));
  for (const String& line : SplitLines(value.AsString())) WriteLine(innerIndent, line);
}

void TYAMLWriterImpl::WriteLine(size_t indent, StringView text, StringView comment) {
  String line = String(indent, u' ') + text;
  // A line break within the comment would turn the rest of it into document text.
  if (!comment.empty()) line += u" # " + AdjustLineBreaks(comment, u" ");
  FSink.WriteLine(line);
}

bool TYAMLWriterImpl::ShouldUseFlowStyle(TYAMLValue& value) const {
  // The limits count only in the mixed format. There [1, 2, 3, 4, 5] stays on one line and a sixth
  // item makes a block, as does a fourth entry in a mapping. A nested collection or a timestamp
  // makes a block at any size.
  if (FOptions.Format != TYAMLOutputFormat::yofMixed) return FOptions.Format == TYAMLOutputFormat::yofFlow;
  return value.GetCount() <= (value.IsMapping() ? MaxFlowEntries : MaxFlowItems) &&
         std::ranges::all_of(value.AsCollection().Children(), IsSimpleScalar);
}

bool TYAMLWriterImpl::ShouldUseBlockScalar(const TYAMLValue& value) const {
  const String& text = value.AsString();
  if (FOptions.BlockScalarStyle == TYAMLBlockScalarStyle::bssNone || !value.IsString()) return false;
  // A reader would take the leading blanks of the first line for indentation.
  const size_t first = text.find_first_not_of(u"\r\n");
  // Text of line breaks alone has no character to set the indentation by, so it is left to
  // FormatScalar, which quotes it.
  return first != String::npos && !IsWhitespace(text[first]) && std::ranges::any_of(text, IsLineBreak);
}

void TYAMLWriterImpl::AppendFlow(String& text, TYAMLValue& value) {
  if (!value.IsCollection()) {
    // YAML does not allow an empty item between commas, so null is spelled out even without
    // EmitExplicitNull.
    text += value.IsNull() ? u"null" : FormatScalar(value);
    return;
  }
  text += value.IsMapping() ? u'{' : u'[';
  for (int i = 0; i < value.GetCount(); ++i) {
    if (i > 0) text += u", ";
    if (value.IsMapping()) text += FormatString(value.AsMapping().GetKey(i)) + u": ";
    TYAMLValue& item = *value.AsCollection().Children()[i];
    const TMark mark = MarkOf(item);
    if (mark.IsAlias) {
      text += mark.Text;
      continue;
    }
    if (!mark.Text.empty()) text += mark.Text + u" ";
    AppendFlow(text, item);
  }
  text += value.IsMapping() ? u'}' : u']';
}

// Building the text already marks its shared values as written, so call this once per place and
// write the result.
String TYAMLWriterImpl::FlowText(TYAMLValue& value) {
  String text;
  AppendFlow(text, value);
  return text;
}

String TYAMLWriterImpl::FormatScalar(const TYAMLValue& value) const {
  if (value.IsNull()) return FOptions.EmitExplicitNull ? u"null" : u"";
  if (value.IsBoolean()) return value.AsBoolean() ? u"true" : u"false";
  if (value.IsNumeric()) return NumberText(value);
  // A timestamp goes out as its raw text, since quotes would make it a string.
  return value.IsString() ? FormatString(value.AsString()) : value.AsString();
}

String TYAMLWriterImpl::FormatString(StringView text) const {
  // Keys come through here as well. "a: b" needs no escapes and goes to QuotedStr, while text with
  // a tab needs double quotes, the only YAML style with escapes.
  if (!FOptions.QuoteStrings && !NeedsQuoting(text)) return String(text);
  return std::ranges::any_of(text, NeedsDoubleQuotes) ? DoubleQuoted(text) : QuotedStr(text);
}

/// With the blank before it; empty for no tag.
String TYAMLWriterImpl::FormatTag(const TYAMLValue& value) const {
  const StringView tag = TrimmedView(value.GetTag());
  if (!FOptions.EmitTags || tag.empty()) return {};
  // A tag such as !!int is kept as it is, and point becomes !point. With other characters the
  // whole tag goes between !< and >.
  if (tag.starts_with(u'!')) return u" " + tag;
  return std::ranges::all_of(tag, IsIdentifierChar) ? u" !" + tag : u" !<" + tag + u">";
}

}  // namespace Norvik::Yaml
