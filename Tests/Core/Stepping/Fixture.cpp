#include "Core/Stepping/Fixture.h"

#include <list>

#include "Core/Actions/ActionInterfaces.h"
#include "Core/Actions/ActionScript.h"
#include "Core/Actions/BaseIterator.h"
#include "Core/Init.h"
#include "Core/ScriptObjects/ScriptEngineProvider.h"
#include "Core/Serialization/SerializationRegistry.h"
#include "Core/Stepping/TargetRunnerThread.h"

namespace Norvik::Core {
namespace {

class TFailAction final : public TCZAction {
  CZ_CLASS(TFailAction, TCZAction)
  int FTimes = INT32_MAX;
  bool Execute() override { return GetRunCount() > FTimes || Fail(u"failed"); }
};

void TFailAction::Describe(TClassBuilder<TFailAction>& self) {
  self.StoredAs(u"fail");
  self.Property(u"Times", &TFailAction::FTimes);
}

class THoldAction final : public TCZAction {
  CZ_CLASS(THoldAction, TCZAction)
  bool Execute() override {
    SetCanTerminate(true);
    SendMessage(u"holding");
    return Wait(UINT32_MAX) == TWaitOutcome::Elapsed;
  }
};

void THoldAction::Describe(TClassBuilder<THoldAction>& self) { self.StoredAs(u"hold"); }

class TIncAction final : public TCZAction {
  CZ_CLASS(TIncAction, TCZAction)
  String FVariable;
  bool Execute() override {
    SetVariable(FVariable, GetVariableValue(FVariable).AsInteger() + 1);
    return true;
  }
};

void TIncAction::Describe(TClassBuilder<TIncAction>& self) {
  self.StoredAs(u"inc");
  self.Property(u"Variable", &TIncAction::FVariable);
}

class TBlockAction final : public TCZAction, public ICZActionNeedsRuntimeReset {
  CZ_CLASS(TBlockAction, TCZAction)
  String FName;
  bool FIsInside = false;

  bool Execute() override { return FIsInside = true; }
  void GetNextActionSource(TCZNextActionSourceState state, TCZNextAction&) override {
    FIsInside = state == TCZNextActionSourceState::nsBeforeChildren;
  }
  void Reset() override {
    if (std::exchange(FIsInside, false)) TRunnerTest::BlocksLeft += FName;
  }
};

void TBlockAction::Describe(TClassBuilder<TBlockAction>& self) {
  self.StoredAs(u"block");
  self.Property(u"Name", &TBlockAction::FName);
}

class TTwiceAction final : public TCZBaseIterator {
  CZ_CLASS(TTwiceAction, TCZBaseIterator)
  bool BeforeFirstIteration() override {
    SetIterationCount(2);
    return VariableNotCompulsory = true;
  }
  Variant GetCurrentValue() override { return {}; }
};

void TTwiceAction::Describe(TClassBuilder<TTwiceAction>& self) { self.StoredAs(u"twice"); }

class TLeaveAction final : public TCZAction, public ICZExitLoopAction {
  CZ_CLASS(TLeaveAction, TCZAction)
  TCZActionType GetActionType() const override { return TCZActionType::atExitLoop; }
  bool Execute() override { return true; }
  Ref<ICZAction> GetLoopAction() const override {
    Ref<ICZAction> loop = GetParent();
    while (!loop.As<ICZIteratorAction>()) loop = loop->GetParent();
    return loop;
  }
};

void TLeaveAction::Describe(TClassBuilder<TLeaveAction>& self) { self.StoredAs(u"leave"); }

class TSecretAction final : public TCZAction {
  CZ_CLASS(TSecretAction, TCZAction)
  String FValue;
  const Ref<TVariableNamespace> FLocals = New<TVariableNamespace>(u"Local", TVariableScope::vtLocal);

  Ref<TVariableNamespace> GetVariableNameSpace() const override { return FLocals; }
  void ResetLocalVariables() override {
    FLocals->SetParentNamespace(Inherited::GetVariableNameSpace());
    FLocals->AddVariable({.Name = u"Secret", .Type = TVariableType::btPassword, .DefaultValue = FValue});
  }
  bool Execute() override { return true; }
};

void TSecretAction::Describe(TClassBuilder<TSecretAction>& self) {
  self.StoredAs(u"secret");
  self.Property(u"Value", &TSecretAction::FValue);
}

class TForkAction final : public TCZAction, public INestedRunAction {
  CZ_CLASS(TForkAction, TCZAction)
  std::mutex FBranchLock;
  std::list<TTargetRunnerThread> FBranches;
  std::optional<bool> FStopResult;

  std::optional<bool> GetBuildStoppedResult() const override { return FStopResult; }
  bool GetCanTerminate() const override { return true; }
  void GetNextActionSource(TCZNextActionSourceState, TCZNextAction& next) override {
    next = TCZNextAction::naDelegateToParent;
  }

