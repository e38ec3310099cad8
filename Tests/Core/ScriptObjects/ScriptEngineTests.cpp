/*
 * Checks how script engines are registered, lent, kept for reuse and found again, and which
 * objects they show to scripts. A borrower gets an engine from the provider by language; a loan
 * also binds it to an action, through which the busy engine can be found until the loan ends. On
 * return the provider either keeps the engine for the next borrower or lets it go, depending on
 * the language, the borrower and the number already kept. The engines and languages here run no
 * scripts, so that this bookkeeping is tested alone.
 */
#include <thread>

#include "Core/IoC/IoC.h"
#include "Core/ScriptObjects/Registration.h"
#include "Core/ScriptObjects/ScriptEngineProvider.h"
#include "Core/Variables/Expressions/TriggerFiles.h"
#include "Core/Variables/VariableNamespace.h"
#include "Support/Dispatch.h"

namespace Norvik::Core {
namespace {

using namespace Testing;

// Runs nothing and reports success. The using declarations make the base class's variables and
// trigger file objects callable from the tests.
class TIdleEngine final : public TCZScriptEngine {
 public:
  explicit TIdleEngine(const TCZScriptEngineClass& engineClass) : TCZScriptEngine(engineClass) {}

  using TCZScriptEngine::TriggerFilesObject;
  using TCZScriptEngine::VariablesObject;

  bool Evaluate(StringView) override { return true; }
  bool EvaluateScript(StringView, StringView, StringView) override { return true; }
  bool ExecuteScript(StringView, Variant&, StringView, String&) override { return true; }
  bool ExecuteScript(IScriptDefinition&, Variant&, TScriptFailure, StringView, StringView) override { return true; }
  std::optional<TScriptError> CheckScriptSyntax(StringView) override { return {}; }
  void AddItem(StringView, const Ref<IDispatch>&, TItemScope) override {}
  bool IsRunning() const override { return false; }
  void InterruptScript() override {}
};

class TIdleLanguage final : public TCZScriptEngineClass {
 public:
  TIdleLanguage(StringView name, TEngineCaching caching) : FName(name), FCaching(caching) {}

  Ref<TCZScriptEngine> CreateEngine() const override { return New<TIdleEngine>(*this); }
  StringView EngineLanguage() const override { return FName; }
  bool CanBeCached() const override { return FCaching == TEngineCaching::Cache; }
  String GetScriptHeader(StringView, std::span<const TScriptParam>, TVarParameters) const override { return {}; }
  String GetScriptFooter() const override { return u"End Sub"; }
  String GetScriptFunctionFooter() const override { return {}; }
  // Passes on the base class's parameter string, so that a test can look at its form through the
  // language.
  String GetActionDefScriptProcHeader(StringView, StringView, const TStringList& parameters) const override {
    return GenerateParameterString(parameters, u", ");
  }
  String GetActionDefScriptFunctionHeader(StringView, StringView, const TStringList&) const override { return {}; }
  String GetCommentToken() const override { return {}; }

 private:
  StringView FName;
  TEngineCaching FCaching;
};

class TActionWithVariables final : public TWeakReferencedObject, public IScriptAction {
 public:
  Ref<TVariableNamespace> GetScriptVariables() override { return Project; }
  void SendScriptMessage(StringView, TStatusTag) override {}

  // Stands before Project, whose initialiser takes it as the parent namespace.
  Ref<TVariableNamespace> System{New<TVariableNamespace>(u"System", TVariableScope::vtSystem)};
  Ref<TVariableNamespace> Project{New<TVariableNamespace>(u"Project", TVariableScope::vtProject, System)};
};

class ScriptEngines : public testing::Test {
 protected:
  ScriptEngines() {
    TCoreIoC::ReleaseSingletons();
    RegisterScriptObjectTypes();
    for (const TIdleLanguage* language : {&Basic, &Python, &Latecomer}) Provider.RegisterEngineClass(*language);
  }
  ~ScriptEngines() override {
    // The destructor body runs before the members are destroyed, so the language objects still
    // exist while the scripting is taken down.
    ShutDownScriptObjects();
    ShutDownTriggerFiles();
    TCoreIoC::ReleaseSingletons();
  }

