#pragma once

#include <memory>

#include "Platform/Rtl/String.h"

namespace Norvik::Yaml {

/// What the handle "!!" stands for.
inline constexpr StringView CoreSchemaPrefix = u"tag:yaml.org,2002:";

enum class TYAMLTagType { ytStandard, ytGlobal, ytLocal, ytCustom, ytVerbatim, ytUnresolved };

/// A tag taken apart: which kind it is and what it resolves to.
struct TYAMLTagInfo {
  TYAMLTagType TagType{TYAMLTagType::ytUnresolved};
  String OriginalText;
  String ResolvedTag;
  String Handle;
  String Suffix;
  String Prefix;

  bool IsStandardTag() const { return TagType == TYAMLTagType::ytStandard; }
  bool IsGlobalTag() const { return TagType == TYAMLTagType::ytGlobal; }
  bool IsLocalTag() const { return TagType == TYAMLTagType::ytLocal; }
  bool IsCustomTag() const { return TagType == TYAMLTagType::ytCustom; }
  bool IsVerbatimTag() const { return TagType == TYAMLTagType::ytVerbatim; }
  bool IsUnresolved() const { return TagType == TYAMLTagType::ytUnresolved; }

  bool AreEqual(const TYAMLTagInfo& other) const {
    return TagType == other.TagType && SameText(ResolvedTag, other.ResolvedTag);
  }
  const String& ToString() const { return OriginalText.empty() ? ResolvedTag : OriginalText; }
};
using IYAMLTagInfo = TYAMLTagInfo;

struct TYAMLTagInfoFactory {
  static TYAMLTagInfo CreateStandardTag(StringView tagName);
  static TYAMLTagInfo CreateLocalTag(StringView tagName);
  static TYAMLTagInfo CreateCustomTag(StringView handle, StringView suffix, StringView prefix);
  static TYAMLTagInfo CreateVerbatimTag(StringView uri);
  static TYAMLTagInfo CreateUnresolvedTag(StringView originalText);
  /// Every text is some tag, unresolved as the last resort. A named handle is not looked up.
  static TYAMLTagInfo ParseTag(StringView tagText);
  static TYAMLTagInfo CreateFromText(StringView tagText) { return ParseTag(tagText); }

  static bool IsValidTagHandle(StringView handle);
  static bool IsValidTagSuffix(StringView suffix);
  static bool IsValidTagURI(StringView uri) { return Contains(uri, u":"); }
  /// Standard tags come first, then global, custom and all other ones; tags of one rank go by their resolved text.
  static int CompareTagsByPriority(const TYAMLTagInfo& first, const TYAMLTagInfo& second);
  /// "sequence" for "seq", and so on. An unknown name is returned as it is.
  static String GetStandardTagType(StringView tagName);
};

/// The tag of a value, given as text or taken apart. The default, like the empty text, is no tag.
class TYAMLTag {
 public:
  TYAMLTag() = default;
  TYAMLTag(StringView text);
  TYAMLTag(const String& text) : TYAMLTag(StringView(text)) {}
  TYAMLTag(const char16_t* text) : TYAMLTag(StringView(text)) {}
  TYAMLTag(const TYAMLTagInfo& info);

  StringView Text() const { return FData ? StringView(FData->Text) : StringView(); }
  const TYAMLTagInfo* Info() const { return FData ? &FData->Info : nullptr; }

 private:
  struct TData {
    String Text;
    TYAMLTagInfo Info;
  };
  std::shared_ptr<const TData> FData;
};

}  // namespace Norvik::Yaml