  bool Execute() override {
    std::unique_lock lock(FBranchLock);
    FBranches.clear();
    for (const Ref<ICZAction>& child : ChildActions()) {
      const Ref<ITarget> target = TTarget::NewPseudoTarget({}, GetVariableNameSpace());
      child->InternalSetParent(*target->GetRootAction());
      target->GetRootAction()->AddChildAction(*child);
      FBranches.emplace_back(*this, target).Start();
    }
    lock.unlock();
    bool result = true;
    for (TTargetRunnerThread& branch : FBranches) {
      const TRunOutcome& outcome = branch.WaitFor();
      result &= outcome.Result();
      if (outcome.StopResult) FStopResult = outcome.StopResult;
    }
    for (const Ref<ICZAction>& child : ChildActions()) child->InternalSetParent(*this);
    lock.lock();
    FBranches.clear();
    return result;
  }
  void StopSignalled() override {
    const std::lock_guard lock(FBranchLock);
    for (TTargetRunnerThread& branch : FBranches) branch.StopSignalled();
  }
  void TerminateAction() override {
    const std::lock_guard lock(FBranchLock);
    for (TTargetRunnerThread& branch : FBranches) branch.TerminateAction();
  }
};

void TForkAction::Describe(TClassBuilder<TForkAction>& self) { self.StoredAs(u"fork"); }

class TTestEngine final : public TCZScriptEngine {
 public:
  explicit TTestEngine(const TCZScriptEngineClass& engineClass) : TCZScriptEngine(engineClass) {}

  bool Evaluate(StringView name) override {
    const Ref<TBuildScript> script = GetAction().As<ICZAction>()->GetScriptByName(name);
    const String text = script->GetScript();
    if (text == u"hang") {
      SendLogMessage(u"hanging", TStatusTag::Information);
      FInterrupt.WaitFor();
    }
    if (text == u"hang" || text == u"raise") throw Exception(text);
    for (TScriptParameter& parameter : script->Params) {
      if (Contains(text, parameter.Name + u"=")) parameter.Value = Contains(text, parameter.Name + u"=true");
    }
    return text == u"true";
  }
  bool ExecuteScript(StringView name, Variant&, StringView, String&) override {
    Evaluate(name);
    return true;
  }
  void InterruptScript() override { FInterrupt.Set(); }

  bool EvaluateScript(StringView, StringView, StringView) override { return false; }
  bool ExecuteScript(IScriptDefinition&, Variant&, TScriptFailure, StringView, StringView) override { return false; }
  std::optional<TScriptError> CheckScriptSyntax(StringView) override { return {}; }
  void AddItem(StringView, const Ref<IDispatch>&, TItemScope) override {}
  bool IsRunning() const override { return true; }

 private:
  Os::TEvent FInterrupt;
};

class TTestLanguage final : public TCZScriptEngineClass {
  Ref<TCZScriptEngine> CreateEngine() const override { return New<TTestEngine>(*this); }
  StringView EngineLanguage() const override { return u"Test"; }
  bool CanBeCached() const override { return false; }
  String GetScriptHeader(StringView, std::span<const TScriptParameter>, TVarParameters) const override { return {}; }
  String GetScriptFooter() const override { return {}; }
  String GetScriptFunctionFooter() const override { return {}; }
  String GetActionDefScriptProcHeader(StringView, StringView, const TStringList&) const override { return {}; }
  String GetActionDefScriptFunctionHeader(StringView, StringView, const TStringList&) const override { return {}; }
  String GetCommentToken() const override { return {}; }
};

}  // namespace

void TRunnerTest::SetUpTestSuite() {
  static const TTestLanguage language;
  InitCore();
  TCoreScripting::Provider().RegisterEngineClass(language);
  TSerializationRegistry::RegisterClasses<TFailAction, THoldAction, TIncAction, TBlockAction, TTwiceAction,
                                          TLeaveAction, TSecretAction, TForkAction>();
}

void TRunnerTest::Check(std::initializer_list<TCase> cases) {
  for (const auto& [outline, trace, result] : cases) {
    SCOPED_TRACE(ToUtf8(outline));
    Testing::TTestRun run(outline);
    for (int build = 0; build < 2; ++build) {
      EXPECT_EQ(run.Build(), result) << run;
      EXPECT_EQ(run.Trace(), trace);
      const std::vector<TCoreBuildEndMessage> ends = run.Records<TCoreBuildEndMessage>();
      ASSERT_EQ(ends.size(), 1u);
      EXPECT_EQ(ends[0].BuildResult, result);
      EXPECT_TRUE(!result || ends[0].ErrorActionID.empty());
      EXPECT_EQ(run.Records<TCoreActionStartMessage>().size(), run.Records<TCoreActionChildrenDoneMessage>().size());
    }
  }
}

}  // namespace Norvik::Core
