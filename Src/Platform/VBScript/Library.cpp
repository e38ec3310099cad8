/*
 * Resolves the names a script uses to built-in functions and constants, and runs a built-in
 * function under the rules its table row states. `FindBuiltIn` gathers the rows of the seven
 * families into one map; `CallBuiltIn` checks the argument count and the call form, then `Answer`
 * unwraps objects, settles Null and runs the row's function over a `TCall`. Conversions made on
 * the way overwrite the argument slots, so later steps see the converted values. The error
 * object's members are described here too, and its `Raise` starts from whatever the last error
 * left in `Info`.
 */
#include "Platform/VBScript/Library.h"

#include <algorithm>

namespace Norvik::VBScript {
namespace {

// `FindConstant` builds the answer from the `int16_t` as it stands, so the width is part of what a
// script gets. A value outside -32768 to 32767 has to go into `LongConstants`.
constexpr std::pair<StringView, int16_t> IntegerConstants[] = {{u"vbBinaryCompare", 0},
                                                               {u"vbTextCompare", 1},
                                                               {u"vbDatabaseCompare", 2},

                                                               {u"vbSunday", 1},
                                                               {u"vbMonday", 2},
                                                               {u"vbTuesday", 3},
                                                               {u"vbWednesday", 4},
                                                               {u"vbThursday", 5},
                                                               {u"vbFriday", 6},
                                                               {u"vbSaturday", 7},
                                                               {u"vbUseSystem", 0},
                                                               {u"vbUseSystemDayOfWeek", 0},
                                                               {u"vbFirstJan1", 1},
                                                               {u"vbFirstFourDays", 2},
                                                               {u"vbFirstFullWeek", 3},

                                                               {u"vbGeneralDate", 0},
                                                               {u"vbLongDate", 1},
                                                               {u"vbShortDate", 2},
                                                               {u"vbLongTime", 3},
                                                               {u"vbShortTime", 4},

                                                               {u"vbOKOnly", 0},
                                                               {u"vbOKCancel", 1},
                                                               {u"vbAbortRetryIgnore", 2},
                                                               {u"vbYesNoCancel", 3},
                                                               {u"vbYesNo", 4},
                                                               {u"vbRetryCancel", 5},
                                                               {u"vbCritical", 16},
                                                               {u"vbQuestion", 32},
                                                               {u"vbExclamation", 48},
                                                               {u"vbInformation", 64},
                                                               {u"vbDefaultButton1", 0},
                                                               {u"vbDefaultButton2", 256},
                                                               {u"vbDefaultButton3", 512},
                                                               {u"vbDefaultButton4", 768},
                                                               {u"vbApplicationModal", 0},
                                                               {u"vbSystemModal", 4096},
                                                               {u"vbOK", 1},
                                                               {u"vbCancel", 2},
                                                               {u"vbAbort", 3},
                                                               {u"vbRetry", 4},
                                                               {u"vbIgnore", 5},
                                                               {u"vbYes", 6},
                                                               {u"vbNo", 7},

                                                               {u"vbUseDefault", -2},
                                                               {u"vbTrue", -1},
                                                               {u"vbFalse", 0},

                                                               {u"vbEmpty", 0},
                                                               {u"vbNull", 1},
                                                               {u"vbInteger", 2},
                                                               {u"vbLong", 3},
                                                               {u"vbSingle", 4},
                                                               {u"vbDouble", 5},
                                                               {u"vbCurrency", 6},
                                                               {u"vbDate", 7},
                                                               {u"vbString", 8},
                                                               {u"vbObject", 9},
                                                               {u"vbError", 10},
                                                               {u"vbBoolean", 11},
                                                               {u"vbVariant", 12},
                                                               {u"vbDataObject", 13},
                                                               {u"vbDecimal", 14},
                                                               {u"vbByte", 17},
                                                               {u"vbArray", 8192}};

// The colours keep red in the lowest byte and blue in the third, so `vbRed` is 0xFF and `vbBlue`
// 0xFF0000. 0x80040000 is above `INT32_MAX`, hence the cast, which makes it -2147221504.
constexpr std::pair<StringView, int32_t> LongConstants[] = {{u"vbBlack", 0},
                                                            {u"vbRed", 0xFF},
                                                            {u"vbGreen", 0xFF00},
                                                            {u"vbYellow", 0xFFFF},
                                                            {u"vbBlue", 0xFF0000},
                                                            {u"vbMagenta", 0xFF00FF},
                                                            {u"vbCyan", 0xFFFF00},
                                                            {u"vbWhite", 0xFFFFFF},
                                                            {u"vbMsgBoxHelpButton", 0x4000},
                                                            {u"vbMsgBoxSetForeground", 0x10000},
                                                            {u"vbMsgBoxRight", 0x80000},
                                                            {u"vbMsgBoxRtlReading", 0x100000},
                                                            {u"vbObjectError", static_cast<int32_t>(0x80040000)}};

// `vbNullChar` needs its explicit length of 1: a view made from the bare literal would stop at the
// terminator and hold nothing.
constexpr std::pair<StringView, StringView> TextConstants[] = {
    {u"vbCr", u"\r"},       {u"vbCrLf", LineBreak},    {u"vbFormFeed", u"\f"},
    {u"vbLf", u"\n"},       {u"vbNewLine", LineBreak}, {u"vbNullChar", {u"\0", 1}},
    {u"vbNullString", u""}, {u"vbTab", u"\t"},         {u"vbVerticalTab", u"\v"}};

/// There is no script debugger to write to.
class TDebugObject final : public TLibraryObject {
  CZ_SCRIPT_OBJECT(TDebugObject)

