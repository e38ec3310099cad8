#include "Core/Actions/BaseWaitAction.h"

#include "Platform/Rtl/Format.h"

namespace Norvik::Core {

void TBaseWaitAction::Describe(TClassBuilder<TBaseWaitAction>& self) {
  CZ_PROPERTIES(self, PollInterval, EnableTimeout, Timeout, FailIfTimedOut);
  self.Event(u"OnSucceeded", {{u"Action"}, {u"Seconds"}});
  self.Event(u"OnTimedOut", {{u"Action"}, {u"Seconds"}, {u"Fail", TScriptParamType::ptVar}});
}

int64_t TBaseWaitAction::ElapsedSeconds() const { return (Os::TickCount() - FStart) / std::chrono::seconds(1); }

String TBaseWaitAction::ElapsedTime() const {
  constexpr struct {
    int64_t From, Length;
    StringView Name;
  } units[] = {{86'400, 86'400, u"day"}, {7200, 3600, u"hour"}, {120, 60, u"minute"}, {INT64_MIN, 1, u"second"}};
  const int64_t seconds = ElapsedSeconds();
  const auto& unit = *std::ranges::find_if(units, [&](const auto& each) { return seconds >= each.From; });
  const int64_t count = seconds / unit.Length;
  return Format(u"%d %s%s", count, unit.Name, count == 1 ? u"" : u"s");
}

bool TBaseWaitAction::Execute() {
  FTimedOut = false;
  const auto prepare = [this] {
    InitialiseWaitFunction();
    return true;
  };
  if (!Attempt(prepare, u"An error occured while preparing to wait : ")) return false;
  const bool result = Attempt([this] { return WaitAndReport(); }, u"An error occured while waiting : ");
  FinalizeWaitFunction();
  return result;
}

bool TBaseWaitAction::Attempt(const std::function<bool()>& step, StringView heading) {
  try {
    return step();
  } catch (const EWaitException& error) {
    return !error.Message().empty() && Fail(error.Message());
  } catch (const std::exception& error) {
    SendMessage(heading, Error);
    SendProgress(u"Error", 0);
    return Fail(ExceptionMessage(error));
  }
}

bool TBaseWaitAction::WaitAndReport() {
  FStart = Os::TickCount();
  FSeconds = 0;
  SendProgress(u"Waiting...", 0);
  const bool holds = Poll();
  const bool result = FTimedOut ? HandleTimeout() : holds;
  for (const auto& [applies, word] :
       {std::pair(IsTerminateRequested(), u"Terminated"), {IsStopSignalled(), u"Stopped"}}) {
    if (!applies) continue;
    SendMessage(Format(u"%s after %s", word, ElapsedTime()));
    SendProgress(word, 0);
  }
  if (!holds) return result;
  SendMessage(u"Continuing after " + ElapsedTime());
  return RunEvent(u"OnSucceeded", {{u"Seconds", FSeconds}});
}

bool TBaseWaitAction::Poll() {
  bool givesUp = false;
  for (size_t round = 0; !WaitFunction(); ++round) {
    FTimedOut = givesUp;
    if (givesUp || IsTerminateRequested() || IsStopSignalled()) return false;
    const int64_t left = Timeout - ElapsedSeconds();
    const int64_t interval = left > 0 && left < PollInterval ? left : PollInterval;
    Wait(static_cast<uint32_t>(std::min<int64_t>(interval * 1000, UINT32_MAX)));

    const int64_t seconds = ElapsedSeconds();
    FSeconds = static_cast<int32_t>(seconds);
    givesUp = EnableTimeout && seconds >= Timeout;
    const int64_t percent = givesUp ? 100 : EnableTimeout ? seconds * 100 / Timeout : 0;
    SendProgress(u"Waiting" + String(round % 4, u'.'), static_cast<int>(percent));
  }
  return true;
}

bool TBaseWaitAction::HandleTimeout() {
  SendMessage(Format(u"Timed out after %d seconds.", FSeconds));
  SendProgress(u"Timed out", 0);
  Variant fail = FailIfTimedOut;
  if (!RunEvent(u"OnTimedOut", {{u"Seconds", FSeconds}, {u"Fail", Variant::ReferenceTo(fail)}})) fail = true;
  if (fail.Type() != TVarType::Boolean) throw EWaitException(u"Fail parameter must be set to a boolean value");
  if (fail.AsBoolean()) return Fail(u"(Failing.)");
  SendMessage(u"(Skipping child actions.)");
  return true;
}

bool TBaseWaitAction::RunEvent(StringView name, std::initializer_list<TScriptArgument> arguments) {
  return RunScriptEvent(name, arguments) != TScriptOutcome::Failed || Fail(u"A script error occured executing " + name);
}

void TBaseWaitAction::GetNextActionSource(TCZNextActionSourceState, TCZNextAction& next) {
  if (FTimedOut) next = TCZNextAction::naDelegateToParent;
}

}  // namespace Norvik::Core
