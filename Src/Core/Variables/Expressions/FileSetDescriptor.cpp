/*
 * Gives expressions the members of a file set. `TryGetMember` looks in the table of members first
 * and then tries the older colon form; both produce their text through `TListStyle`, which fetches
 * names only by way of the guard. The two forms differ in how they treat bad input: functions
 * throw, while the colon form falls back or finds no member.
 */
#include "Core/Variables/Expressions/FileSetDescriptor.h"

#include "Core/Variables/Expressions/ValueDescriptors.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Format.h"
#include "Platform/Rtl/StringList.h"

namespace Norvik::Core {
namespace {

using enum TMemberKind;
using enum TValueType;

/// The word for a quote or a separator is its name without the prefix, in lower case.
template <NamedEnum E>
std::optional<E> FindWord(StringView word) {
  // The first enumerator supplies the prefix: "semicolon" becomes "spsemicolon", which finds
  // `spSemiColon` because the search ignores case.
  const std::optional<E> value = FindEnum<E>(EnumName(E{}).substr(0, 2) + word);
  // The word itself must be in lower case, so "Comma" is refused. "other" is refused as well,
  // since it has no separator text; "none" is accepted.
  return word == LowerCase(word) && word != u"other" ? value : std::nullopt;
}

template <NamedEnum E>
E RequireWord(StringView word, StringView complaint) {
  const std::optional<E> value = FindWord<E>(word);
  if (!value) throw Exception(Format(complaint, word));
  return *value;
}

/// The names are handed on only when the guard lets the base directory through, so that none that references giving
/// nothing or the root found reaches a property.
std::vector<String> NamesOf(IExpressionFileSet& files) {
  // Has to precede the reading of the names, since a base directory that is refused must yield
  // none.
  Os::GuardSource(files.GetWrittenBaseDirectory());
  return files.GetFileNames();
}

String NameOf(IExpressionFileSet& files, int index) {
  Os::GuardSource(files.GetWrittenBaseDirectory());
  return files.GetFileName(index);
}

std::optional<int> FindIndex(IExpressionFileSet& files, StringView text) {
  const std::optional<int> index = TryStrToInt(text);
  // Indexes count from 0: with 3 files "2" is valid, while "3", "-1" and text that is no number
  // give nothing.
  return index && *index >= 0 && *index < files.GetCount() ? index : std::nullopt;
}

struct TListStyle {
  TFileSetQuoteType Quote{TFileSetQuoteType::qtNone};
  TFileSetSepType Separator{TFileSetSepType::spNone};

  static TListStyle Of(IExpressionFileSet& files) { return {files.GetOutputQuoting(), files.GetOutputSeparator()}; }

