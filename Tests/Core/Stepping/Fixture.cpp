/*
 * Supplies the helper actions and the shared check with which the runner's tests drive outlines.
 * Suite set-up starts the core and registers the action classes, after which an outline can name
 * them by their stored names, such as "hold". Check then builds each case and compares the result,
 * the trace and the records of the build. A block reports being left early through a string that
 * the whole fixture shares, so a test clears it before it counts on it.
 */
#include "Core/Stepping/Fixture.h"

#include "Core/Actions/ActionInterfaces.h"
#include "Core/Init.h"
#include "Core/Serialization/SerializationRegistry.h"

namespace Norvik::Core {
namespace {

class TFailAction final : public TCZAction {
  CZ_CLASS(TFailAction, TCZAction)
  int FTimes{INT32_MAX};
  // With Times=1 the first execution has count 1, which is not above 1, and fails; the second has
  // 2 and succeeds. The default is never exceeded, so a plain "fail" always fails.
  bool Execute() override { return GetRunCount() > FTimes || Fail(u"failed"); }
};

void TFailAction::Describe(TClassBuilder<TFailAction>& self) {
  self.StoredAs(u"fail");
  self.Property(u"Times", &TFailAction::FTimes);
}

class THoldAction final : public TCZAction {
  CZ_CLASS(THoldAction, TCZAction)
  bool Execute() override {
    // Set before the message, so that whoever has seen "holding" finds the action already open to
    // termination.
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
  bool FIsInside{false};

  bool Execute() override { return FIsInside = true; }
  void GetNextActionSource(TCZNextActionSourceState state, TCZNextAction&) override {
    // Any later state clears the flag, so a block that reaches its end leaves nothing for Reset to
    // report.
    FIsInside = state == TCZNextActionSourceState::nsBeforeChildren;
  }
  void Reset() override {
    // The exchange clears the flag as it reads it, so a second Reset does not add the name again.
    if (std::exchange(FIsInside, false)) TRunnerTest::BlocksLeft += FName;
  }
};

void TBlockAction::Describe(TClassBuilder<TBlockAction>& self) {
  self.StoredAs(u"block");
  self.Property(u"Name", &TBlockAction::FName);
}

class TSecretAction final : public TCZAction {
  CZ_CLASS(TSecretAction, TCZAction)
  String FValue;
  const Ref<TVariableNamespace> FLocals{New<TVariableNamespace>(u"Local", TVariableScope::vtLocal)};

  Ref<TVariableNamespace> GetVariableNameSpace() const override { return FLocals; }
  void ResetLocalVariables() override {
    // The parent is looked up afresh on each reset, so names that are not local resolve through
    // the surroundings of the current run.
    FLocals->SetParentNamespace(Inherited::GetVariableNameSpace());
    FLocals->AddVariable({.Name = u"Secret", .Type = TVariableType::btPassword, .DefaultValue = FValue});
  }
  bool Execute() override { return true; }
};

void TSecretAction::Describe(TClassBuilder<TSecretAction>& self) {
  self.StoredAs(u"secret");
  self.Property(u"Value", &TSecretAction::FValue);
}

}  // namespace

void TRunnerTest::SetUpTestSuite() {
  InitCore();
  TSerializationRegistry::RegisterClasses<TFailAction, THoldAction, TIncAction, TBlockAction, TSecretAction>();
}

void TRunnerTest::Check(std::initializer_list<TCase> cases) {
  for (const auto& [outline, trace, result] : cases) {
    SCOPED_TRACE(ToUtf8(outline));
    Testing::TTestRun run(outline);
    for (int build = 0; build < 2; ++build) {
      EXPECT_EQ(run.Build(), result) << run;
      EXPECT_EQ(run.Trace(), trace);
      const std::vector<TCoreBuildEndMessage> ends = run.Records<TCoreBuildEndMessage>();
      // Ends the whole check on a mismatch, since the lines below read the first element.
      ASSERT_EQ(ends.size(), 1u);
      EXPECT_EQ(ends[0].BuildResult, result);
      EXPECT_TRUE(!result || ends[0].ErrorActionID.empty());
      EXPECT_EQ(run.Records<TCoreActionStartMessage>().size(), run.Records<TCoreActionChildrenDoneMessage>().size());
    }
  }
}

}  // namespace Norvik::Core
