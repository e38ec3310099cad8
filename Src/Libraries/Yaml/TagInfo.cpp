/*
 * Builds tag records from their parts or from written text, checks the parts, and orders tags.
 * Each record keeps the text as written beside the text it resolves to, and the two differ only
 * where a prefix replaces a handle or a verbatim tag loses its brackets. `ParseTag` picks the kind
 * by the position of the exclamation marks and passes most forms on to the creating functions.
 * `TYAMLTag` wraps the outcome in shared, constant data, so copies of a tag are cheap.
 */
#include "Libraries/Yaml/TagInfo.h"

#include <algorithm>

#include "Libraries/Yaml/Characters.h"

namespace Norvik::Yaml {

using enum TYAMLTagType;

TYAMLTagInfo TYAMLTagInfoFactory::CreateStandardTag(StringView tagName) {
  // Gives `!!int` as the original text and the core schema prefix followed by `int` as the
  // resolved one. The kind set by the custom form is then replaced.
  TYAMLTagInfo info = CreateCustomTag(u"!!", tagName, CoreSchemaPrefix);
  info.TagType = ytStandard;
  return info;
}

TYAMLTagInfo TYAMLTagInfoFactory::CreateLocalTag(StringView tagName) {
  TYAMLTagInfo info = CreateCustomTag(u"!", tagName, u"!");
  info.TagType = ytLocal;
  return info;
}

TYAMLTagInfo TYAMLTagInfoFactory::CreateCustomTag(StringView handle, StringView suffix, StringView prefix) {
  return {ytCustom, handle + suffix, prefix + suffix, String(handle), String(suffix), String(prefix)};
}

TYAMLTagInfo TYAMLTagInfoFactory::CreateVerbatimTag(StringView uri) {
  return {ytVerbatim, u"!<" + uri + u">", String(uri)};
}

TYAMLTagInfo TYAMLTagInfoFactory::CreateUnresolvedTag(StringView originalText) {
  // `ResolvedTag` stays empty, as nothing is known to resolve to.
  return {ytUnresolved, String(originalText)};
}

TYAMLTagInfo TYAMLTagInfoFactory::ParseTag(StringView tagText) {
  const StringView text = TrimmedView(tagText);
  // A lone `!` takes this branch too and, having no colon, ends as unresolved.
  if (text == u"!" || !text.starts_with(u'!')) {
    return Contains(text, u":") ? TYAMLTagInfo{ytGlobal, String(text), String(text)} : CreateUnresolvedTag(text);
  }
  if (text.size() > 3 && text.starts_with(u"!<") && text.ends_with(u'>')) {
    // Cuts two characters in front and one behind: `!<abc>` gives `abc`. The size check above
    // ensures that something is left.
    return CreateVerbatimTag(text.substr(2, text.size() - 3));
  }
  // The second mark tells the kinds apart: at index 1 in `!!int`, absent in `!point`, and at index
  // 2 in `!e!point`, which splits into the handle `!e!` and the suffix `point`.
  const size_t second = text.find(u'!', 1);
  if (second == 1) return CreateStandardTag(text.substr(2));
  if (second == StringView::npos) return CreateLocalTag(text.substr(1));
  // The prefix stays empty, and the resolved text equals the written one.
  return {ytCustom, String(text), String(text), String(text.substr(0, second + 1)), String(text.substr(second + 1))};
}

bool TYAMLTagInfoFactory::IsValidTagHandle(StringView handle) {
  // `!!` is valid, since the test of an empty middle part succeeds. The size check comes first to
  // keep `size() - 2` from wrapping around.
  return handle.size() >= 2 && handle.starts_with(u'!') && handle.ends_with(u'!') &&
         std::ranges::all_of(handle.substr(1, handle.size() - 2), IsIdentifierChar);
}

bool TYAMLTagInfoFactory::IsValidTagSuffix(StringView suffix) {
  const auto isAllowed = [](char16_t c) { return IsIdentifierChar(c) || IsOneOf(c, u"%./:@~"); };
  return !suffix.empty() && std::ranges::all_of(suffix, isAllowed);
}

int TYAMLTagInfoFactory::CompareTagsByPriority(const TYAMLTagInfo& first, const TYAMLTagInfo& second) {
  const auto rank = [](const TYAMLTagInfo& tag) {
    constexpr TYAMLTagType order[] = {ytStandard, ytGlobal, ytCustom};
    // For a kind not listed, `find` returns the end, so local, verbatim and unresolved tags share
    // rank 3.
    return static_cast<int>(std::ranges::find(order, tag.TagType) - order);
  };
  const int difference = rank(first) - rank(second);
  return difference != 0 ? difference : CompareText(first.ResolvedTag, second.ResolvedTag);
}

String TYAMLTagInfoFactory::GetStandardTagType(StringView tagName) {
  constexpr std::pair<StringView, StringView> names[] = {{u"str", u"string"},   {u"int", u"integer"},
                                                         {u"real", u"float"},   {u"bool", u"boolean"},
                                                         {u"seq", u"sequence"}, {u"map", u"mapping"}};
  for (const auto& [name, type] : names) {
    if (name == tagName) return String(type);
  }
  return String(tagName);
}

TYAMLTag::TYAMLTag(StringView text) {
  // With empty text `FData` stays null, which is how `Info` reports that there is no tag.
  if (!text.empty()) FData = std::make_shared<TData>(String(text), TYAMLTagInfoFactory::ParseTag(text));
}

// Data is created even when the record is empty, so `Info` is not null here.
TYAMLTag::TYAMLTag(const TYAMLTagInfo& info) : FData(std::make_shared<TData>(info.ToString(), info)) {}

}  // namespace Norvik::Yaml
