#include "Core/Actions/OutputMonitor.h"

#include "Core/Actions/Action.h"
#include "Platform/Rtl/Finally.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Core {
namespace {

using enum TStatusTag;

enum class TWhen { Never, Found, NotFound, Always };
enum class TCollect { Nothing, First, Last, All, Count };

bool Applies(TWhen when, bool isFound) {
  return when == TWhen::Always || when == (isFound ? TWhen::Found : TWhen::NotFound);
}

struct TBehaviourRule {
  /// What a line does to the message's tag, and when it is hidden.
  std::optional<TStatusTag> OnMatch;
  std::optional<TStatusTag> OnMiss;
  TWhen Hide{TWhen::Never};
  TCollect Collect{TCollect::Nothing};
  /// When the verdict is given. The tag `Error` fails the action and `Success` passes it.
  TWhen Verdict{TWhen::Never};
  TStatusTag VerdictTag{Information};
  /// Takes the quoted match string, the count and the variable's name.
  StringView VerdictText;
};

constexpr StringView MatchWritten = u"Output Monitor : Matching string for %0:s written to variable %2:s";

/// By `TMonitorBehaviour`.
constexpr TBehaviourRule Rules[] = {
    {Error, {}, {}, {}, TWhen::Found, Error, u"Output Monitor : Failing because %s found."},
    {Success, Error, {}, {}, TWhen::NotFound, Error, u"Output Monitor : Failing because %s not found."},
    {Success, {}, {}, {}, TWhen::Found, Success, u"Output Monitor : Succeeding because %s found"},
    {Error, Success, {}, {}, TWhen::NotFound, Success, u"Output Monitor : Succeeding because %s not found"},
    {.Hide = TWhen::Found},
    {.Hide = TWhen::NotFound},
    {{}, {}, TWhen::Found, {}, TWhen::Found, Error, u"Ouptut Monitor : Terminated because %s found."},
    {{}, {}, {}, TCollect::First, TWhen::Found, Information, MatchWritten},
    {{}, {}, {}, TCollect::Last, TWhen::Found, Information, MatchWritten},
    {{},
     {},
     {},
     TCollect::All,
     TWhen::Found,
     Information,
     u"Output Monitor : %1:d matches for %0:s written to variable %2:s"},
    {{},
     {},
     {},
     TCollect::Count,
     TWhen::Always,
     Information,
     u"Output Monitor : %1:d matches for %0:s. Count written to variable %2:s"},
};

constexpr StringView UnableToTerminate = u"Output Monitor : Failing because %s found. Unable to terminate action.";

const TBehaviourRule& RuleOf(TMonitorBehaviour behaviour) {
  return Rules[CheckedIndex(static_cast<int>(behaviour), std::size(Rules))];
}

/// Keeps a monitor's own messages from the monitors.
auto SuspendMonitoring(ICZAction& action) {
  action.SuspendMonitoring();
  return Finally([&action] { action.ResumeMonitoring(); });
}

}  // namespace

void TMonitoredMessage::Terminate(ICZAction& action) const {
  for (const TFatalLine& line : FatalLines) {
    const auto suspension = SuspendMonitoring(action);
    action.SendMessage(line.Text, Error);
    if (line.CanTerminate) {
      action.TerminateAction();
    } else {
      action.SendMessage(u"Output Monitor Error : Cannot terminate this action.", Error);
    }
  }
}

void TCZActionOutputMonitor::Describe(TClassBuilder<TCZActionOutputMonitor>& self) {
  self.StoredAs(u"action.outputmonitor");
  CZ_PROPERTIES(self, MatchMode, Behaviour, MatchString, CaseSensitive, WholeWords);
  CZ_PROPERTY(self, VariableName).TypeName(u"TVariableName");
}

void TCZActionOutputMonitor::Reset() {
  FFindings = {};
  FPattern.reset();
}