  String List(IExpressionFileSet& files) const {
    return JoinFileNames(NamesOf(files), Quote, SeparatorText(Separator));
  }
  String File(IExpressionFileSet& files, int index) const {
    return QuoteText(Quote) + NameOf(files, index) + QuoteText(Quote);
  }
};

Variant AllFiles(TFileSetDescriptor& self, TArguments arguments) {
  if (arguments.size() > 2) {
    throw Exception(
        Format(u"No known definition of AllFiles takes [%d] argument(s). AllFiles function is defined as "
               u"AllFiles(quoteChr : TFileSetQuoteType = None; sepType: TFileSetSepType = None).",
               arguments.size()));
  }
  // Arguments replace parts of the set's own style, so with a quote argument alone the set's
  // separator still applies.
  TListStyle style = TListStyle::Of(*self.FileSet);
  if (!arguments.empty()) {
    style.Quote = RequireWord<TFileSetQuoteType>(
        arguments[0],
        u"Invalid FileSet quote type. AllFiles accepts 'double, single, or none', the requested quote type [%s] is "
        u"invalid.");
  }
  if (arguments.size() == 2) {
    style.Separator = RequireWord<TFileSetSepType>(
        arguments[1],
        u"Invalid FileSet seperator type. AllFiles accepts 'CRLF, CR, LF, Comma, Space, Tab, Colon, SemiColon, or "
        u"None', the requested seperator type [%s] is invalid.");
  }
  return style.List(*self.FileSet);
}

Variant OneFile(TFileSetDescriptor& self, TArguments arguments) {
  if (arguments.empty() || arguments.size() > 2) {
    throw Exception(
        Format(u"No known definition of File takes [%d] argument(s). File function is defined as File(fileIndex : "
               u"integer; quoteChr : TFileSetQuoteType = None).",
               arguments.size()));
  }
  const std::optional<int> index = FindIndex(*self.FileSet, arguments[0]);
  if (!index) {
    throw Exception(
        Format(u"Invalid FileSet index. The fileset contains [%d] items, the requested index [%s] is invalid.",
               self.FileSet->GetCount(), arguments[0]));
  }
  // Unlike `AllFiles`, this starts without quotes, whatever quoting the set has.
  TListStyle style;
  if (arguments.size() == 2) {
    style.Quote = RequireWord<TFileSetQuoteType>(
        arguments[1],
        u"Invalid FileSet quote type. Files accepts 'double, single, or none', the requested quote type [%s] is "
        u"invalid.");
  }
  return style.File(*self.FileSet, *index);
}

Variant Count(TFileSetDescriptor& self, TArguments) { return self.FileSet->GetCount(); }
Variant IsEmpty(TFileSetDescriptor& self, TArguments) { return self.FileSet->GetCount() == 0; }

constexpr TMember<TFileSetDescriptor> Members[] = {
    {u"Count", Property, Integer, Count},
    {u"IsEmpty", Property, Boolean, IsEmpty},
    {u"AllFiles", Function, TextResult, AllFiles},
    {u"File", Function, TextResult, OneFile},
};

/// What the options after the first colon of an older form ask for. Without any, the set's own style.
TListStyle ColonStyle(IExpressionFileSet& files, StringView name) {
  const size_t colon = name.find(u':');
  if (colon == StringView::npos) return TListStyle::Of(files);

  // Once there is a colon, the set's own style no longer counts: "AllFiles:sep=comma" lists names
  // without quotes even if the set has them.
  TListStyle style;
  for (const StringView option : SplitAt(name.substr(colon + 1), u':')) {
    // Without an equals sign this is the whole option, which then matches neither prefix below and
    // is ignored.
    const StringView word = option.substr(option.find(u'=') + 1);
    // An unknown word means no quotes rather than an error.
    if (option.starts_with(u"quote=")) style.Quote = FindWord<TFileSetQuoteType>(word).value_or(TListStyle().Quote);
    if (option.starts_with(u"sep=")) style.Separator = FindWord<TFileSetSepType>(word).value_or(TListStyle().Separator);
  }
  return style;
}

std::optional<String> ColonForm(IExpressionFileSet& files, StringView name) {
  // Tested first because "AllFiles" also contains "File".
  if (ContainsText(name, u"AllFiles")) return ColonStyle(files, name).List(files);
  if (!ContainsText(name, u"File")) return std::nullopt;

  const StringView rest = name.substr(StringView(u"File").size());
  // For "File0:quote=single" the rest is "0:quote=single", which gives index 0 and single quotes.
  // Plain "File0" takes the set's own quotes, where "File(0)" has none.
  const std::optional<int> index = FindIndex(files, rest.substr(0, rest.find(u':')));
  return index ? std::optional(ColonStyle(files, rest).File(files, *index)) : std::nullopt;
}

}  // namespace

std::vector<String> TFileSetDescriptor::GetMemberNames() const { return MemberNames(Members); }

Ref<IDescriptor> TFileSetDescriptor::TryGetMember(StringView name) {
  if (Ref<IDescriptor> member = BindMember(*this, Members, name)) return member;
  // The text is worked out during the lookup, guard included, so the member holds a finished
  // value.
  const std::optional<String> text = ColonForm(*FileSet, name);
  return text ? TextProperty(Os::TTracedText::Data(*text)) : nullptr;
}

// A reference to the set itself lists the names without its output quotes or separator.
Variant TFileSetDescriptor::GetValue() { return TStringList(NamesOf(*FileSet)).GetText(); }

}  // namespace Norvik::Core
