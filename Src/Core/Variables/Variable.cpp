/*
 * Holds a variable's fields behind a lock, converts what is set to the variable's type, works out
 * macros and defaults through an expander, and keeps mirrored variables in step with the process
 * environment. Reads gather type, value, format and record into one `TVariableReading`, which
 * makes the text only when it is asked for. A proxy works on the fields of the variable that it
 * stands for, but has a scope, a namespace and an expander of its own. Changes to values go into a
 * journal shared by the whole process, so that a cache elsewhere can catch up without reading
 * every variable again. An expander must be set before a macro is read or a variable outside the
 * environment scope is reset.
 */
#include "Core/Variables/Variable.h"

#include <array>

#include "Core/Serialization/Clone.h"
#include "Core/Variables/Expressions/ExpressionExpander.h"
#include "Core/Variables/VariableNamespace.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Kernel/Environment.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Finally.h"
#include "Platform/Rtl/Format.h"
#include "Platform/Text/Conversions.h"

namespace Norvik::Core {
namespace {

using enum TVariableType;
using enum TVariableScope;

// Rises each time a variable becomes or stops being a password or a macro, so that a list of such
// variables can be checked for staleness by one comparison.
std::atomic<uint64_t> CurrentKindsVersion = 0;
/// How many variables are passwords, and how many macros, now; proxies are not counted.
std::atomic<int64_t> PasswordCount = 0;
std::atomic<int64_t> MacroCount = 0;

/// Notes that a variable's own type changed from `old` to `type`.
void NoteTypeChange(TVariableType old, TVariableType type) {
  // Only a step into or out of `btPassword` counts: from `btString` to `btInteger` nothing
  // happens, from `btString` to `btPassword` the count rises by one.
  if ((old == btPassword) == (type == btPassword)) return;
  PasswordCount.fetch_add(type == btPassword ? 1 : -1, std::memory_order_acq_rel);
  // The version follows the count, so that one who sees the new version also sees the new count.
  ++CurrentKindsVersion;
}

void NoteMacroChange(bool old, bool isMacro) {
  if (old == isMacro) return;
  MacroCount.fetch_add(isMacro ? 1 : -1, std::memory_order_acq_rel);
  ++CurrentKindsVersion;
}

/// The last changes of variables, so that one who gathered their values can catch up with only those.
class TChangeJournal {
 public:
  // The slot is filled before the count is released, so a reader that sees a count of 8 finds
  // change 7 in its place. The lock keeps two writers from taking the same number.
  void Note(const IVariable* variable) {
    const std::scoped_lock lock(FLock);
    const uint64_t count = FCount.load(std::memory_order_relaxed);
    FChanged[count % FChanged.size()].store(variable, std::memory_order_release);
    FCount.store(count + 1, std::memory_order_release);
  }

  uint64_t Count() const { return FCount.load(std::memory_order_acquire); }

  /// Without the lock, as a script asks after each of its sets: the one slot that a writer may be filling is that of
  /// the change a whole turn before the count, which is never answered.
  const IVariable* At(uint64_t at) const {
    // Null for a change that has not happened yet as well as for one that is too old; a caller
    // that needs to tell them apart compares with `Count`.
    if (at >= Count()) return nullptr;
    const IVariable* const changed = FChanged[at % FChanged.size()].load(std::memory_order_acquire);
    // The count is read again after the slot, because writers may have gone round meanwhile. With
    // 4096 slots, change 0 is answered up to a count of 4095 and refused from 4096 on, when its
    // slot may be being overwritten.
    return Count() - at < FChanged.size() ? changed : nullptr;
  }

  // The changes from number `since` up to the count, oldest first; a variable that changed twice
  // is in it twice. With `since` 10 and a count of 13 it gives changes 10, 11 and 12. Without a
  // value the caller has to gather everything anew.
  std::optional<std::vector<const IVariable*>> Since(uint64_t since) const {
    const std::scoped_lock lock(FLock);
    const uint64_t count = FCount.load(std::memory_order_relaxed);
    // The lock keeps writers out, so a full turn of 4096 changes can still be answered here, one
    // more than `At` allows. A `since` beyond the count wraps round to a huge difference and is
    // refused too.
    if (count - since > FChanged.size()) return std::nullopt;
    std::vector<const IVariable*> changed;
    changed.reserve(count - since);
    for (uint64_t at = since; at < count; ++at)
      changed.push_back(FChanged[at % FChanged.size()].load(std::memory_order_relaxed));
    return changed;
  }

