#include "Core/VariableActions/Modifiers.h"

#include "Core/Actions/Action.h"
#include "Core/FlowControlActions/Operands.h"
#include "Platform/Crypto/PassPhrase.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Text/StringUtils.h"

namespace Norvik::Core {
namespace {

template <auto Change, auto... Arguments>
std::optional<String> Plain(const ICZAction&, StringView text) {
  return Change(text, Arguments...);
}

template <int64_t Step>
std::optional<String> Add(const ICZAction&, StringView text) {
  const std::optional<int64_t> value = TryDecimalInteger(text);
  int64_t sum = 0;
  return value && !__builtin_add_overflow(*value, Step, &sum) ? std::optional(IntToStr(sum)) : std::nullopt;
}

template <String (ICZAction::*Cipher)(StringView, StringView) const>
std::optional<String> WithKey(const ICZAction& action, StringView text) {
  return (action.*Cipher)(text, Crypto::GetPassPhrase(Crypto::TPassPhrase::VariableModifier));
}

/// "C:" or "\\host\share".
String ExtractFileDrive(StringView path) {
  if (path.size() >= 2 && path[1] == u':') return String(path.substr(0, 2));
  if (!path.starts_with(u"\\\\")) return {};
  const size_t hostEnd = path.find_first_of(Os::PathDelimiters, 2);
  if (hostEnd == StringView::npos) return String(path);
  const size_t shareEnd = hostEnd + 1 == path.size() ? hostEnd : path.find_first_of(Os::PathDelimiters, hostEnd + 1);
  return String(path.substr(0, shareEnd));
}

String ShortFileNames(StringView text) {
  if (!Contains(text, u";")) return Os::TPathUtils::GetShortPath(text);
  std::vector<String> paths;
  for (const String& item : SplitAt(text, u';')) {
    if (item.empty()) break;
    paths.push_back(Os::TPathUtils::GetShortPath(StripQuotes(item)));
  }
  return Join(paths, u";");
}

String RemoveFileExt(StringView path) { return Os::ChangeFileExt(path, {}); }

/// In the order of `TCZSetVariableModifier`.
constexpr TVariableModifier Modifiers[] = {
    {},
    {u"Trim", u"Trim whitespace from both sides of string", Plain<Trim>, u"Value trimmed."},
    {u"TrimLeft", u"Trim whitespace from left side of string", Plain<TrimLeft>, u"Value left trimmed."},
    {u"TrimRight", u"Trim whitespace from right side of string", Plain<TrimRight>, u"Value right trimmed."},
    {u"IncludeTrailingBackSlash", u"Include Trailing Backslash - adds a \\ if not already there",
     Plain<Os::IncludeTrailingPathDelimiter>, u"Included trailing path delimiter on value."},
    {u"ExcludeTrailingBackSlash", u"Exclude Trailing Backslash - removes \\ if it exists",
     Plain<Os::ExcludeTrailingPathDelimiter>, u"Excluded trailing path delimiter on value."},
    {u"ExtractFileName", u"Extract the Filename portion from a path/filename", Plain<Os::ExtractFileName>,
     u"Extracted filename from value."},
    {u"ExtractFilePath", u"Extract the path portion from a path/filename", Plain<Os::ExtractFilePath>,
     u"Extracted file path from value."},
    {u"ExtractFileDrive", u"Extract the drive letter portion from a path", Plain<ExtractFileDrive>,
     u"Extracted file drive from value."},
    {u"ExtractFileExt", u"Extract the extension from a filename", Plain<Os::ExtractFileExt>,
     u"Extracted file extension from value."},
    {u"ShortFileName", u"Convert a path to a DOS 8.3 short filename", Plain<ShortFileNames>,
     u"Converted to short file name."},
    {u"AddQuotes", u"Add single quotes to a string", Plain<QuoteString, TQuoteWhen::Always>, u"Quoted value."},
    {u"AddDoubleQuotes", u"Add double quotes to a string", Plain<DoubleQuoteString, TQuoteWhen::Always>,
     u"Double quoted value."},
    {u"StripQuotes", u"Strip single and double quotes surrounding a string", Plain<StripQuotes>,
     u"Quotes stripped from value."},
    {u"Increment", u"Increment an integer value", Add<+1>, u"Value incremented.",
     u"Value not incremented as it does not seem to be an integer"},
    {u"Deincrement", u"Decrement an integer value", Add<-1>, u"Value decremented.",
     u"Value not decremented as it does not seem to be an integer"},
    {u"LowerCase", u"Convert string to lowercase", Plain<AnsiLowerCase>, u"Converted value to lower case."},
    {u"UpperCase", u"Convert string to UPPERCASE", Plain<AnsiUpperCase>, u"Converted value to upper case."},
    {u"Encrypt", u"Encrypt string using blowfish", WithKey<&ICZAction::EncryptStringWithKey>, u"Encrypted value."},
    {u"Decrypt", u"Decrypt string using blowfish", WithKey<&ICZAction::DecryptStringWithKey>, u"Decrypted value."},
    {u"RemoveFileExt", u"Remove the file extension from a filename", Plain<RemoveFileExt>,
     u"Removed file extension from value."},
};
static_assert(std::size(Modifiers) == static_cast<size_t>(TCZSetVariableModifier::smRemoveFileExt) + 1);

}  // namespace

const TVariableModifier& ModifierOf(TCZSetVariableModifier modifier) { return Modifiers[static_cast<int>(modifier)]; }

}  // namespace Norvik::Core
