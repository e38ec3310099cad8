/*
 * Computes the time between two moments and stores it in a variable, as text or as a whole number
 * of one unit. `Execute` resolves the start, the end and the result variable in that order, checks
 * the types, and takes the span in milliseconds. `FormatSpan` turns the span into text, through
 * `InWords` for the wordy formats and through the `ShortFormats` patterns for the others. The
 * tables are indexed by enum value, so an enum and its table must change together.
 */
#include "PlugIns/FileAndMiscPackage/Package.h"

namespace Norvik::FilePackage {
namespace {

CZ_ENUM(TEndDateSource, dsNow, dsVariable);
// `UnitLengths` is indexed by these values. `Formatted` has length 0 there and must not reach the
// division in `Execute`, which takes the text branch for it.
CZ_ENUM(TResultType, Formatted, Years, Months, Days, Hours, Minutes, Seconds, MilliSeconds);
// The order counts: `FormatSpan` sends everything up to `Full` to `InWords` and indexes
// `ShortFormats` with the rest.
CZ_ENUM(TTimeFormat, Default, Full, ShortAbbreviated, ShortColon, ShortColonPadded, FullTimeAbbreviated);

// All in milliseconds, so a `Day` is 86,400,000.
constexpr int64_t Second = 1000, Minute = 60 * Second, Hour = 60 * Minute, Day = 24 * Hour;
/// An average one, of 365.25 days.
constexpr int64_t Year = 1461 * Day / 4;
/// By `TResultType`.
constexpr std::array<int64_t, 8> UnitLengths{0, Year, Year / 12, Day, Hour, Minute, Second, 1};

/// The patterns of a format, which choose among the hours, minutes, seconds and milliseconds.
struct TShortFormat {
  // Each pattern gets the same four arguments. An index such as `%1:` skips to the minutes and the
  // specifiers after it carry on from there, so 65,023 ms through `%1:dm %ds` gives "1m 5s".
  StringView WithHours, WithMinutes, WithSeconds, WithoutSeconds;
};

/// By `TTimeFormat`, from `ShortAbbreviated` on.
constexpr std::array<TShortFormat, 4> ShortFormats{{
    {u"%dh %dm", u"%1:dm %ds", u"%2:ds %dms", u"0 ms"},
    {u"%d:%d:%d.%.3d", u"%1:d:%d.%.3d", u"%2:d.%.3d", u""},
    {u"%.3d:%.2d:%.2d.%.3d", u"%1:.2d:%.2d.%.3d", u"%2:.2d.%.3d", u""},
    {u"%dh %dm %ds %dms", u"%1:dm %ds %dms", u"%2:ds %dms", u"%3:dms"},
}};

/// From the largest unit that there is some of.
String InWords(int64_t span, size_t maxPieces) {
  // Days are not capped, while each smaller unit keeps what the larger ones leave: 90,000,000 ms
  // is 1 day and 1 hour.
  const std::pair<int64_t, StringView> parts[] = {{span / Day, u"day"},
                                                  {span / Hour % 24, u"hour"},
                                                  {span / Minute % 60, u"minute"},
                                                  {span / Second % 60, u"second"},
                                                  {span % Second, u"millisecond"}};
  std::vector<String> pieces;
  for (const auto& [count, unit] : parts) {
    // Once a unit is shown the smaller ones follow even at zero, so 3,600,000 ms in two pieces
    // reads "1 hour, 0 minutes". Milliseconds qualify regardless, so there is at least one piece
    // to return.
    const bool isShown = !pieces.empty() || count > 0 || unit == u"millisecond";
    if (isShown && pieces.size() < maxPieces)
      pieces.push_back(Format(u"%d %s%s", count, unit, count == 1 ? u"" : u"s"));
  }
  return pieces.size() == 1 ? pieces[0] + u" " : Join(pieces, u", ");
}

String FormatSpan(int64_t span, TTimeFormat format) {
  if (format <= TTimeFormat::Full) return InWords(span, format == TTimeFormat::Full ? 5 : 2);
  const TShortFormat& patterns =
      ShortFormats.at(static_cast<size_t>(format) - static_cast<size_t>(TTimeFormat::ShortAbbreviated));
  // `FullTimeAbbreviated` drops the seconds below one second, the others keep them: 23 ms is
  // "23ms" there but "0s 23ms" in `ShortAbbreviated`.
  const bool showsSeconds = span >= (format == TTimeFormat::FullTimeAbbreviated ? Second : 1);
  // Nothing here counts days, so 25 hours reads "25h 0m" in `ShortAbbreviated`.
  const StringView pattern = span >= Hour     ? patterns.WithHours
                             : span >= Minute ? patterns.WithMinutes
                             : showsSeconds   ? patterns.WithSeconds
                                              : patterns.WithoutSeconds;
  return Format(pattern, span / Hour, span / Minute % 60, span / Second % 60, span % Second);
}

class TDateDiffAction final : public TCZAction {
  CZ_CLASS(TDateDiffAction, TCZAction)
 public:
  String StartDateVariableName;
  String EndDateVariableName;
  TEndDateSource EndDateSource{TEndDateSource::dsNow};
  String ResultVariableName;
  TResultType ResultType{TResultType::Formatted};
  // Read only when `ResultType` is `Formatted`.
  TTimeFormat TimeFormat{TTimeFormat::Default};

