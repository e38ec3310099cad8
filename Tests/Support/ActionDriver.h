#pragma once

// Runs actions without the runner, for tests of what an action does by itself. To run a project, see TestRun.h.

#include "Core/Actions/ActionContext.h"
#include "Core/Actions/ActionScript.h"
#include "Core/Actions/RootAction.h"
#include "Core/Project/Project.h"
#include "Support/Test.h"

namespace Norvik::Testing {

/// A context that keeps what actions send. Any thread may use it.
class TRecordingContext final : public TWeakReferencedObject, public Core::ICZActionContext {
  using ICZAction = Core::ICZAction;
  using TStatusTag = Core::TStatusTag;

 public:
  /// Takes the place of the script engines. It can read and change the script's parameters.
  std::function<bool(ICZAction&, Core::TBuildScript&)> RunScript;
  /// Hears each entry, on the thread that sent it.
  std::function<void(StringView entry)> OnEntry;
  /// Whether it passes for a parallel branch.
  bool IsAsync{false};

  /// "Warning: text" for a message, and "<what details>" for everything else.
  std::vector<String> Entries() const;

  void SendMessage(ICZAction&, StringView text, TStatusTag tag) override { Record(EnumName(tag) + u": " + text); }
  void SendProgress(ICZAction&, StringView text, int percent) override;
  void SendMetricInt(ICZAction&, StringView, StringView name, int value, Core::TMetricKind) override;
  void SendMetricString(ICZAction&, StringView, StringView name, StringView value, Core::TMetricKind) override;
  void SendStartMessageGroup(ICZAction&, StringView name, Core::TMessageGroupType, TStatusTag) override;
  void SendEndMessageGroup(ICZAction&, TStatusTag tag) override { Record(u"<end " + EnumName(tag) + u">"); }
  void SendActionGroupEndMessage(ICZAction&, bool) override { Record(u"<action group end>"); }
  void SendActionPausingMessage(ICZAction&) override { Record(u"<pausing>"); }
  void SendActionContinuingMessage(ICZAction&) override { Record(u"<continuing>"); }
  void SendSetLogTitleMessage(StringView title) override { Record(u"<log title " + title + u">"); }
  void SendSetActionLogTitleMessage(ICZAction&, StringView title) override { Record(u"<title " + title + u">"); }
  void SendExportLogMessage() override { Record(u"<export>"); }
  String MaskSecrets(ICZAction& action, StringView text) override;

  bool ExecuteScript(ICZAction& action, StringView scriptName, Variant&) override;
  void Synchronize(const std::function<void()>& method) override { method(); }
  void LockObject(StringView lockID) override { Record(u"<lock " + lockID + u">"); }
  void UnLockObject(StringView lockID) override { Record(u"<unlock " + lockID + u">"); }

  // There is no run around the actions.
  Ref<Core::IActionProject> GetProject() override { return nullptr; }
  Ref<Core::IActionApplication> GetApplicationInstance() override { return nullptr; }
  Ref<Core::TTargetDependencyChain> GetDependencyChain() override { return nullptr; }
  Ref<Core::TStepper> GetStepper() override { return nullptr; }
  Ref<Core::TTargetsRunning> GetRunningList() override { return nullptr; }
  Ref<Core::TTarget> GetCurrentActionList() override { return nullptr; }
  const String& GetCurrentActionListID() override {
    static const String none;
    return none;
  }
  bool GetEnableBreakPoints() override { return false; }
  bool GetIsAsync() override { return IsAsync; }
  bool GetBuildStopped() override { return false; }
  bool GetBuildStoppedResult() override { return true; }
  bool GetExceptionOccurred() override { return false; }
  int GetCallDepth() override { return 0; }
  void SetCallDepth(int) override {}

 private:
  void Record(const String& entry);

  mutable std::mutex FLock;
  std::vector<String> FEntries;
};

/// An action whose work is a function. Without one it succeeds.
class TFunctionAction : public Core::TCZAction {
  CZ_CLASS(TFunctionAction, Core::TCZAction)
 public:
  std::function<bool(TFunctionAction& self)> Work;
  int Executions{0};

 protected:
  bool Execute() override;
};

/// A root action in an empty project, and a recording context.
class TActionTest : public testing::Test {
 protected:
  TActionTest();

  /// A new last child of `parent`, or of the root.
  template <class Action = TFunctionAction>
  Action& Add(Core::ICZAction* parent = nullptr) {
    const Ref<Action> action = New<Action>();
    action->SetRootObject(Project);
    action->SetParent(parent ? parent : Root.Get());
    return *action;
  }
  /// An action that logs these lines and succeeds.
  TFunctionAction& AddLogging(std::vector<String> lines);
  void Define(StringView name, StringView value = {}, Core::TVariableType type = Core::TVariableType::btString);

  /// Starts, executes and ends one action.
  bool Run(Core::ICZAction& action);
  /// Runs the tree until it ends, or until a failure that is not ignored.
  bool RunAll();

  Ref<Core::TCZProject> Project;
  const Ref<Core::TRootAction> Root{New<Core::TRootAction>()};
  const Ref<TRecordingContext> Context{New<TRecordingContext>()};
};

}  // namespace Norvik::Testing