 public:
  StringView TypeName() const override { return u"Object"; }
};

// Both methods take the raw argument list and ignore it, so a script's debug output has no effect
// here.
void TDebugObject::DescribeMembers(TDispatchBuilder<TDebugObject>& self) {
  for (const StringView name : {u"Write", u"WriteLine"}) self.Method(name, [](TDebugObject&, TScriptMethodArgs) {});
}

/// What is left out is taken from the error before, unless that was cleared.
void RaiseError(TErrObject& err, Variant number, std::optional<Variant> source, std::optional<Variant> description,
                std::optional<Variant> helpFile, std::optional<Variant> helpContext) {
  // An argument can be missing in two ways: the optional is empty, or it holds the mark of an
  // argument skipped between commas, as in `Err.Raise 5, , "text"`. Both keep the inherited value.
  const auto isGiven = [](const std::optional<Variant>& argument) { return argument && !IsOmitted(*argument); };
  // Works on a copy, so `err.Info` stays as it was if the number is refused or a conversion below
  // fails. The new error leaves in the exception, not through `err`.
  TErrorInfo info = err.Info;
  info.Number = LanguageErrorNumber(ToLong(number));
  // Tests the number after `LanguageErrorNumber` has mapped it: 0 and 65536 are refused, 65535
  // passes.
  if (info.Number == 0 || info.Number > 0xFFFF) Raise(TError::InvalidCall);
  if (info.Source.empty()) info.Source = RuntimeErrorSource;
  // Must follow the final number, which picks the text. An inherited description wins over it:
  // while `Info` still holds the text of error 13, raising 11 without a description reports the
  // text of 13.
  if (info.Description.empty()) info.Description = ErrorText(info.Number);
  if (isGiven(source)) info.Source = ToText(*source);
  if (isGiven(description)) info.Description = ToText(*description);
  if (isGiven(helpFile)) info.HelpFile = ToText(*helpFile);
  if (isGiven(helpContext)) info.HelpContext = ToLong(*helpContext);
  throw EVBScriptError(std::move(info));
}

/// The value, once an object argument stands for its default member and a Null decides where it does.
Variant Answer(const TBuiltIn& builtIn, IRunServices& run, TScriptMethodArgs arguments) {
  // Asks `Target()`, the same view of an argument that `TCall::operator[]` gives to the functions.
  const auto isObject = [](const Variant& argument) { return argument.Target().IsObject(); };
  // Functions that inspect must receive the object itself, or `IsObject` would be asked about its
  // default member. For the others one object is enough to pass the whole list through `Plain`.
  // This comes before the Null test, so that an object whose default member is Null counts as
  // Null.
  if (builtIn.OnNull != TOnNull::Inspects && std::ranges::any_of(arguments, isObject)) {
    for (Variant& argument : arguments) argument = Plain(argument);
  }
  // The comparison with `First` yields 1 or 0, so this is how many leading arguments can turn the
  // answer into Null: three for a `DateDiff` with three arguments, one for `Hex`, none for `CInt`.
  // A row marked `First` must require at least one argument, since `first(1)` may not be taken
  // from an empty list.
  const size_t deciding = builtIn.OnNull == TOnNull::Any ? arguments.size() : builtIn.OnNull == TOnNull::First;
  if (std::ranges::any_of(arguments.first(deciding),
                          [](const Variant& argument) { return argument.Target().IsNull(); }))
    return Variant::Null();
  // Reached with a Null argument too when the row says `Raises` or `Inspects`; the function then
  // deals with it itself.
  TCall call(run, arguments);
  return builtIn.Function(call);
}

}  // namespace

void TErrObject::DescribeMembers(TDispatchBuilder<TErrObject>& self) {
  // Makes a readable and writable property from a pointer to a field. `Value` is deduced from the
  // field, so the setter's parameter has the field's own type. The returned table entry lets a
  // caller chain `Default()`.
  const auto field = [&]<class Value>(StringView name, Value TErrorInfo::*member) -> TDispatchTable& {
    return self.Property(
        name, [member](TErrObject& err) { return err.Info.*member; },
        [member](TErrObject& err, Value value) { err.Info.*member = value; });
  };
  // As the default member, the number is what `Err` stands for where a plain value is wanted, as
  // in `If Err Then`.
  field(u"Number", &TErrorInfo::Number).Default();
  field(u"Description", &TErrorInfo::Description);
  field(u"Source", &TErrorInfo::Source);
  field(u"HelpFile", &TErrorInfo::HelpFile);
  field(u"HelpContext", &TErrorInfo::HelpContext);
  self.Method(u"Raise", RaiseError);
  // Resets every field at once, which leaves the next `Raise` nothing to inherit.
  self.Method(u"Clear", [](TErrObject& err) { err.Info = {}; });
}

// Converts in place: a value that is not text, or text that `HasOddByte` reports, is replaced in
// its slot by its `ToText` form. The returned view therefore points at something that outlives
// this method, and a second call need not convert a number again. Afterwards `operator[]` shows
// the text, so a function that needs the original type has to look at it first.
StringView TCall::Text(size_t index) {
  const Variant& value = (*this)[index];
  if (!value.IsText() || HasOddByte(value.Text())) FArguments[index] = ToText(value);
  return FArguments[index].Text();
}

// Both bounds are included. The default replaces only an argument that was left out, and is
// returned without a range check. `IgnoresCase` shows the effect: left out gives 0, while a given
// 2 is an invalid call.
int32_t TCall::LongIn(size_t index, int32_t least, int32_t most, std::optional<int32_t> otherwise) const {
  if (otherwise && !Has(index)) return *otherwise;
  const int32_t value = Long(index);
  if (value < least || value > most) Raise(TError::InvalidCall);
  return value;
}

// Has to run before the function converts anything, as the first failing step decides the error:
// `MonthName(13, Null)` reports the Null, not the 13. An `index` at or past the end does nothing,
// so left-out trailing arguments need no test.
void TCall::RefuseNullFrom(size_t index) const {
  for (; index < Count(); ++index) {
    if ((*this)[index].IsNull()) Raise(TError::InvalidUseOfNull);
  }
}

const TBuiltIn* FindBuiltIn(StringView name) {
  // Built once, on the first call, and never freed, so lookups still work while static objects are
  // being destroyed.
  static const auto& table = *new TTextMap<const TBuiltIn*>([] {
    TTextMap<const TBuiltIn*> rows;
    for (const auto family : {ConversionFunctions, TextFunctions, ArrayFunctions, NumberFunctions, DateFunctions,
                              FormatFunctions, SystemFunctions}) {
      // The map keeps addresses of rows, so each family must return a span over a table with
      // static lifetime.
      for (const TBuiltIn& row : family()) rows.emplace(row.Name, &row);
    }
    return rows;
  }());
  // `FindValue` points at the stored pointer, hence the two levels; an unknown name ends as null.
  const TBuiltIn* const* row = FindValue(table, name);
  return row ? *row : nullptr;
}

std::optional<Variant> FindConstant(StringView name) {
  if (SameText(name, u"Debug")) return New<TDebugObject>();
  // Spares other names the scan of three tables. A constant whose name lacks this prefix would
  // never be found, even if a table listed it.
  if (!StartsWithText(name, u"vb")) return std::nullopt;
  std::optional<Variant> found;
  // Generic because the tables differ in value type; each match goes into the Variant with the
  // type of its own table.
  const auto search = [&](const auto& constants) {
    for (const auto& [each, value] : constants) {
      if (SameText(each, name)) found = value;
    }
  };
  search(IntegerConstants);
  search(LongConstants);
  search(TextConstants);
  return found;
}

Variant CallBuiltIn(const TBuiltIn& builtIn, IRunServices& run, TScriptMethodArgs arguments, TCalledAs how) {
  // Counts slots, including those skipped between commas, and does so before any argument is
  // converted.
  if (arguments.size() < builtIn.Least || arguments.size() > builtIn.Most) Raise(TError::WrongArguments, builtIn.Name);
  // Refused before the function runs, so `x = Randomize` fails without touching the random state.
  // The opposite misuse is only refused after the call.
  if (how == TCalledAs::Value && builtIn.Form == TCallForm::StatementOnly) Raise(TError::TypeMismatch, builtIn.Name);
  Variant result = Answer(builtIn, run, arguments);
  // A conversion that stands as a statement converts first, so that its argument's own error wins.
  if (how == TCalledAs::Statement && builtIn.Form == TCallForm::ValueOnly) Raise(TError::UnsupportedType);
  return result;
}

}  // namespace Norvik::VBScript
