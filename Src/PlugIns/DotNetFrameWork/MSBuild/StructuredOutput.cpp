/*
 * Turns each line of the logger into calls on the action's log: the two-digit tag is looked up in
 * a table of ranges, and the effect found there decides between a message, a count and the start
 * or end of a group. Both ways of reading output add to the same two counters, ProcessLine one for
 * each event and CheckForErrorsAndWarnings the totals of a summary line. Start has to come before
 * each run, or the counts of the last one remain.
 */
#include "PlugIns/DotNetFrameWork/MSBuild/StructuredOutput.h"

#include "Platform/Rtl/Convert.h"

namespace Norvik::DotNetFrameWork {
namespace {

using enum TStatusTag;

enum class TEffect {
  Log,
  CountWarning,
  CountError,
  StartGroup,
  EndGroup,
  /// The text, then the end of the group.
  LogAndEnd,
  /// The same, but an empty text is not logged.
  LogAnyAndEnd,
};

// First and Last both belong to the range.
struct TTagRule {
  int First;
  int Last;
  TEffect Effect;
  /// Of the group's end.
  TStatusTag Status{Information};
};

// The ranges do not overlap, so the order of the rows has no effect.
constexpr TTagRule TagRules[] = {
    {10, 10, TEffect::Log},
    {11, 11, TEffect::CountWarning},
    {12, 12, TEffect::CountError},
    {13, 15, TEffect::StartGroup},
    {16, 16, TEffect::EndGroup, Success},
    {17, 17, TEffect::EndGroup, Error},
    {18, 18, TEffect::LogAndEnd, Error},
    {19, 20, TEffect::LogAnyAndEnd, Success},
    {21, 21, TEffect::LogAndEnd, Error},
    {22, 24, TEffect::Log},
};

/// The number before `marker`, added to `count`.
void AddCount(StringView line, StringView marker, int& count) {
  const size_t at = line.find(marker);
  if (at == StringView::npos) return;
  // "    2 Warning(s)" leaves "2" after trimming and adds 2; text that is not a number adds 0.
  count += TryStrToInt(Trim(line.substr(0, at))).value_or(0);
}

}  // namespace

String TCZMSBuildStructuredOutputHelper::GetLoggerAssembly(TMSBuildVersion version) {
  using enum TMSBuildVersion;
  if (version == vUnknown) return {};
  if (version == v2 || version == v3) return u"Corzelle.MSBuild.Logging.v2.0.dll";
  return version == v35 ? u"Corzelle.MSBuild.Logging.v3.5.dll" : u"Corzelle.MSBuild.Logging.v4.0.dll";
}

void TCZMSBuildStructuredOutputHelper::ProcessLine(StringView line) {
  // The shortest line of the form is "|16|", four characters with an empty text.
  if (line.size() < 4 || line[0] != u'|' || line[3] != u'|') return FAction.SendMessage(line, Information);
  const StringView tagText = line.substr(1, 2), text = line.substr(4);
  // A tag that is not a number becomes 0, which no rule covers, so it ends in the warning about an
  // unknown tag.
  const int tag = TryStrToInt(tagText).value_or(0);
  // Tags 1 to 9 are dropped without a message.
  if (tag != 0 && tag < 10) return;
  const auto rule = std::ranges::find_if(TagRules, [&](const TTagRule& r) { return r.First <= tag && tag <= r.Last; });
  if (rule == std::end(TagRules)) {
    FAction.SendMessage(u"WARNING : This message was marked with unknown logging tag " + String(tagText), Warning);
    return FAction.SendMessage(text, Warning);
  }
  switch (rule->Effect) {
    case TEffect::Log: return FAction.SendMessage(text, Information);
    case TEffect::CountWarning: ++FWarningCount; return FAction.SendMessage(text, Warning);
    case TEffect::CountError: ++FErrorCount; return FAction.SendMessage(text, Error);
    case TEffect::StartGroup: return FAction.StartMessageGroup(text, TMessageGroupType::gtMessages, Information);
    // With an empty text, tags 19 and 20 just close the group; otherwise the text is logged first,
    // so that it still falls inside the group.
    case TEffect::LogAnyAndEnd:
      if (text.empty()) return FAction.EndMessageGroup(rule->Status);
      [[fallthrough]];
    case TEffect::LogAndEnd: FAction.SendMessage(text, Information); [[fallthrough]];
    case TEffect::EndGroup: return FAction.EndMessageGroup(rule->Status);
  }
}

void TCZMSBuildStructuredOutputHelper::CheckForErrorsAndWarnings(StringView line) {
  AddCount(line, u"Warning(s)", FWarningCount);
  AddCount(line, u"Error(s)", FErrorCount);
}

}  // namespace Norvik::DotNetFrameWork
