/*
 * Builds a project from an outline or a loaded application, runs it in this process and keeps a
 * copy of each record that the action channel delivers. Start clears what the last build left and
 * launches the next; Finish pumps the main thread until completion is reported and the last
 * records are in. Log, LogText and Trace are all computed from that one list of records, so they
 * can be asked during a build as well as after it.
 */
#include "Support/TestRun.h"

#include "Core/Init.h"
#include "Core/Stepping/LogReceiver.h"
#include "Core/Variables/GlobalNamespaceManager.h"

namespace Norvik::Testing {

using namespace Core;

namespace {

Ref<ICZApplicationInstance> InstanceWith(StringView outline) {
  InitCore();
  // A build sees the environment as a process started now would, whatever the tests before this one set.
  TCoreGlobalVariableNamespaceManager::Service()->TakeEnvironment();
  // The order matters: the outline needs a project to be read into, and the variables are reset
  // only once the outline's own and TestFolder are there.
  const Ref<ICZApplicationInstance> application = NewApplicationInstance();
  application->NewProject();
  ReadOutline(*application->GetProject(), outline);
  application->GetVariableNamespace()->AddSystemVariable(u"TestFolder", TestFolder(), {});
  application->ResetVariables();
  return application;
}

}  // namespace

/// Keeps a copy of every record. They arrive on the main thread, as it pumps.
class TTestRun::TRecorder final : public TMessageTarget {
 public:
  explicit TRecorder(IMessageChannel& channel) {
    // A record type that is missing from this list never reaches Records, so a new kind of message
    // has to be added here before a test can look for it.
    Keep<TCoreBuildStartMessage, TCoreBuildEndMessage, TCoreBuildPauseMessage, TCoreBuildContinueMessage,
         TCoreBuildSetLogTitleMessage, TCoreBuildExportLogMessage, TCoreActionListStartMessage,
         TCoreActionListEndMessage, TCoreTargetStatusMessage, TCoreActionStartMessage, TCoreActionEndMessage,
         TCoreActionEndGroupMessage, TCoreActionBreakPointMessage, TCoreActionEndBreakPointMessage,
         TCoreActionStatusMessage, TCoreActionProgressMessage, TCoreActionPausingMessage, TCoreActionContinuingMessage,
         TCoreActionSetLogTitleMessage, TCoreActionStartMessageGroupMessage, TCoreActionEndMessageGroupMessage,
         TCoreActionChildrenDoneMessage, TCoreMetricsDataMessage>();
    Dispatcher->SetTarget(this);
    Dispatcher->SetEnabled(true);
    Dispatcher->SetChannel(&channel);
  }
  // The channel goes first, so that nothing more comes in, and then the target, so that the
  // dispatcher holds no pointer to a recorder that is gone.
  ~TRecorder() override {
    Dispatcher->SetChannel(nullptr);
    Dispatcher->SetTarget(nullptr);
  }

  // Delivery on the main thread lets Records do without a lock, provided that tests read it on
  // that thread too.
  const Ref<IMessageDispatcher> Dispatcher{New<TMessageDispatcher>(TMessageDispatcher::TDelivery::MainThread)};
  std::vector<IMessage> Records;

