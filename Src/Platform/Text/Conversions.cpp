#include "Platform/Text/Conversions.h"

#include "Platform/Rtl/Encoding.h"

namespace Norvik {
namespace {

constexpr std::pair<int, StringView> CodePageNames[] = {
    {437, u"OEM - United States"},    {850, u"OEM - Multilingual Latin I"},
    {1250, u"ANSI - Central Europe"}, {1251, u"ANSI - Cyrillic"},
    {1252, u"ANSI - Latin I"},        {1253, u"ANSI - Greek"},
    {1254, u"ANSI - Turkish"},        {1255, u"ANSI - Hebrew"},
    {1256, u"ANSI - Arabic"},         {1257, u"ANSI - Baltic"}};

constexpr std::pair<int, StringView> VarTypeNames[] = {
    {0, u"Integer"},  {1, u"Integer"},   {2, u"Integer"}, {3, u"Integer"},  {4, u"Single"},   {5, u"Double"},
    {6, u"Currency"}, {7, u"Date"},      {8, u"String"},  {9, u"Object"},   {10, u"Error"},   {11, u"Boolean"},
    {12, u"Variant"}, {13, u"Variant"},  {14, u"Double"}, {15, u"Integer"}, {16, u"Integer"}, {17, u"Byte"},
    {18, u"Word"},    {19, u"Cardinal"}, {20, u"Int64"},  {256, u"String"}, {258, u"String"}};

std::optional<StringView> NameIn(std::span<const std::pair<int, StringView>> table, int number) {
  for (const auto& [key, name] : table) {
    if (key == number) return name;
  }
  return std::nullopt;
}

}  // namespace

char16_t HexToChar(StringView text) {
  if (text.size() != 2) throw EConvertError(u"Bad format of HexStr : " + text);
  return static_cast<char16_t>(StrToInt(u"$" + text));
}

String TUnicodeUtils::CodePageToString(int codePage) {
  if (const std::optional<StringView> name = NameIn(CodePageNames, codePage)) return String(*name);
  const TEncoding encoding(codePage);
  return encoding.IsKnown() ? encoding.Name() : u"unknown";
}

StringView TVariantUtils::VarTypeName(TVarType type) {
  constexpr int TypeMask = 0xFFF;
  return NameIn(VarTypeNames, static_cast<int>(type) & TypeMask).value_or(u"OleVariant");
}

bool TVariantUtils::VarCanConvertToString(const Variant& value) {
  if (!value.Target().IsObject()) return !value.Target().IsArray();
  try {
    value.AsString();
    return true;
  } catch (const Exception&) {
    return false;
  }
}

}  // namespace Norvik