 private:
  mutable std::mutex FLock;
  std::atomic<uint64_t> FCount{0};
  // Plain pointers that own nothing and stay after their variable is destroyed: compare them with
  // variables that you hold, and do not follow them.
  std::array<std::atomic<const IVariable*>, 4096> FChanged{};
};

// Built at its first use, so a variable that changes while static objects are still being
// initialised finds it ready.
TChangeJournal& Changes() {
  static TChangeJournal journal;
  return journal;
}

// For readings: a value with no text form, such as an object, shows as empty instead of failing.
// `RequireText` is the strict counterpart for values being set.
String TextOrEmpty(const Variant& value) {
  return TVariantUtils::VarCanConvertToString(value) ? value.AsString() : String();
}

String RequireText(const Variant& value) {
  if (!TVariantUtils::VarCanConvertToString(value)) throw EConvertError(u"Cannot convert value to string");
  return value.AsString();
}

/// The moment that a script's date object stands for.
std::optional<TDateTime> ReadScriptDate(const Variant& value) {
  static constexpr std::pair<StringView, int TDateTimeParts::*> Getters[] = {
      {u"getDate", &TDateTimeParts::Day},
      {u"getMonth", &TDateTimeParts::Month},
      {u"getFullYear", &TDateTimeParts::Year},
      {u"getHours", &TDateTimeParts::Hour},
      {u"getMinutes", &TDateTimeParts::Minute},
      {u"getSeconds", &TDateTimeParts::Second},
      {u"getMilliseconds", &TDateTimeParts::MilliSecond},
  };
  // Anything that cannot be called by name is no script date, and `Convert` then falls back to the
  // ordinary date conversion.
  const Ref<ICallByName> object = value.IsObject() ? value.AsObject().As<ICallByName>() : nullptr;
  if (!object) return std::nullopt;

  TDateTimeParts parts;
  for (const auto& [getter, part] : Getters) {
    const std::optional<Variant> result = object->CallByName(getter);
    const std::optional<int32_t> number = result ? TryStrToInt(TextOrEmpty(*result)) : std::nullopt;
    // One getter that is missing or answers no whole number rejects the whole object, so that no
    // date is made of half its parts.
    if (!number) return std::nullopt;
    parts.*part = *number;
  }
  // 0 becomes 1 and 11 becomes 12. The limit keeps the addition from overflowing on a huge number,
  // and such a month ends as 13.
  parts.Month = std::min(parts.Month, 12) + 1;  // scripts count months from 0
  return TryEncodeDateTime(parts);
}

// Throws with the variable's name in the message, since the system's own error does not tell which
// variable failed.
void WriteEnvironment(StringView name, StringView text) {
  try {
    Os::SetEnvironmentVariable(name, text);
  } catch (const Exception& error) {
    throw Exception(
        Format(u"Unable to set environment variable %s\r\n%s\r\nNOTE : This may indicate that the value is too large "
               u"to fit in an eviroment variable (the windows error message is uninformative!",
               name, error.Message()));
  }
}

/// An empty text removes the entry.
void MirrorToEnvironment(StringView name, StringView text) {
  if (text.empty()) {
    Os::RemoveEnvironmentVariable(name);
  } else {
    WriteEnvironment(name, text);
  }
}

/// A password may hold a stray "%" or "$(", and the error would show it.
String ExpandPassword(const TVariableExpanderFunc& expander, IVariableNameSpace* variables, StringView text,
                      IVariableAntiRecursion& guard) {
  // Errors are always raised here, whatever mode the caller of the evaluation chose, so that a
  // failed expansion is noticed and the password is taken literally.
  try {
    return expander(variables, text, guard, TExpandErrors::Raise);
  } catch (const Exception&) {
    return String(text);
  }
}

/// While a file is being read the namespaces have no project yet, but the objects have their root.
Crypto::TCryptoAlgorithm CipherOf(const IVariable& variable) {
  // Looks in turn at the namespace's project, the variable's root and the namespace's root, and
  // takes Blowfish when none is a project. Encrypting and decrypting both ask here, and a stored
  // password reads back only if both get the same answer.
  const Ref<IVariableNameSpace> variables = variable.GetVariableNamespace();
  Ref<IExpressionProject> project = variables ? variables->GetProject() : nullptr;
  if (!project) project = variable.GetRootObject().As<IExpressionProject>();
  if (!project && variables) project = variables->GetRootObject().As<IExpressionProject>();
  return project ? project->GetCryptoAlgorithm() : Crypto::TCryptoAlgorithm::Blowfish;
}

}  // namespace

// Verbatim readings, which are macros and mirrored variables, ignore the format. A date is
// formatted even with an empty pattern, while passwords, Booleans and variants never are.
String TVariableReading::Text() const {
  if (IsVerbatim) return TextOrEmpty(Value);
  if (Type == btDateTime) return FormatDateTime(FormatString, Value.AsDateTime());
  if (!FormatString.empty()) {
    if (Type == btString) return Format(FormatString, Value.Text());
    if (Type == btInteger) return Format(FormatString, Value.AsInt64());
    if (Type == btDouble) return Format(FormatString, Value.AsDouble());
  }
  return TextOrEmpty(Value);
}

// Keeps the record on just the stretch of a formatted text that came from the value; what the
// pattern adds is marked as data. Where no format applies, the whole text carries the record.
Os::TTracedText TVariableReading::Traced() const {
  String text = Text();
  if (!Trace || IsVerbatim || Type != btString || FormatString.empty()) return {std::move(text), Trace};
  // Where the value stands in the formatted text is where the format puts a mark that no text holds.
  constexpr char16_t Mark = u'\uFDD0';
  const Os::TTracedText value(Value.Text(), Trace);
  std::vector<Os::TTracedText> pieces;
  // The pattern is run with the mark in place of the value and then cut there: "[%s]" gives the
  // pieces "[" and "]", and the value goes back between them.
  for (const String& piece : SplitAt(Format(FormatString, StringView(&Mark, 1)), Mark)) {
    if (!pieces.empty()) pieces.push_back(value);
    pieces.push_back(Os::TTracedText::Data(piece));
  }
  Os::TTracedText formatted = Os::TTracedText::Join(pieces, {});
  // The rebuilt text counts only if it equals the real one. For "abc" under "%10s" the mark was
  // padded with 9 blanks but the value with 7, so the two differ and the value is searched for
  // instead.
  if (formatted.Text() == text) return formatted;
  // A width or a precision shapes the value itself: it stands where it is found, or leads the whole text.
  if (const size_t at = text.find(value.Text()); at != String::npos && !value.empty()) {
    const Os::TTracedText parts[] = {Os::TTracedText::Data(text.substr(0, at)), value,
                                     Os::TTracedText::Data(text.substr(at + value.size()))};
    return Os::TTracedText::Join(parts, {});
  }
  // Reached when the value is no longer whole in the text, as when "%.2s" cuts "abc" to "ab": the
  // record then covers all of it.
  return {std::move(text), Trace};
}

// Access to the fields for as long as the object lives. In `Fields()->Name` the lock is held to
// the end of the full expression, so no reference into the fields may be kept beyond that. The
// mutex is recursive because methods that hold it call others that take it again.
class TCustomVariable::TLockedFields {
 public:
  explicit TLockedFields(const TCustomVariable& owner) : FLock(owner.FLock), FFields(owner.FFields) {}
  TFields* operator->() const { return &FFields; }
  TFields& operator*() const { return FFields; }