 protected:
  bool Execute() override;
};

void TDateDiffAction::Describe(TClassBuilder<TDateDiffAction>& self) {
  self.StoredAs(u"action.datetime.difference").Action({.Name = u"Get DateTime Difference"});
  CZ_PROPERTY(self, StartDateVariableName).NamesVariable();
  CZ_PROPERTY(self, EndDateVariableName).NamesVariable();
  CZ_PROPERTY(self, EndDateSource);
  CZ_PROPERTY(self, ResultVariableName).NamesVariable();
  CZ_PROPERTIES(self, ResultType, TimeFormat);
}

bool TDateDiffAction::Execute() {
  using enum TVariableType;
  const std::optional<String> startName = TryExpandExpression(u"StartDateVariableName", StartDateVariableName);
  if (!startName) return false;
  const TDateTime start = GetVariableValue(*startName).AsDateTime();
  TDateTime end = Now();
  if (EndDateSource == TEndDateSource::dsVariable) {
    // A blank name passes here and is left to the type check that follows.
    const std::optional<String> endName =
        TryExpandExpression(u"EndDateVariableName", EndDateVariableName, TIfBlank::Allow);
    if (!endName) return false;
    if (GetVariableType(*endName) != btDateTime) return Fail(u"Variable [" + *endName + u"] type is not DateTime");
    end = GetVariableValue(*endName).AsDateTime();
  }
  const std::optional<String> name = TryExpandExpression(u"ResultVariableName", ResultVariableName);
  if (!name) return false;

  const bool isText = ResultType == TResultType::Formatted;
  // Text needs a String variable and a number an Integer one, while a Variant takes both. The
  // check comes before the assignment, so a refused variable keeps its value.
  if (!TVariableTypes{btVariant, isText ? btString : btInteger}.Contains(GetVariableType(*name)))
    return Fail(u"Variable [" + *name +
                (isText ? u"] type is not String or Variant" : u"] type is not Integer or Variant"));
  const int64_t span = DateTimeToMilliSeconds(end) - DateTimeToMilliSeconds(start);
  // The number drops the sign and the fraction: 36 hours in `Days` is 1, whichever date comes
  // first.
  const Variant result = isText ? Variant(FormatSpan(span, TimeFormat))
                                : Variant(std::abs(span) / UnitLengths.at(static_cast<size_t>(ResultType)));
  SetVariable(*name, result);
  SendMessage(Format(u"Variable [%s] set to [%s].", *name, result.AsString()), Success);
  return true;
}

}  // namespace

const TClassInfo& DateDiffAction() { return TDateDiffAction::Class(); }

}  // namespace Norvik::FilePackage
