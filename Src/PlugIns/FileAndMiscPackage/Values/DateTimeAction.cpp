/*
 * Takes a date from the clock, a fixed property or a variable, optionally shifts it, and writes it
 * to an existing variable. `Execute` runs the steps in order: it expands the names and the format,
 * gets the date from `SourceValue`, shifts it in `Manipulate` and hands it to `Store`. The type of
 * the output variable decides whether the date itself or formatted text is stored. For text,
 * `QuotedTextKept` carries the trace of the expanded format over to the result.
 */
#include "Platform/Rtl/Convert.h"
#include "Platform/Text/DateTimeUtils.h"
#include "PlugIns/FileAndMiscPackage/Package.h"

namespace Norvik::FilePackage {
namespace {

// `GetFormattedDescription` indexes its list of sources by this order.
CZ_ENUM(TDateSource, UseCurrent, UseSpecified, UseInputVariable, UseUTC);
CZ_ENUM(TManipulationType, Add, Subtract);
// `Units` is indexed by these values, so both must keep the same order.
CZ_ENUM(TManipulationUnit, Seconds, Minutes, Hours, Days, Weeks, Months, Years);

/// A length in milliseconds, or else in calendar months.
struct TUnit {
  // One of `MilliSeconds` and `Months` is zero. `Manipulate` tests `Months` to choose between
  // calendar and fixed-length arithmetic.
  StringView ShortName;
  int64_t MilliSeconds;
  int Months;
};

/// By `TManipulationUnit`.
constexpr std::array<TUnit, 7> Units{{{u"sec", 1000, 0},
                                      {u"min", 60'000, 0},
                                      {u"hrs", 3'600'000, 0},
                                      {u"days", MSecsPerDay, 0},
                                      {u"weeks", 7 * MSecsPerDay, 0},
                                      {u"months", 0, 1},
                                      {u"years", 0, 12}}};

class TDateTimeAction final : public TCZAction {
  CZ_CLASS(TDateTimeAction, TCZAction)
 public:
  String DateFormat{u"ddMMyyyy"};
  TDateSource DateSource{TDateSource::UseCurrent};
  // Starts at the moment the action object is made. It matters only for `UseSpecified`.
  TDateTime TheDate{Now()};
  // The output variable. `Execute` expands and trims the name, and the variable must already
  // exist.
  String CZVariable;
  bool ForceSeparators{false};
  String InputVariable;
  TManipulationType ManipulationType{TManipulationType::Add};
  TManipulationUnit ManipulationUnit{TManipulationUnit::Seconds};
  // Kept as text because it may hold an expression. Blank means no shift.
  String ManipulationValue;

  bool GetUseNow() const { return DateSource == TDateSource::UseCurrent; }
  // False always selects `UseSpecified`, so it also replaces `UseUTC` or `UseInputVariable`.
  void SetUseNow(bool usesNow) { DateSource = usesNow ? TDateSource::UseCurrent : TDateSource::UseSpecified; }
  String GetFormattedDescription() const override;

 protected:
  bool Execute() override;

 private:
  bool Subtracts() const { return ManipulationType == TManipulationType::Subtract; }
  const TUnit& Unit() const { return Units.at(static_cast<size_t>(ManipulationUnit)); }
  TDateTime SourceValue() const;
  bool Manipulate(TDateTime& value);
  /// Answers the variable's new text.
  /// `format` is the expanded format, with its record, which `shape` is made of.
  String Store(StringView name, TDateTime value, const Os::TTracedText& format, StringView shape);
};

void TDateTimeAction::Describe(TClassBuilder<TDateTimeAction>& self) {
  using T = TDateTimeAction;
  self.StoredAs(u"action.datetime.get")
      .Action({.Name = u"Get DateTime", .HelpTopic = 1560, .QuickHelp = u"Plugins\\GetDateTime.html"});
  self.Section(u"DateTime");
  CZ_PROPERTY(self, InputVariable).NamesVariable().Caption(u"Input Variable");
  CZ_PROPERTY(self, CZVariable).NamesVariable().Caption(u"Output Variable");
  CZ_PROPERTY(self, DateFormat).Caption(u"Date Format").Help(u"Date Format - eg. dd/mm/yyyy, d mmm yy, etc.");
  CZ_PROPERTY(self, DateSource);
  CZ_PROPERTY(self, TheDate).Caption(u"The Date");
  // A second view of `DateSource`, kept out of storage so that the two cannot disagree in a saved
  // action.
  self.Property(u"UseNow", &T::GetUseNow, &T::SetUseNow).NotStored().Caption(u"Use Now").Hidden();
  CZ_PROPERTY(self, ForceSeparators)
      .Caption(u"ForceSeparators")
      .Help(u"Ignore regional settings for the separators and literally use the separators specified in Date Format");
  CZ_PROPERTY(self, ManipulationType).Caption(u"Manipulation Type");
  CZ_PROPERTY(self, ManipulationUnit).Caption(u"Manipulation Unit");
  CZ_PROPERTY(self, ManipulationValue).Caption(u"Manipulation Value");
}

String TDateTimeAction::GetFormattedDescription() const {
  const std::array<String, 4> sources{u"current", u"specified", u"input variable " + InputVariable, u"utc"};
  // Carries its own trailing space, as in "(+ 5 days) ", so that leaving it out leaves no gap in
  // the sentence.
  const String period = ManipulationValue.empty()
                            ? String()
                            : Format(u"(%s %s %s) ", Subtracts() ? u"-" : u"+", ManipulationValue, Unit().ShortName);
  return Format(u"Put %s date/time %sinto variable %s", sources.at(static_cast<size_t>(DateSource)), period,
                CZVariable);
}

/// Quotes each separator exactly once.
String WithLiteralSeparators(String format) {
  for (const StringView separator : {u":", u"/"}) {
    // Quotes already there, of either kind, come off first. Otherwise a format such as dd"/"mm
    // would have its separator quoted a second time by the next step.
    for (const char16_t quote : {u'"', u'\''}) format = ReplaceAll(format, QuotedStr(separator, quote), separator);
    format = ReplaceAll(format, separator, QuotedStr(separator, u'"'));
  }
  return format;
}

TDateTime TDateTimeAction::SourceValue() const {
  switch (DateSource) {
    case TDateSource::UseSpecified: return TheDate;
    case TDateSource::UseInputVariable: return GetVariableValue(InputVariable).AsDateTime();
    case TDateSource::UseUTC: return NowUtc();
    default: return Now();
  }
}

// Shifts `value` in place. False means the action must stop; true with `value` untouched means
// there was nothing to add.
bool TDateTimeAction::Manipulate(TDateTime& value) {
  const std::optional<String> text = TryExpandExpression(u"Manipulation Value", ManipulationValue, TIfBlank::Allow);
  // A failed expansion gives false, a blank value gives true.
  if (!text || text->empty()) return text.has_value();
  const std::optional<int64_t> given = TryStrToInt(*text);
  if (!given) return Fail(u"Error converting manipulation value to integer: " + *text);
  // The sign of the given number counts too, so subtracting -5 moves the date forward by 5.
  const int64_t count = Subtracts() ? -*given : *given;
  // In months, which is 10,000 years. The clamp keeps the cast to `int` in range: 3,000,000,000
  // months would not fit, but 120,000 does.
  constexpr int64_t BeyondAnyDate = 12 * 10'000;
  // Months vary in length, so months and years go through the calendar: 2 years become 24 months.
  // The other units are plain multiples, so 2 weeks become 14 days of milliseconds.
  value = Unit().Months
              ? IncMonth(value, static_cast<int>(std::clamp(count * Unit().Months, -BeyondAnyDate, BeyondAnyDate)))
              : IncMilliSecond(value, count * Unit().MilliSeconds);
  SendMessage(Format(u"%s %d %s", Subtracts() ? u"Subtracted" : u"Added", Subtracts() ? std::abs(count) : count,
                     LowerCase(EnumName(ManipulationUnit))));
  return true;
}

/// The quoted text of the format goes into the value with its quotes taken away, each stretch in order, so the value
/// keeps the record of where it stood in the format, and is judged where a path is made of it. What comes before the
/// first is led by the format's start, and the date between them is data.
Os::TTracedText QuotedTextKept(const Os::TTracedText& format, const String& text) {
  const StringView written = format.Text();
  std::vector<Os::TTracedText> pieces;
  // How much of `text` the pieces already cover. It only grows, so the pieces join up to exactly
  // `text`.
  size_t copied = 0;
  for (size_t open = written.find_first_of(u"'\""); open != StringView::npos;
       open = written.find_first_of(u"'\"", open + 1)) {
    // Only the same kind of quote closes a stretch, so an apostrophe inside double quotes is
    // ordinary text.
    const size_t close = written.find(written[open], open + 1);
    // An unclosed quote ends the search, and the rest of the text goes into the last piece.
    if (close == StringView::npos) break;
    const Os::TTracedText quoted = format.Substring(open, close + 1 - open).Unquoted(written[open]);
    // Searching from `copied` pairs repeated stretches in order. With yyyy"/"mm"/"dd and
    // 2024/05/06, the first slash is found at 4 and the second at 7, not at 4 again.
    const size_t at = quoted.empty() ? String::npos : text.find(quoted.Text(), copied);
    // Set before the `continue`, so that a skipped stretch is not scanned again from its own
    // closing quote.
    open = close;
    if (at == String::npos) continue;
    pieces.emplace_back(text.substr(copied, at - copied), pieces.empty() ? format.Trace() : Os::TTrace());
    pieces.push_back(quoted);
    copied = at + quoted.size();
  }
  // Without any quoted stretch this is the only piece, and the whole text is led by the trace of
  // the format.
  pieces.emplace_back(text.substr(copied), pieces.empty() ? format.Trace() : Os::TTrace());
  return Os::TTracedText::Join(pieces, {});
}

String TDateTimeAction::Store(StringView name, TDateTime value, const Os::TTracedText& format, StringView shape) {
  // A DateTime variable receives the date itself, so the format has no effect on what it holds.
  const bool takesDate = GetVariableType(name) == TVariableType::btDateTime;
  // The format "o", in either case, asks for ISO 8601, and the zone follows the source so that a
  // UTC time is marked as UTC.
  const String text =
      SameText(shape, u"o")
          ? TDateTimeUtils::DateToISO8601(value, DateSource == TDateSource::UseUTC ? TTimeZone::Utc : TTimeZone::Local)
          : FormatDateTime(shape, value);
  try {
    if (takesDate) {
      SetVariable(name, value);
    } else {
      const Os::TTracedText traced = QuotedTextKept(format, text);
      // Runs before the assignment, so text that is refused here never reaches the variable.
      GuardItems(std::span(&traced, 1));
      SetTracedVariable(name, traced);
    }
  } catch (const Exception& error) {
    throw EFailAction(
        takesDate ? Format(u"Error setting date time to variable [%s]. Reported error [%s].", name, error.Message())
                  : Format(u"Error converting date time formatted string [%s] to variable [%s]. Reported error [%s].",
                           text, name, error.Message()));
  }
  // A DateTime variable is read back, so the message shows the date as the variable renders it.
  return takesDate ? GetVariableAsString(name) : text;
}

bool TDateTimeAction::Execute() {
  String name;
  Os::TTracedText format;
  TDateTime value;
  // Updated before each step that may throw, so the single handler can tell which one failed.
  StringView failure = u"Error Expanding String property (Variable) : ";
  try {
    name = Trim(ExpandExpression(CZVariable));
    if (!IsVariableDefined(name)) return Fail(u"Variable : " + name + u" - does not exist!");
    failure = u"Error Expanding String property (DateFormat) : ";
    format = ExpandTraced(DateFormat);
    // Required even when the output is a DateTime variable, which does not use it.
    if (TrimmedView(format.Text()).empty()) return Fail(u"A Date Format must be specified!");
    failure = u"Error getting datetime from input variable : ";
    value = SourceValue();
  } catch (const Exception& error) {
    return Fail(failure + error.Message());
  }
  if (!Manipulate(value)) return false;
  String text;
  try {
    // `Store` needs both forms: the shape to write the date with, and the expanded format for its
    // trace.
    text = Store(name, value, format, ForceSeparators ? WithLiteralSeparators(format.Text()) : format.Text());
  } catch (const Os::EGuardedPath& refusal) {
    return Fail(refusal.Message());
  }
  SendMessage(Format(u"Set Variable \"%s\" to \"%s\"", name, text), Success);
  return true;
}

}  // namespace

const TClassInfo& DateTimeAction() { return TDateTimeAction::Class(); }

}  // namespace Norvik::FilePackage