  /// Borrows five engines at once, gives them back and counts those that are kept.
  int KeptOfFive(StringView language, TEngineCaching caching) {
    // Weak references, so that the list itself keeps no engine alive. An engine that is still
    // alive after the releases is held by the provider.
    std::vector<TWeakReference<ICZActionScriptEngine>> engines;
    for (int i = 0; i < 5; ++i) engines.emplace_back(Provider.GetEngine(language));
    for (const auto& engine : engines) Provider.ReleaseEngine(*engine.Data(), caching);
    return static_cast<int>(std::ranges::count_if(engines, [](const auto& engine) { return engine.IsAlive(); }));
  }

  const TIdleLanguage Basic{u"VBScript", TEngineCaching::Cache};
  const TIdleLanguage Python{u"Python", TEngineCaching::NoCache};
  // Differs from Python only in letter case and caching. The first registration of a name wins, so
  // this one must neither be listed nor make Python engines cacheable.
  const TIdleLanguage Latecomer{u"PYTHON", TEngineCaching::Cache};
  ICZScriptEngineProvider& Provider{TCoreScripting::Provider()};
  Ref<TActionWithVariables> Action{New<TActionWithVariables>()};
};

TEST_F(ScriptEngines, AreFoundByLanguage) {
  EXPECT_EQ(TCoreIoC::Resolve<ICZScriptEngineProvider>()->ListLanguages().GetCommaText(), u"VBScript,Python");
  EXPECT_EQ(Provider.GetEngine(u"vbscript")->GetLanguage(), u"VBScript");
  EXPECT_RAISES(Exception, Provider.GetEngine(u"Ruby"), u"No script engine registered for language : Ruby");
  EXPECT_EQ(TCoreScripting::Helper().GetScriptFooter(u"VBSCRIPT"), u"End Sub");
  // The helper answers an unknown language with an empty text, where GetEngine raises.
  EXPECT_EQ(TCoreScripting::Helper().GetScriptFooter(u"Ruby"), u"");
  // Only the name before the equals sign goes into the header, so a=int becomes a.
  EXPECT_EQ(Basic.GetActionDefScriptProcHeader({}, {}, {u"a=int", u"b"}), u"a, b");
}

TEST_F(ScriptEngines, AtMostFourAreKept) {
  // Both sides have to agree to caching. Here the language refuses, in the next line the borrower
  // does, and in the last one both agree and the fifth engine is dropped.
  EXPECT_EQ(KeptOfFive(u"Python", TEngineCaching::Cache), 0);
  EXPECT_EQ(KeptOfFive(u"VBScript", TEngineCaching::NoCache), 0);
  EXPECT_EQ(KeptOfFive(u"VBScript", TEngineCaching::Cache), 4);
}

TEST_F(ScriptEngines, ComeBackCleanAndAreLentToOneBorrower) {
  Ref<ICZActionScriptEngine> used;
  {
    const TScriptEngineLoan engine(u"VBScript", Action);
    engine->DisableDebugger = engine->DisableVariables = true;
    // Keeps the engine beyond the loan, so that its state after the return can be examined.
    used = Ref(&*engine);
    EXPECT_EQ(Provider.FindBusyEngine(Action), used);
  }
  EXPECT_FALSE(Provider.FindBusyEngine(Action));
  // The return has to unbind the action and clear both switches, or the next borrower would
  // inherit them.
  EXPECT_FALSE(used->GetAction() || used->DisableDebugger || used->DisableVariables);

  // The loan has already returned this engine. A second release must not store it twice, or the
  // two cached requests below would both receive it.
  Provider.ReleaseEngine(*used);
  // A request without caching gets a new engine even though a kept one is waiting.
  EXPECT_NE(Provider.GetEngine(u"VBScript", TEngineCaching::NoCache), used);
  EXPECT_EQ(Provider.GetEngine(u"vbscript"), used);
  EXPECT_NE(Provider.GetEngine(u"vbscript"), used);
}

TEST_F(ScriptEngines, ParallelBranchesFindTheirOwn) {
  std::vector<std::jthread> branches;
  for (int branch = 0; branch < 8; ++branch) {
    // Each branch has an action of its own, while all share the provider. The search by action
    // must therefore never turn up an engine lent to another branch.
    branches.emplace_back([this, action = New<TActionWithVariables>()] {
      for (int i = 0; i < 200; ++i) {
        const TScriptEngineLoan engine(u"VBScript", action);
        EXPECT_EQ(Provider.FindBusyEngine(action).Get(), &*engine);
      }
    });
  }
}

TEST_F(ScriptEngines, ShowTheBoundActionsVariables) {
  Action->System->AddVariable({.Name = u"Host", .DefaultValue = u"here"});
  Action->Project->AddVariable({.Name = u"A", .DefaultValue = u"one"});
  Action->Project->AddVariable({.Name = u"B", .Type = TVariableType::btInteger, .DefaultValue = u"0"});
  const Ref<TIdleEngine> engine = New<TIdleEngine>(Basic);
  // Taken before an action is bound, so the object has to look up the engine's current action when
  // it is used.
  const Ref<IDispatch> variables = engine->VariablesObject();
  engine->SetAction(Action);

  // Ids start at 1000 and are given out in the order in which names are first asked for; asking
  // again in another case returns the same id.
  EXPECT_EQ(variables->GetIDOfName(u"A"), 1000);
  EXPECT_EQ(variables->GetIDOfName(u"B"), 1001);
  EXPECT_EQ(variables->GetIDOfName(u"a"), 1000);
  variables->Put(u"b", 5);
  EXPECT_EQ(Action->Project->GetVariableValue(u"B").AsInteger(), 5);
  EXPECT_EQ(variables->Call(u"A"), Variant(u"one"));
  // GetVariable also searches the parent namespace and finds the system variable, but the count
  // and the index cover just the project's own two.
  EXPECT_EQ(variables->Call(u"GetVariable", {u"host"}), Variant(u"here"));
  EXPECT_EQ(variables->Call(u"GetCount"), Variant(2));
  EXPECT_EQ(variables->Call(u"GetVariableByIndex", {1}), Variant(u"B"));

  // The failures differ: a name unknown as a member, an unknown name passed to GetVariable, and a
  // missing argument, a bad index or a write to a method each have to keep their own code.
  EXPECT_EQ(ResultOf(*variables, u"C"), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ResultOf(*variables, u"GetVariable", {u"C"}), E_INVALIDARG);
  EXPECT_EQ(ResultOf(*variables, u"GetVariable"), E_FAIL);
  EXPECT_EQ(ResultOf(*variables, u"GetVariableByIndex", {2}), E_FAIL);
  EXPECT_EQ(ResultOf(*variables, u"GetCount", {2}, DISPATCH_PROPERTYPUT), E_FAIL);

  // Binding an action drops the ids given out before, even if it is the same action, so B now
  // comes first and gets 1000.
  engine->SetAction(Action);
  EXPECT_EQ(variables->GetIDOfName(u"B"), 1000);
  engine->SetAction(nullptr);
  Variant result;
  // An id from before the unbinding is still a valid number for a script to use, so the call has
  // to fail cleanly; the count simply becomes 0.
  EXPECT_EQ(variables->Invoke(1000, DISPATCH_PROPERTYGET, {}, result, nullptr), E_FAIL);
  EXPECT_EQ(variables->Call(u"GetCount"), Variant(0));
}

TEST_F(ScriptEngines, ShowTheTriggerFiles) {
  // The list of trigger files outlives a single engine, which is why the fixture shuts it down
  // after each test.
  TriggerFiles()->Add(u"main.c", u"7", u"ann", u"edit", u"");
  const Ref<IDispatch> files = TIdleEngine::TriggerFilesObject();
  EXPECT_EQ(files->Call(u"Count"), Variant(1));
  EXPECT_EQ(AsDispatch(files->Call(u"Item", {0}))->Call(u"UserName"), Variant(u"ann"));
  // An index past the end gives Null here, unlike GetVariableByIndex, which fails.
  EXPECT_EQ(files->Call(u"Item", {1}), Variant::Null());
}

}  // namespace
}  // namespace Norvik::Core
