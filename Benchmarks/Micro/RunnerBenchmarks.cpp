// A build takes time in proportion to its actions, its calls and its dependencies. The log archive is left out.

#include <benchmark/benchmark.h>

#include "Core/Actions/ActionService.h"
#include "Core/Application.h"
#include "Core/FlowControlActions/IfThenAction.h"
#include "Core/FlowControlActions/RunTargetAction.h"
#include "Core/Init.h"
#include "Core/Packages/LoaderService.h"
#include "Core/Serialization/SerializationRegistry.h"
#include "Core/Stepping/ProjectRunner.h"
#include "Core/VariableActions/SetVariableAction.h"
#include "Core/Variables/VariableNamespace.h"
#include "Platform/Rtl/Convert.h"

namespace Norvik::Core {
namespace {

// Does nothing and succeeds, so the time measured is the runner's own.
class TIdleAction final : public TCZAction {
  bool Execute() override { return true; }
};

// An application with a new project, which a benchmark fills through Add and AddTarget and then
// runs with Measure. Filling it is not timed.
class TMeasuredProject {
 public:
  // FApplication is already made when InitCore runs, since members are initialised before the
  // body.
  TMeasuredProject() {
    InitCore();
    FApplication->NewProject();
    FApplication->SetDisableSaveLogtoArchive(true);
  }

  ITarget& Default() const { return *Targets().GetStartActionList(); }

  /// With one action.
  ITarget& AddTarget() const {
    // The number of targets before the call serves as the name, so targets added one after another
    // get different names.
    ITarget& target = *Targets().AddNewActionList(IntToStr(Targets().GetCount()));
    Add<TIdleAction>(target);
    return target;
  }

  template <class Action>
  Action& Add(const ITarget& target) const {
    // The caller gets a plain reference after this local Ref is gone, so it is the parent that has
    // to keep the action alive.
    const Ref<Action> action = New<Action>();
    action->SetRootObject(FApplication->GetProject());
    action->SetParent(target.GetRootAction());
    return *action;
  }

  void Measure(benchmark::State& state) const {
    TProjectRunner runner;
    runner.Init();
    runner.SetProject(FApplication, FApplication->GetProject());
    bool isDone = false;
    runner.OnCompleted = [&](TProjectRunner&) { isDone = true; };
    for (auto _ : state) {
      runner.Run();
      // Waits for the completion callback to set isDone. std::exchange reads the flag and clears
      // it in one go, so the next iteration waits for its own run and is not let through by this
      // one's flag.
      TMainThread::PumpUntil([&] { return std::exchange(isDone, false); });
      if (!runner.GetRunResult()) state.SkipWithError("The build failed.");
    }
    state.SetComplexityN(state.range());
  }

 private:
  ITargetCollection& Targets() const { return *FApplication->GetProject()->GetActionLists(); }