void TCZActionOutputMonitor::MonitorOutput(const ICZAction& action, TMonitoredMessage& message) {
  message.Tag = Information;
  if (FFindings.Error) return;
  try {
    UpdatePattern(action);
    if (!Contains(message.Text, LineBreak)) {
      if (!CheckLine(action, message.Text, message)) message.IsSuppressed = true;
      return;
    }
    String shown;
    for (StringView rest = message.Text; !rest.empty();) {
      const StringView line = rest.substr(0, rest.find(LineBreak));
      if (CheckLine(action, line, message)) shown.append(line).append(LineBreak);
      rest.remove_prefix(std::min(rest.size(), line.size() + LineBreak.size()));
    }
    if (shown.empty()) message.IsSuppressed = true;
    message.Text = std::move(shown);
  } catch (const std::exception& error) {
    FFindings.Error = ExceptionMessage(error);
  }
}

void TCZActionOutputMonitor::UpdatePattern(const ICZAction& action) {
  String expanded = action.ExpandExpression(MatchString);
  if (FPattern && expanded == FExpandedMatchString) return;

  String pattern = expanded;
  if (MatchMode != TMonitorMatchMode::mmRegex) {
    pattern =
        RegEx::Escape(expanded, MatchMode == TMonitorMatchMode::mmWildcard ? TWildCards::Translate : TWildCards::Plain);
    if (WholeWords) pattern = u"\\b" + pattern + u"\\b";
  }
  RegExOptions options = {RegExOption::Compiled};
  options.Set(RegExOption::IgnoreCase, !CaseSensitive);
  FPattern.emplace(pattern, options);
  FExpandedMatchString = std::move(expanded);
}

bool TCZActionOutputMonitor::CheckLine(const ICZAction& action, StringView line, TMonitoredMessage& message) {
  if (line.empty()) return true;
  const TBehaviourRule& rule = RuleOf(Behaviour);
  const std::vector<TMatch> matches = FPattern->Matches(line);
  const bool isFound = !matches.empty();
  FFindings.MatchCount += static_cast<int>(matches.size());
  message.Tag = (isFound ? rule.OnMatch : rule.OnMiss).value_or(message.Tag);

  if (MatchMode == TMonitorMatchMode::mmRegex) {
    for (const TMatch& match : matches) Collect(match.Value);
  } else if (isFound) {
    Collect(line);
  }

  if (isFound && Behaviour == TMonitorBehaviour::mbTerminateIfFound) {
    if (FTerminateFailed) {
      message.Tag = Error;
      return true;
    }
    FTerminateFailed = !action.GetCanTerminate();
    message.FatalLines.push_back({String(line), !FTerminateFailed});
  }
  return !Applies(rule.Hide, isFound);
}

void TCZActionOutputMonitor::Collect(StringView text) {
  const TCollect collect = RuleOf(Behaviour).Collect;
  String& collected = FFindings.Collected;
  if (collect == TCollect::All) {
    collected.append(collected.empty() ? StringView() : LineBreak).append(text);
  } else if (collect == TCollect::Last || (collect == TCollect::First && collected.empty())) {
    collected = text;
  }
}

bool TCZActionOutputMonitor::GetResult(bool resultSoFar, ICZAction& action, const TMonitorFindings& findings) const {
  const auto suspension = SuspendMonitoring(action);
  if (findings.Error) {
    return action.Fail(u"Output Monitor : An error occurred while monitoring output : " + *findings.Error);
  }
  const TBehaviourRule& rule = RuleOf(Behaviour);
  if (!Applies(rule.Verdict, findings.MatchCount > 0)) return resultSoFar;

  const bool couldNotTerminate = FTerminateFailed && Behaviour == TMonitorBehaviour::mbTerminateIfFound;
  action.SendMessage(Format(couldNotTerminate ? UnableToTerminate : rule.VerdictText, u"\"" + MatchString + u"\"",
                            findings.MatchCount, VariableName),
                     rule.VerdictTag);
  if (rule.Collect == TCollect::Nothing) return rule.VerdictTag == Success;
  if (rule.Collect == TCollect::Count) {
    action.SetVariable(VariableName, findings.MatchCount);
  } else {
    action.SetVariableToText(VariableName, findings.Collected);
  }
  return resultSoFar;
}

}  // namespace Norvik::Core
