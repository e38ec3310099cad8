/*
 * Drives actions in tests and keeps what they send as lines of text. Run takes one action through
 * start, execution and end with the recording context, whose methods turn each call into an entry
 * for Record. RunAll repeats this along the order that the action runner gives.
 */
#include "Support/ActionDriver.h"

#include "Core/Actions/ActionRunner.h"
#include "Core/Init.h"
#include "Core/Serialization/SerializationRegistry.h"
#include "Core/Variables/Secrets.h"
#include "Core/Variables/VariableNamespace.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Testing {

using namespace Core;

// Returns a copy made under the lock, so a test may read it while other threads still add entries.
std::vector<String> TRecordingContext::Entries() const {
  const std::lock_guard guard(FLock);
  return FEntries;
}

void TRecordingContext::Record(const String& entry) {
  {
    const std::lock_guard guard(FLock);
    FEntries.push_back(entry);
  }
  // Called after the lock is released, so the callback may call Entries() without a deadlock.
  // Calls from several threads can overlap.
  if (OnEntry) OnEntry(entry);
}

void TRecordingContext::SendProgress(ICZAction&, StringView text, int percent) {
  Record(Format(u"<progress %d%s>", percent, text));
}

void TRecordingContext::SendMetricInt(ICZAction&, StringView, StringView name, int value, TMetricKind) {
  Record(Format(u"<metric %s=%d>", name, value));
}

void TRecordingContext::SendMetricString(ICZAction&, StringView, StringView name, StringView value, TMetricKind) {
  Record(Format(u"<metric %s=%s>", name, value));
}

void TRecordingContext::SendStartMessageGroup(ICZAction&, StringView name, TMessageGroupType, TStatusTag) {
  Record(u"<group " + name + u">");
}

String TRecordingContext::MaskSecrets(ICZAction& action, StringView text) {
  return WithoutSecrets(String(text), action.GetVariableNameSpace()->GetSecrets());
}

bool TRecordingContext::ExecuteScript(ICZAction& action, StringView scriptName, Variant&) {
  // Without RunScript every script counts as failed, and its name is not looked up.
  return RunScript && RunScript(action, *action.GetScriptByName(scriptName));
}

void TFunctionAction::Describe(TClassBuilder<TFunctionAction>& self) {
  self.StoredAs(u"test.function").Action({.Name = u"Function"});
}

bool TFunctionAction::Execute() {
  // Counted before the work, so Work sees its own run included, and one that throws counts too.
  ++Executions;
  return !Work || Work(*this);
}

TActionTest::TActionTest() {
  // Root and Context have initialisers in the class and exist before this body runs; only Project
  // waits for InitCore.
  InitCore();
  TSerializationRegistry::RegisterClass<TFunctionAction>();
  Project = New<TCZProject>();
  Root->SetRootObject(Project);
}

TFunctionAction& TActionTest::AddLogging(std::vector<String> lines) {
  TFunctionAction& action = Add();
  // The lines move into the function, so the action can log them again on each run.
  action.Work = [lines = std::move(lines)](TFunctionAction& self) {
    for (const String& line : lines) self.SendMessage(line);
    return true;
  };
  return action;
}

void TActionTest::Define(StringView name, StringView value, TVariableType type) {
  Project->GetVariables()->AddVariable({.Name = name, .Type = type, .DefaultValue = value});
}

bool TActionTest::Run(ICZAction& action) {
  Core::TActionRunState run;
  Core::TActionRunner::StartAction(action, *Context, run);
  const bool result = Core::TActionRunner::DoExecute(action);
  Core::TActionRunner::EndAction(action, result);
  return result;
}

bool TActionTest::RunAll() {
  int steps = 0;
  for (auto action = Root->GetFirstExecutableChildAction(); action;
       action = Core::TActionRunner::GetNextAction(*action, Context, *action)) {
    // Turns an endless loop among the actions into an error at step 10,001 instead of a test that
    // hangs.
    if (++steps > 10'000) throw Exception(u"The run does not end");
    // An ignored failure does not stop the tree, and RunAll can still return true.
    if (!Run(*action) && !action->GetIgnoreFailure()) return false;
  }
  return true;
}

}  // namespace Norvik::Testing
