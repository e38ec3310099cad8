/*
 * Maps each modifier to a function, its display texts and its messages, and gives all those
 * functions one signature through small adapters. The rows are found by the enumerator's value
 * alone, so their order must match the enum. Changes that keep characters of the text go through
 * Kept, which works out afterwards which part of the source survived and carries its record over,
 * while numbers and ciphers go through Anew and come out as data. A function that returns nothing
 * leaves the caller to show the row's refusal.
 */
#include "Core/VariableActions/Modifiers.h"

#include "Core/Actions/Action.h"
#include "Core/FlowControlActions/Operands.h"
#include "Platform/Crypto/PassPhrase.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Text/StringUtils.h"

namespace Norvik::Core {
namespace {

/// What a change that keeps the text's characters in order made of it: the text itself, a start or an end of it, the
/// text with other characters around it, or the same characters changed in place. Anything else is led by the text.
Os::TTracedText Kept(const Os::TTracedText& source, String result) {
  const StringView text = source.Text();
  if (result == text) return source;
  // A start is tried before an end, so "a" made from "aba" is taken from offset 0. An empty result
  // also stops here, because every text starts with it, and becomes Substring(0, 0).
  if (text.starts_with(result)) return source.Substring(0, result.size());
  if (text.ends_with(result)) return source.Substring(text.size() - result.size());
  // With the same length, as when "Ab" becomes "ab", positions still match and the trace can be
  // kept whole. An empty source has to stop here too, since the find below would locate it at 0.
  if (result.size() == text.size() || text.empty()) return {std::move(result), source.Trace()};
  if (const size_t at = StringView(result).find(text); at != StringView::npos) {
    // For C:\a put in double quotes, at is 1: the parts are one quote as data, the source with its
    // record, and one quote as data.
    const Os::TTracedText parts[] = {Os::TTracedText::Data(result.substr(0, at)), source,
                                     Os::TTracedText::Data(result.substr(at + text.size()))};
    return Os::TTracedText::Join(parts, {});
  }
  // The source is no longer there as a whole, as when C:\Program Files becomes C:\PROGRA~1, so its
  // pieces cannot be placed.
  return {std::move(result), source.Trace()};
}

// The extra template arguments are passed after the text, which is how the quoting rows fix
// TQuoteWhen::Always. The result is never empty-handed, so rows built on this need no refusal.
template <auto Change, auto... Arguments>
std::optional<Os::TTracedText> Plain(const ICZAction&, const Os::TTracedText& text) {
  return Kept(text, Change(text.Text(), Arguments...));
}

// The trimming members return a traced text themselves, so Kept does not have to find the
// surviving piece by comparison.
template <Os::TTracedText (Os::TTracedText::*Trim)() const>
std::optional<Os::TTracedText> Cut(const ICZAction&, const Os::TTracedText& text) {
  return (text.*Trim)();
}

/// A number or a cipher is a text of its own.
template <auto Change>
std::optional<Os::TTracedText> Anew(const ICZAction& action, const Os::TTracedText& text) {
  const std::optional<String> changed = Change(action, text.Text());
  return changed ? std::optional(Os::TTracedText::Data(*changed)) : std::nullopt;
}

template <int64_t Step>
std::optional<String> Add(const ICZAction&, StringView text) {
  const std::optional<int64_t> value = TryDecimalInteger(text);
  int64_t sum = 0;
  // Overflow is treated like a text that is no integer: 9223372036854775807 plus 1 gives nullopt,
  // while "41" gives "42". The sum is read only after both checks have passed.
  return value && !__builtin_add_overflow(*value, Step, &sum) ? std::optional(IntToStr(sum)) : std::nullopt;
}

// Both cipher rows use the same pass phrase, so what Encrypt makes is given the same key by
// Decrypt. The returned String always fills the optional.
template <String (ICZAction::*Cipher)(StringView, StringView) const>
std::optional<String> WithKey(const ICZAction& action, StringView text) {
  return (action.*Cipher)(text, Crypto::GetPassPhrase(Crypto::TPassPhrase::VariableModifier));
}

/// Without the quotes around it, which are filler before what it was written with.
Os::TTracedText Stripped(const Os::TTracedText& text) {
  String stripped = StripQuotes(text.Text());
  // An equal size is taken to mean that there were no quotes, and the text keeps its own record
  // untouched.
  if (stripped.size() == text.size()) return text;
  return {std::move(stripped), text.Trace().Unfilled(1)};
}

std::optional<Os::TTracedText> StripQuotesOf(const ICZAction&, const Os::TTracedText& text) { return Stripped(text); }

/// "C:" or "\\host\share".
String ExtractFileDrive(StringView path) {
  if (path.size() >= 2 && path[1] == u':') return String(path.substr(0, 2));
  if (!path.starts_with(u"\\\\")) return {};
  // The search starts at 2 to get past the leading pair. In \\host\share\dir, hostEnd is 6 and
  // shareEnd is 12, which gives \\host\share.
  const size_t hostEnd = path.find_first_of(Os::PathDelimiters, 2);
  if (hostEnd == StringView::npos) return String(path);
  const size_t shareEnd = hostEnd + 1 == path.size() ? hostEnd : path.find_first_of(Os::PathDelimiters, hostEnd + 1);
  return String(path.substr(0, shareEnd));
}

/// Each item keeps the record of where it stood in the list.
std::optional<Os::TTracedText> ShortFileNames(const ICZAction&, const Os::TTracedText& text) {
  const auto shortened = [](const Os::TTracedText& path) {
    return Kept(path, Os::TPathUtils::GetShortPath(path.Text()));
  };
  // A single path is shortened as it stands; quotes are taken off only from the items of a list.
  if (!Contains(text.Text(), u";")) return shortened(text);
  std::vector<Os::TTracedText> paths;
  for (const Os::TTracedText& item : text.Split(u";")) {
    // The first empty item ends the list: "a;;b" gives the short form of a alone, and a trailing
    // semicolon is not kept.
    if (item.empty()) break;
    paths.push_back(shortened(Stripped(item)));
  }
  return Os::TTracedText::Join(paths, u";");
}

// Binds the empty extension, so that Plain can call it with the text alone.
String RemoveFileExt(StringView path) { return Os::ChangeFileExt(path, {}); }

/// In the order of `TCZSetVariableModifier`.
constexpr TVariableModifier Modifiers[] = {
    {},
    {u"Trim", u"Trim whitespace from both sides of string", Cut<&Os::TTracedText::Trimmed>, u"Value trimmed."},
    {u"TrimLeft", u"Trim whitespace from left side of string", Cut<&Os::TTracedText::TrimmedLeft>,
     u"Value left trimmed."},
    {u"TrimRight", u"Trim whitespace from right side of string", Cut<&Os::TTracedText::TrimmedRight>,
     u"Value right trimmed."},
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
    {u"ShortFileName", u"Convert a path to a DOS 8.3 short filename", ShortFileNames, u"Converted to short file name."},
    {u"AddQuotes", u"Add single quotes to a string", Plain<QuoteString, TQuoteWhen::Always>, u"Quoted value."},
    {u"AddDoubleQuotes", u"Add double quotes to a string", Plain<DoubleQuoteString, TQuoteWhen::Always>,
     u"Double quoted value."},
    {u"StripQuotes", u"Strip single and double quotes surrounding a string", StripQuotesOf,
     u"Quotes stripped from value."},
    {u"Increment", u"Increment an integer value", Anew<Add<+1>>, u"Value incremented.",
     u"Value not incremented as it does not seem to be an integer"},
    {u"Deincrement", u"Decrement an integer value", Anew<Add<-1>>, u"Value decremented.",
     u"Value not decremented as it does not seem to be an integer"},
    {u"LowerCase", u"Convert string to lowercase", Plain<AnsiLowerCase>, u"Converted value to lower case."},
    {u"UpperCase", u"Convert string to UPPERCASE", Plain<AnsiUpperCase>, u"Converted value to upper case."},
    {u"Encrypt", u"Encrypt string using blowfish", Anew<WithKey<&ICZAction::EncryptStringWithKey>>,
     u"Encrypted value."},
    {u"Decrypt", u"Decrypt string using blowfish", Anew<WithKey<&ICZAction::DecryptStringWithKey>>,
     u"Decrypted value."},
    {u"RemoveFileExt", u"Remove the file extension from a filename", Plain<RemoveFileExt>,
     u"Removed file extension from value."},
};
// This compares counts only: a missing row stops the build, but two swapped rows do not. It names
// the last enumerator, so one added after that must be named here instead.
static_assert(std::size(Modifiers) == static_cast<size_t>(TCZSetVariableModifier::smRemoveFileExt) + 1);

}  // namespace

// The index is not checked, so the argument must be a declared enumerator. The reference is to a
// static table and can be kept.
const TVariableModifier& ModifierOf(TCZSetVariableModifier modifier) { return Modifiers[static_cast<int>(modifier)]; }

}  // namespace Norvik::Core