 private:
  // Registers one handler for each type in the pack. Each copies its record with the concrete
  // type, so the copy outlives the delivery and can be cast back once its MsgID matches.
  template <class... Record>
  void Keep() {
    (On<Record>([this](const Record& record) { Records.push_back(std::make_shared<Record>(record)); }), ...);
  }
};

TTestRun::TTestRun(StringView outline) : TTestRun(InstanceWith(outline)) {}

// The recorder is made from Application's channel, so Application has to stay declared before
// FRecorder. That order also destroys the recorder first, while the channel's owner is still held.
TTestRun::TTestRun(Ref<ICZApplicationInstance> application)
    : Application(std::move(application)),
      FRecorder(std::make_unique<TRecorder>(*Application->GetActionMessageChannel())) {
  Init();
  SetProject(Application, Project());
}

TTestRun::~TTestRun() = default;

bool TTestRun::Build() {
  Start();
  return Finish();
}

void TTestRun::Start() {
  // All three are reset before Run; a reset after it could wipe out the new build's first records
  // or its completion, and Finish would then pump for a notification that has already come.
  FRecorder->Records.clear();
  FIsCompleted = false;
  FPausesSeen = 0;
  Run();
}

bool TTestRun::Finish() {
  TMainThread::PumpUntil([this] { return FIsCompleted; });
  // Completion can be reported while records are still on their way, so both the recorder and the
  // log receiver, if there is one, are drained before the result is answered.
  FRecorder->Dispatcher->WaitUntilDelivered();
  if (const auto& receiver = Application->GetLogReceiver()) receiver->WaitUntilDelivered();
  return GetRunResult();
}

void TTestRun::HandleCommandProcessingCompleted() {
  FIsCompleted = true;
  TProjectRunner::HandleCommandProcessingCompleted();
}

void TTestRun::Await(const std::function<bool()>& holds) {
  bool held = false;
  // Once the condition has held it is not asked again, so a state that lasts only a moment still
  // counts.
  TMainThread::PumpUntil([&] { return (held = held || holds()) || FIsCompleted; });
  if (held) return;
  // The build has ended, but its last records may not have arrived. Finish brings them in, and the
  // condition gets one more chance before this raises with the log.
  Finish();
  if (!holds()) throw Exception(u"The build ended first. Its log:\n" + LogText());
}

void TTestRun::AwaitLog(StringView part) {
  Await([&] { return Contains(LogText(), part); });
}

void TTestRun::AwaitPause() {
  // Counting tells a new pause from one already awaited: after one call FPausesSeen is 1, so the
  // next needs a second break point record. The runner must also be waiting by then.
  Await([this] { return Records<TCoreActionBreakPointMessage>().size() > FPausesSeen && GetState().IsWaiting; });
  ++FPausesSeen;
}

// Answers a copy of the list, which stays whole when the next Start clears the recorder's own.
std::vector<IMessage> TTestRun::Records() const { return FRecorder->Records; }

std::vector<String> TTestRun::Log(std::optional<TStatusTag> tag) const {
  std::vector<String> lines;
  const auto add = [&](const auto& record) {
    if (!tag || record.Status == tag) lines.push_back(record.MessageText);
  };
  for (const IMessage& message : FRecorder->Records) {
    if (message->MsgID == TCoreActionStatusMessage::Id) add(static_cast<const TCoreActionStatusMessage&>(*message));
    if (message->MsgID == TCoreTargetStatusMessage::Id) add(static_cast<const TCoreTargetStatusMessage&>(*message));
  }
  return lines;
}

String TTestRun::LogText() const {
  String text;
  for (const String& line : Log()) text += line + u"\n";
  return text;
}

String TTestRun::Trace() const {
  // What the runner says of an action's condition comes in a group.
  std::vector<String> words;
  int openGroups = 0;
  for (const IMessage& message : FRecorder->Records) {
    // A start adds 1, an end takes 1 away and other records add 0. For start, "x", end, "a", the
    // count is 1 at "x", which is left out, and 0 at "a", which is kept.
    openGroups += (message->MsgID == TCoreActionStartMessageGroupMessage::Id) -
                  (message->MsgID == TCoreActionEndMessageGroupMessage::Id);
    if (message->MsgID != TCoreActionStatusMessage::Id || openGroups > 0) continue;
    const auto& record = static_cast<const TCoreActionStatusMessage&>(*message);
    if (record.ActionClassName == u"TTestLogAction") words.push_back(record.MessageText);
  }
  return Join(words, u" ");
}

String TTestRun::operator[](StringView variable) const {
  const Ref<IVariable> found = Project()->GetVariables()->ResolveVariable(variable);
  if (!found) throw Exception(u"There is no variable " + variable);
  return found->GetAsString();
}

// Root actions take no position, so index 0 is the first action that is not a root.
ICZAction& TTestRun::ActionAt(int index) const {
  std::vector<ICZAction*> actions;
  Project()->ForEachAction([&](ICZAction& action) {
    if (!action.GetIsRootAction()) actions.push_back(&action);
  });
  return *actions[CheckedIndex(index, actions.size())];
}

std::ostream& operator<<(std::ostream& stream, const TTestRun& run) { return stream << ToUtf8(run.LogText()); }

}  // namespace Norvik::Testing