  const Ref<ICZApplicationInstance> FApplication{NewApplicationInstance()};
};

void SiblingActions(benchmark::State& state) {
  const TMeasuredProject project;
  for (int index = 0; index < state.range(); ++index) project.Add<TIdleAction>(project.Default());
  project.Measure(state);
}
BENCHMARK(SiblingActions)->Arg(200)->Arg(2'000)->Arg(20'000)->UseRealTime()->Complexity(benchmark::oN);

/// Each title that the run posts is searched for the secret.
void SiblingActionsWithASecret(benchmark::State& state) {
  const TMeasuredProject project;
  project.Default().GetParameters()->GetParentNamespace()->AddVariable(
      {.Name = u"Pw", .Type = TVariableType::btPassword, .DefaultValue = u"hunter2  zq"});
  for (int index = 0; index < state.range(); ++index) project.Add<TIdleAction>(project.Default());
  project.Measure(state);
}
// There is one size only and so no fit: compare it with SiblingActions at 20,000 to see what the
// search costs.
BENCHMARK(SiblingActionsWithASecret)->Arg(20'000)->UseRealTime();

// All the calls go to the same target, which holds one idle action, so the work per call stays the
// same while the number of calls grows.
void RunTargetCalls(benchmark::State& state) {
  const TMeasuredProject project;
  const String callee = project.AddTarget().TargetID;
  for (int index = 0; index < state.range(); ++index)
    project.Add<TRunActionListAction>(project.Default()).ActionListID = callee;
  project.Measure(state);
}
BENCHMARK(RunTargetCalls)->Arg(10)->Arg(100)->Arg(1'000)->UseRealTime()->Complexity(benchmark::oN);

void LoopPasses(benchmark::State& state) {
  const TMeasuredProject project;
  ITarget& target = project.Default();
  target.GetParameters()->GetParentNamespace()->AddVariable({.Name = u"N", .DefaultValue = u"0"});
  // The loop's class is found by its stored name, so its property is set by name too.
  const TClassInfo& type = *TSerializationRegistry::FindClass(u"action.forloop").ClassType;
  const auto loop = TSerializationRegistry::CreateObject(type, &target, {}).As<ICZAction>();
  loop->SetRootObject(target.GetRootObject());
  loop->SetParent(target.GetRootAction());
  type.FindProperty(u"ToValue")->SetValue(*loop, static_cast<int32_t>(state.range()));

  auto& test = project.Add<TCZIfThenAction>(target);
  test.LHSValues = {u"%N%"};
  test.RHSValues = {u"^[0-9]+$"};
  test.SetOperators(0, TCZIfOperator::coRegExpMatch);
  // Add put the test under the root action; this moves it into the loop, as the last SetParent
  // moves the increment into the test. N counts 0, 1, 2 and so on, which always matches the
  // digits, so the increment runs whenever the test does.
  test.SetParent(loop);
  auto& count = project.Add<TSetVariableAction>(target);
  count.VariableName = u"N";
  count.ApplyToExisting = true;
  count.Modifier = TCZSetVariableModifier::smIncrement;
  count.SetParent(&test);
  project.Measure(state);
}
BENCHMARK(LoopPasses)->Arg(1'000)->Arg(10'000)->Arg(100'000)->UseRealTime()->Complexity(benchmark::oN);

// Each level adds three targets: the top needs two sides, and both need the bottom, which is the
// next level's top. With 30 levels there are 1 + 3 * 30 = 91 targets but 2^30 paths from the first
// to the last, so the time can be linear only if a target reached by several paths is not run once
// for each.
void StackedDiamonds(benchmark::State& state) {
  const TMeasuredProject project;
  ITarget* top = &project.Default();
  project.Add<TIdleAction>(*top);
  for (int level = 0; level < state.range(); ++level) {
    ITarget& bottom = project.AddTarget();
    for (const ITarget* side : {&project.AddTarget(), &project.AddTarget()}) {
      top->GetDependencies()->Add(side->TargetID);
      side->GetDependencies()->Add(bottom.TargetID);
    }
    top = &bottom;
  }
  project.Measure(state);
}
BENCHMARK(StackedDiamonds)->Arg(3)->Arg(10)->Arg(30)->UseRealTime()->Complexity(benchmark::oN);

void TextFindMatches(benchmark::State& state) {
  const TMeasuredProject project;
  // The packages have to be loaded before the action's class is looked up by name.
  CorePackageLoaderService()->LoadPackages();
  const TClassInfo* type = ActionService()->GetActionClass(u"Text Find / Replace");
  const auto find = type->CreateInstance().As<TCZAction>();
  // Lends its root object and parent to the action made above, which cannot go through Add because
  // its type is known only at run time.
  const auto& idle = project.Add<TIdleAction>(project.Default());
  find->SetRootObject(idle.GetRootObject());
  find->SetParent(idle.GetParent());
  // The search string is the same letter, so 10,000 characters give 10,000 matches. The
  // replacement is that letter too, so replacing leaves the text as it was for the next run.
  const String text(state.range(), u'a');
  find->GetVariableNameSpace()->AddVariable({.Name = u"Text", .DefaultValue = text});
  const std::pair<StringView, Variant> properties[] = {{u"UseVariable", true},
                                                       {u"CZVariable", u"Text"},
                                                       {u"SearchString", u"a"},
                                                       {u"ReplacementText", u"a"},
                                                       {u"ReplacementMode", 1}};
  for (const auto& [name, value] : properties) type->FindProperty(name)->SetValue(*find, value);
  project.Measure(state);
}
BENCHMARK(TextFindMatches)->Arg(10'000)->Arg(100'000)->UseRealTime()->Complexity(benchmark::oN);

}  // namespace
}  // namespace Norvik::Core