 private:
  std::unique_lock<std::recursive_mutex> FLock;
  TFields& FFields;
};

/// What a default value comes to.
struct TCustomVariable::TEvaluation {
  // The type that the value was converted to. It travels with the value, so that the result is
  // stored in the matching slot even if the variable's type changes meanwhile.
  TVariableType Type;
  Variant Value;
  /// The expanded default, before it was converted.
  String Text;
  /// The record that its expansion made.
  Os::TTrace Trace;
};

// Strings and passwords share a slot, so a switch between them keeps the text. The other types
// have slots of their own, and a change of type shows what that slot last held, without any
// conversion.
Variant& TCustomVariable::TFields::ValueOf(TVariableType type) {
  switch (type) {
    case btString:
    case btPassword: return StringValue;
    case btInteger: return IntValue;
    case btDouble: return DoubleValue;
    case btDateTime: return DateTimeValue;
    case btBoolean: return BoolValue;
    default: return VariantValue;
  }
}

TCustomVariable::TCustomVariable(Ref<IVariable> proxied) : FProxied(std::move(proxied)) {}

// Takes the variable out of the counts. It uses `FFields` and not `Fields()`, so that the end of a
// proxy does not discount the variable behind it, which lives on.
TCustomVariable::~TCustomVariable() {
  NoteTypeChange(FFields.Type, btVariant);
  NoteMacroChange(FFields.IsMacro, false);
}

void TCustomVariable::Describe(TClassBuilder<TCustomVariable>&) {}

TCustomVariable::TLockedFields TCustomVariable::Fields() const { return TLockedFields(FProxied ? *FProxied : *this); }

String TCustomVariable::GetName() const { return Fields()->Name; }
void TCustomVariable::SetName(StringView name) { Fields()->Name = name; }
String TCustomVariable::GetGroupName() const { return Fields()->GroupName; }
void TCustomVariable::SetGroupName(StringView name) { Fields()->GroupName = name; }
String TCustomVariable::GetComment() const { return Fields()->Comment; }
void TCustomVariable::SetComment(StringView comment) { Fields()->Comment = comment; }
String TCustomVariable::GetDefaultValue() const { return Fields()->DefaultValue; }
void TCustomVariable::SetDefaultValue(StringView text) {
  {
    // A plain default has no expansion behind it, so an earlier record is dropped with the text
    // that it described.
    const TLockedFields fields = Fields();
    fields->DefaultValue = text;
    fields->DefaultTrace = {};
  }
  NoteChange();
}

// For a default that was already expanded elsewhere: `EvaluateDefault` brings the record back when
// expanding the text again changes nothing.
void TCustomVariable::SetExpandedDefault(const Os::TTracedText& expanded) {
  {
    const TLockedFields fields = Fields();
    fields->DefaultValue = expanded.Text();
    fields->DefaultTrace = expanded.Trace();
  }
  NoteChange();
}
String TCustomVariable::GetFormatString() const { return Fields()->FormatString; }
void TCustomVariable::SetFormatString(StringView pattern) {
  Fields()->FormatString = pattern;
  NoteChange();
}
bool TCustomVariable::GetMakeEnv() const { return AtomicFields().MakeEnv; }
void TCustomVariable::SetMakeEnv(bool makeEnv) {
  Fields()->MakeEnv = makeEnv;
  NoteChange();
}
bool TCustomVariable::GetIsPersistent() const { return Fields()->IsPersistent; }
void TCustomVariable::SetIsPersistent(bool isPersistent) { Fields()->IsPersistent = isPersistent; }
bool TCustomVariable::GetCanonicalizePath() const { return Fields()->CanonicalizePath; }
void TCustomVariable::SetCanonicalizePath(bool canonicalize) { Fields()->CanonicalizePath = canonicalize; }
TVariableType TCustomVariable::GetVariableType() const { return AtomicFields().Type; }
bool TCustomVariable::GetIsMacro() const { return AtomicFields().IsMacro; }
TVarType TCustomVariable::GetVariantType() const { return Fields()->VariantValue.Type(); }

void TCustomVariable::SetVariableType(TVariableType type) {
  // The old type is swapped out and counted under one lock, which lasts to the end of the
  // statement, so two threads changing the type cannot both count the same step.
  NoteTypeChange(std::exchange(Fields()->Type, type), type);
  NoteChange();
}

void TCustomVariable::SetIsMacro(bool isMacro) {
  NoteMacroChange(std::exchange(Fields()->IsMacro, isMacro), isMacro);
  NoteChange();
}

uint64_t TCustomVariable::KindsVersion() { return CurrentKindsVersion; }

bool TCustomVariable::PasswordsExist() { return PasswordCount.load(std::memory_order_acquire) > 0; }

bool TCustomVariable::MacrosExist() { return MacroCount.load(std::memory_order_acquire) > 0; }

uint64_t TCustomVariable::ChangeCount() { return Changes().Count(); }

std::optional<std::vector<const IVariable*>> TCustomVariable::ChangedSince(uint64_t since) {
  return Changes().Since(since);
}

const IVariable* TCustomVariable::ChangeAt(uint64_t at) { return Changes().At(at); }

// A proxy notes the variable that holds the fields, as that is the one whose value changed for all
// its proxies.
void TCustomVariable::NoteChange() const { Changes().Note(FProxied ? FProxied.Get() : this); }

// One lock covers both parts, so the name is never put together from two states. Without a
// namespace it starts with the dot.
String TCustomVariable::GetFullName() const {
  const TLockedFields fields = Fields();
  return fields->NamespaceName + u"." + fields->Name;
}

// Encrypts the default value, not the current one.
String TCustomVariable::GetEncryptedValue() const {
  return Crypto::TCryptoUtils::EncryptString(CipherOf(*this), GetDefaultValue());
}

void TCustomVariable::SetEncryptedValue(StringView cipherText) {
  SetDefaultValue(Crypto::TCryptoUtils::DecryptString(CipherOf(*this), cipherText));
}

bool TCustomVariable::CanConvertToString() const {
  const Variant value = Fields()->VariantValue;
  return GetVariableType() != btVariant || TVariantUtils::VarCanConvertToString(value);
}

// A proxy may have another scope than its variable, so the question goes to the variable that
// holds the value.
bool TCustomVariable::IsMirrored() const {
  return FProxied ? FProxied->IsMirrored() : GetVariableScope() == vtEnvironment || GetMakeEnv();
}

// For a mirrored variable the environment is the truth: its text is taken over into the field, and
// text that does not convert to the variable's type throws.
Variant TCustomVariable::GetAsVariant() {
  TVariableAntiRecursion guard;
  TVariableReading reading = Read(guard);
  if (reading.IsVerbatim && !reading.IsMacro) {
    // The environment may have been changed behind the variable's back.
    const String text = reading.Text();
    // A Boolean word comes back as a Boolean, but a password that happens to be such a word has to
    // stay text.
    const std::optional<bool> truth = reading.Type == btPassword ? std::nullopt : TryBooleanWord(text);
    reading.Value = truth ? Variant(*truth) : Variant(text);
    Variant converted = Convert(reading.Value, reading.Type);
    Fields()->ValueOf(reading.Type) = std::move(converted);
    NoteChange();
  }
  return std::move(reading.Value);
}

String TCustomVariable::GetAsString() {
  TVariableAntiRecursion guard;
  return GetImplementation().Read(guard).Text();
}

TVariableReading TCustomVariable::Read(IVariableAntiRecursion& guard, TExpandErrors errors) {
  return Read(GetIsMacro() ? GetExpander() : nullptr, guard, errors);
}

// A plain variable answers from its field or the environment; a macro is worked out from its
// default at each read, and `result` decides whether the outcome is stored.
TVariableReading TCustomVariable::Read(const TVariableExpanderFunc& expander, IVariableAntiRecursion& guard,
                                       TExpandErrors errors, TMacroResult result) {
  // The lock ends with this block, so the evaluation of a macro below does not run the expander
  // under it.
  if (const TLockedFields fields = Fields(); !fields->IsMacro) {
    TVariableReading reading{fields->Type, fields->ValueOf(fields->Type), fields->FormatString};
    reading.Trace = fields->ValueTrace;
    if (IsMirrored()) {
      // A variant keeps its type for as long as the environment agrees with it.
      String text = Os::GetEnvironmentVariable(fields->Name);
      // An integer 5 in a variant stays an integer while the environment says "5"; once that says
      // "6", the reading is the text "6". Variables of a fixed type always read as the
      // environment's text.
      if (reading.Type != btVariant || reading.Value.IsObject() || TextOrEmpty(reading.Value) != text) {
        reading.Value = std::move(text);
      }
      reading.IsVerbatim = true;
    }
    return reading;
  }

  const TEvaluation evaluation = GetImplementation().EvaluateDefault(expander, guard, errors);
  const TLockedFields fields = Fields();
  if (result == TMacroResult::Keep) {
    fields->ValueOf(evaluation.Type) = evaluation.Value;
    if (IsMirrored()) {
      // For a password `Text` is the expanded form and `Value` the default as written, so the
      // environment gets the expanded one; for other types it gets the converted value.
      MirrorToEnvironment(fields->Name, evaluation.Type == btPassword ? evaluation.Text : evaluation.Value.AsString());
    }
  }
  return {evaluation.Type,  evaluation.Value,    fields->FormatString,
          /*IsMacro=*/true, /*IsVerbatim=*/true, evaluation.Trace};
}

// A short cut that copies no reading: it appends and returns true only where the text needs no
// format, conversion, environment or expansion. On false, `text` and `trace` are untouched and the
// caller has to go through `Read`.
bool TCustomVariable::AppendPlainText(String& text, Os::TTrace* trace) const {
  const TLockedFields fields = Fields();
  const TVariableType type = fields->Type;
  if (fields->IsMacro || IsMirrored()) return false;
  if (type == btString ? !fields->FormatString.empty() : type != btVariant) return false;
  const Variant& value = fields->ValueOf(type);
  if (!value.IsText()) return false;
  text += value.Text();
  if (trace) *trace = fields->ValueTrace;
  return true;
}

// Gives `value` in the form that the slot of `type` holds. Each failure becomes an
// `EVariableTypeException` that names the variable and its type. Only `btString` has its path made
// canonical; a password must not be rewritten.
Variant TCustomVariable::Convert(const Variant& value, TVariableType type) const {
  try {
    switch (type) {
      case btString: {
        const String text = RequireText(value);
        return GetCanonicalizePath() && !text.empty() ? Os::TPathUtils::CompressRelativePath(text) : text;
      }
      case btPassword: return RequireText(value);
      case btInteger: return value.AsInt64();
      case btDouble: return value.AsDouble();
      case btBoolean: return value.AsBoolean();
      case btDateTime: {
        const std::optional<TDateTime> scriptDate = ReadScriptDate(value);
        // A script's date object is tried first, and what is not one is converted as an ordinary
        // value.
        return scriptDate ? *scriptDate : value.AsDateTime();
      }
      default: return value;
    }
  } catch (const Exception& error) {
    throw EVariableTypeException(Format(u"Variable %s Is of Type %s\r\nFailed to set the value : %s", GetName(),
                                        VariableTypeName(type), error.Message()));
  }
}

/// The record of a text that `Convert` rewrote: a path made canonical keeps where each of its parts stood.
Os::TTrace TCustomVariable::ConvertedTrace(const Variant& value, const Variant& converted, Os::TTrace trace) const {
  if (!trace || !GetCanonicalizePath() || !value.IsText() || !converted.IsText() || value.Text() == converted.Text())
    return trace;
  Os::TTracedText collapsed = Os::TTracedText(value.Text(), trace).Collapsed();
  // The collapsed record is used only if it describes exactly the text that `Convert` gave;
  // otherwise the record of the original text is kept.
  return collapsed.Text() == converted.Text() ? collapsed.Trace() : trace;
}

void TCustomVariable::SetAsVariant(const Variant& value) { SetAsExpanded(value, {}); }

// Setting a macro is ignored without an error, since its value comes from its default.
void TCustomVariable::SetAsExpanded(const Variant& value, Os::TTrace trace) {
  if (GetIsMacro()) return;
  const TVariableType type = GetVariableType();
  // Converting an object runs script code, so it comes before the lock.
  Variant converted = Convert(value.Target(), type);
  // An object has no text, so mirroring it removes the environment entry.
  const std::optional<String> mirror = IsMirrored() ? std::optional(TextOrEmpty(converted)) : std::nullopt;

  Os::TTrace convertedTrace =
      value.IsText() ? ConvertedTrace(value.Target(), converted, std::move(trace)) : Os::TTrace{};

  const TLockedFields fields = Fields();
  // The swap leaves the old value in `converted`, which was declared before the lock and so is
  // destroyed after it: releasing an old object does not run under this lock.
  std::swap(fields->ValueOf(type), converted);
  fields->ValueTrace = std::move(convertedTrace);
  if (mirror) MirrorToEnvironment(fields->Name, *mirror);
  NoteChange();
}

void TCustomVariable::SetAsString(StringView text) {
  const TLockedFields fields = Fields();
  // Only a plain string variable takes the text directly. The others need the conversion, and a
  // macro is turned away there.
  if (fields->IsMacro || fields->Type != btString) return SetAsVariant(text);
  fields->StringValue = text;
  fields->ValueTrace = {};
  if (IsMirrored()) MirrorToEnvironment(fields->Name, text);
  NoteChange();
}

// Adds to the current text and returns the whole: "a" with ";" and "b" gives "a;b", while an empty
// start gives "b". The lock is held from the read to the write, so that two threads appending at
// once lose nothing.
String TCustomVariable::Append(StringView separator, const Os::TTracedText& text) {
  const TLockedFields fields = Fields();
  TVariableAntiRecursion guard;
  const Os::TTracedText start = GetImplementation().Read(guard).Traced();
  // A macro is not changed; the caller only gets the joined text.
  if (fields->IsMacro) return start.empty() ? text.Text() : start.Text() + separator + text.Text();
  // An empty start adds no separator, and what it was written with still leads the text.
  const Os::TTracedText joined = start.empty() ? start + text : start + separator + text;
  SetAsString(joined.Text());
  // `SetAsString` clears the record, so the joined one has to be put in after it, and the change
  // is noted again for a reader that caught up in between.
  fields->ValueTrace = joined.Trace();
  NoteChange();
  return joined.Text();
}

// Works out the default without storing anything; `Read` and `Reset` decide what to keep.
TCustomVariable::TEvaluation TCustomVariable::EvaluateDefault(const TVariableExpanderFunc& expander,
                                                              IVariableAntiRecursion& guard, TExpandErrors errors) {
  const TVariableScope scope = GetVariableScope();
  // An environment variable's default is taken as it is written, so it alone needs no expander.
  Assert(expander || scope == vtEnvironment, u"ExpanderFunc not assigned");
  // Lower case makes references that differ only in case meet in the guard. With A as "%B%" and B
  // as "%A%", the second request for A finds its key there and throws instead of recursing without
  // end.
  const String key = AnsiLowerCase(GetFullName());
  if (!guard.TryPushVariable(key)) throw Exception(u"Reset variable caught recursive variable reference " + GetName());
  // Set up only after the push succeeded: a refused push must not remove the entry of the
  // evaluation further out.
  const Finally pop([&] { guard.TryPopVariable(key); });

  try {
    if (scope == vtSystem || scope == vtInvalid) throw Exception(u"Invalid variable scope.");
    const TVariableType type = GetVariableType();
    // The default and its record are read under one lock so that they belong together, and the
    // lock is gone before the expander runs.
    const auto [text, expandedTrace] = [&] {
      const TLockedFields fields = Fields();
      return std::pair(fields->DefaultValue, fields->DefaultTrace);
    }();
    if (scope == vtEnvironment) return {type, Convert(text, type), text};
    // The value stays as written and only the text is expanded.
    if (type == btPassword) return {type, text, ExpandPassword(expander, GetVariableNamespace(), text, guard)};

    Os::TTrace trace;
    const TTraceCapture capture(trace);
    const String expanded = expander(GetVariableNamespace(), text, guard, errors);
    // A default that was expanded already brings the record of that expansion.
    if (!trace && expandedTrace && expanded == text) trace = expandedTrace;
    if (type != btVariant) {
      Variant converted = Convert(expanded, type);
      Os::TTrace convertedTrace = ConvertedTrace(expanded, converted, std::move(trace));
      return {type, std::move(converted), expanded, std::move(convertedTrace)};
    }
    const Variant value = CreateDefaultValue(expanded);
    // The text is that of the value found, not of the expansion: a default of "007" gives the
    // integer 7 and the text "7".
    return {type, value, value.AsString(), std::move(trace)};
  } catch (const std::exception& error) {
    throw EVariableResetException(GetName(), ExceptionMessage(error));
  }
}

void TCustomVariable::Reset(const TVariableExpanderFunc& expander, IVariableAntiRecursion& guard,
                            TExpandErrors errors) {
  // The proxy's caller chooses the expander, but the namespace and scope used are those of the
  // variable behind it.
  if (FProxied) return FProxied->Reset(expander, guard, errors);
  const TEvaluation evaluation = EvaluateDefault(expander, guard, errors);

  const TLockedFields fields = Fields();
  // The variant slot gets the text for every type, and the typed value comes second: for a variant
  // both are the same slot, and the other order would leave it the text.
  fields->VariantValue = evaluation.Text;
  fields->ValueOf(evaluation.Type) = evaluation.Value;
  fields->ValueTrace = evaluation.Trace;
  // A variable of the environment scope is written even when its text is empty, whereas an empty
  // text removes the entry of one that is only mirrored by `MakeEnv`.
  if (GetVariableScope() == vtEnvironment) {
    WriteEnvironment(fields->Name, evaluation.Text);
  } else if (fields->MakeEnv) {
    MirrorToEnvironment(fields->Name, evaluation.Text);
  }
  NoteChange();
}

void TCustomVariable::Reset() {
  TVariableAntiRecursion guard;
  Reset(GetExpander(), guard);
}

void TCustomVariable::SetVariableNamespace(IVariableNameSpace* variables) {
  // The namespace is asked before the lock is taken, so that its code does not run under it.
  const String name = variables ? variables->GetName() : String();
  const Ref<ISerializable> project = variables ? variables->GetProject().As<ISerializable>() : nullptr;

  const std::scoped_lock lock(FLock);
  FVariableNamespace = variables;
  FFields.NamespaceName = name;
  // A namespace without a project leaves the root as it was, which `CipherOf` needs while a file
  // is being read; leaving the namespace clears it.
  if (project || !variables) SetRootObject(project);
}

Ref<IVariableNameSpace> TCustomVariable::GetVariableNamespace() const {
  const std::scoped_lock lock(FLock);
  return FVariableNamespace.Data();
}

// Hands out a copy, so that the function can be called without the lock.
TVariableExpanderFunc TCustomVariable::GetExpander() const {
  const std::scoped_lock lock(FLock);
  return FExpanderFunc;
}

void TCustomVariable::SetExpander(TVariableExpanderFunc expander) {
  const std::scoped_lock lock(FLock);
  FExpanderFunc = std::move(expander);
}

Ref<IVariable> TCustomVariable::Proxify() { return New<TVariableProxy>(*this); }

String TCustomVariable::GetRenamedProperty(StringView name) const {
  return SameText(name, u"BasicType") ? u"VariableType" : Inherited::GetRenamedProperty(name);
}

void TCustomVariable::CopyFrom(const TCustomVariable& source) {
  // The source is copied under its own lock, released before this one is taken, so that two
  // variables copying from each other cannot block one another. Namespace and expander are not
  // taken over.
  TFields fields = *source.Fields();
  fields.NamespaceName.clear();
  const TLockedFields own = Fields();
  // The counts compare with the fields still in place, so they are brought up to date before those
  // are overwritten.
  NoteTypeChange(own->Type, fields.Type);
  NoteMacroChange(own->IsMacro, fields.IsMacro);
  *own = std::move(fields);
  SetVariableScope(source.GetVariableScope());
}

// Gives the variable its project as root as soon as it is created, before it belongs to a
// namespace, so that an encrypted value finds its cipher.
void TCustomVariable::CreateIn(ISerializable* parent) {
  if (dynamic_cast<IExpressionProject*>(parent)) SetRootObject(parent);
}

void TVariable::Describe(TClassBuilder<TVariable>& self) {
  using T = TVariable;
  self.StoredAs(u"variable");
  self.OldClassName(u"TCZVariable");
  self.Property(u"Name", &T::GetName, &T::SetName);
  self.Property(u"GroupName", &T::GetGroupName, &T::SetGroupName);
  // Exactly one of this and `EncryptedValue` is stored, depending on the type, so a password's
  // default is never written in plain text.
  self.Property(u"DefaultValue", &T::GetDefaultValue, &T::SetDefaultValue).StoredIf<T>(std::not_fn(&T::GetIsPassword));
  self.Property(u"EncryptedValue", &T::GetEncryptedValue, &T::SetEncryptedValue)
      .StoredIf(&T::GetIsPassword)
      .With(TClonedAs{u"DefaultValue"});
  self.Property(u"VariableScope", &T::GetVariableScope, &T::SetVariableScope).NoDefault();
  self.Property(u"IsMacro", &T::GetIsMacro, &T::SetIsMacro).Default(false);
  self.Property(u"MakeEnv", &T::GetMakeEnv, &T::SetMakeEnv).Default(false);
  self.Property(u"IsPersistent", &T::GetIsPersistent, &T::SetIsPersistent).Default(false);
  self.Property(u"Comment", &T::GetComment, &T::SetComment);
  self.Property(u"VariableType", &T::GetVariableType, &T::SetVariableType).Default(btVariant);
  self.Property(u"FormatString", &T::GetFormatString, &T::SetFormatString);
  self.Property(u"CanonicalizePath", &T::GetCanonicalizePath, &T::SetCanonicalizePath).Default(false);
}

// An independent variable with fields of its own. It needs an expander before it can be reset,
// unless its scope is the environment.
Ref<IVariable> TVariable::Clone() const {
  const Ref<TVariable> copy = New<TVariable>();
  copy->CopyFrom(*this);
  return copy;
}

TVariableProxy::TVariableProxy(IVariable& variable) : TCustomVariable(Ref(&variable.GetImplementation())) {
  SetVariableScope(variable.GetVariableScope());
}

// The copy shares the fields of the same variable and takes over only this proxy's scope and
// expander.
Ref<IVariable> TVariableProxy::Clone() const {
  const Ref<IVariable> copy = FProxied->Proxify();
  copy->SetVariableScope(GetVariableScope());
  copy->SetExpander(GetExpander());
  return copy;
}

// A cheap look at the first character that spares most texts the parsing. True is no promise: "-"
// and "+abc" pass as well.
bool MayBeNumber(StringView text) {
  const StringView trimmed = TrimmedView(text);
  return !trimmed.empty() &&
         (IsDigit(trimmed.front()) || StringView(u".+-$").find(trimmed.front()) != StringView::npos);
}

// Guesses the type of a variant's default from its text, which stays text when nothing fits.
Variant CreateDefaultValue(StringView text) {
  if (!MayBeNumber(text)) {
    if (const std::optional<bool> truth = TryBooleanWord(text)) return *truth;
    return text;
  }
  // Hexadecimal notation stays text, so "0x1F" and "$10" keep the form in which they were written.
  const bool looksHexadecimal = StartsWithText(text, u"0x") || StartsWithText(text, u"x") || text.starts_with(u'$');
  if (looksHexadecimal) return text;
  // Whole numbers come before fractions, so "5" is an integer, while "3000000000" does not fit 32
  // bits and becomes a double. Numbers also come before Boolean words, so "1" is a number.
  if (const std::optional<int32_t> integer = TryStrToInt(text)) return *integer;
  if (const std::optional<double> number = TryStrToFloat(text)) return *number;
  if (const std::optional<bool> truth = TryBooleanWord(text)) return *truth;
  return text;
}

}  // namespace Norvik::Core
