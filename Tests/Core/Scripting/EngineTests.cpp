/*
 * Runs JavaScript and VBScript through the script engines, partly as events of a build action set
 * up by TScriptRun or TTestRun and partly as definitions handed straight to a borrowed engine. The
 * tests look at changed variables, results, error texts with their section and line, and the
 * effect of an interrupt. MyVar starts as old in a TScriptRun, so finding that value shows that a
 * script left it alone. Script options outlive a test, so one that alters them must put them back.
 */
#include "Core/Options/GeneralOptions.h"
#include "Core/Scripting/Fixture.h"
#include "Core/Scripting/ScriptLanguages.h"
#include "Platform/Automation/DispatchTable.h"
#include "Platform/Rtl/Finally.h"

namespace Norvik::Testing {
namespace {

using namespace Core;
using testing::_;
using testing::Contains;
using testing::ElementsAre;

class TDefinition final : public TWeakReferencedObject, public IScriptDefinition {
 public:
  explicit TDefinition(StringView body, std::vector<TScriptParam> parameters = {})
      : Body(body), Parameters(std::move(parameters)) {}

  String Body;
  std::vector<TScriptParam> Parameters;
  TScriptKind Kind{TScriptKind::Function};

  String GetName() const override { return u"Work"; }
  String GetScript() const override { return Body; }
  // The engine writes through this span, so a test can read changed values from Parameters after
  // the run.
  std::span<TScriptParam> GetScriptParameters() override { return Parameters; }
  TScriptKind GetScriptKind() const override { return Kind; }
};

Variant Execute(TCZScriptEngine& engine, IScriptDefinition& script, StringView common = {}, StringView package = {}) {
  // A marker that survives when the script returns nothing, as with the body 1; further down.
  Variant result = u"incoming";
  engine.ExecuteScript(script, result, TScriptFailure::Raise, common, package);
  return result;
}

TEST(Engines, VarParametersSteerTheAction) {
  // Both spellings of a language name must work, and the script texts below are valid in either
  // language.
  for (const StringView language : {u"JavaScript", u"javascript", u"VBScript", u"vbscript"}) {
    TScriptRun skipped(language);
    EXPECT_TRUE(skipped.Before(u"SkipAction = true").Build()) << skipped;
    EXPECT_EQ(skipped.Trace(), u"");

    TScriptRun failed(language);
    EXPECT_FALSE(failed.On(u"AfterAction", u"ActionResult = false\nContinue = false").Build());
    // The script failed the action on purpose, so no script error may be reported.
    EXPECT_THAT(failed.Errors(), testing::Not(Contains(HasText(u"script"))));
  }
}

TEST(Engines, OptionsGovernBareNames) {
  TScriptRun script, basic(u"VBScript");
  const Finally restore([] {
    ScriptOptions()->OptionExplicit = false;
    ScriptOptions()->AddVariablesToGlobalScope = true;
  });
  ScriptOptions()->OptionExplicit = true;
  // Host names count as declared under OptionExplicit: old and the 6 of mrYES join to old6. An
  // unknown x is refused.
  EXPECT_EQ(basic.Outcome(u"MyVar = MyVar & mrYES"), u"old6");
  EXPECT_THAT(basic.Outcome(u"x = 1"), HasText(u"Variable is undefined"));
  EXPECT_THAT(basic.Errors().at(2), BeginsWith(u"Line: 1\r\n"));

  ScriptOptions()->AddVariablesToGlobalScope = false;
  // Without the global scope a bare name becomes the script's own variable and MyVar keeps old;
  // CZVariables still reaches it.
  EXPECT_EQ(script.Outcome(u"myvar = 'x'"), u"old");
  EXPECT_EQ(script.Outcome(u"CZVariables.MyVar = 'x'"), u"x");
}

TEST(Engines, VBScriptSeesTheSameHost) {
  TScriptRun run(u"VBScript");
  run.On(u"Condition", uR"(MyVar = "old")");
  // Setting Values for a missing name adds a=b, l(0) reads that line and Count is 1, hence a=b1.
  EXPECT_TRUE(run.Before(uR"(Set l = TStringList.Create : l.Values("a") = "b" : Action.Echo l(0) & l.Count)").Build())
      << run;
  EXPECT_THAT(run.Log(), Contains(u"a=b1"));
}

TEST(Engines, AnErrorNamesItsSectionAndLine) {
  // The line is that of the text its author wrote, whatever we put before it.
  for (const auto& [language, body] :
       {std::pair(u"JavaScript", u"var a;\nnosuch();"), {u"VBScript", u"a = 1\nNoSuch.x"}}) {
    for (const StringView event : {u"BeforeAction", u"AfterAction"}) {
      TScriptRun run(language);
      EXPECT_FALSE(run.On(event, body).Global(u"\n\n").Build());
      EXPECT_THAT(run.Errors(), Contains(u"Line: 2\r\nChar : 1")) << run;
    }
  }
  for (const StringView fault : {u"nosuch();", u"throw 'text';", u"SaveProject();", u"var a = ;", u"eval('(');"}) {
    TScriptRun run;
    EXPECT_FALSE(run.Before(u"1;").Global(u"var a;\nvar b;\n" + fault + u"\nvar c;").Build());
    EXPECT_THAT(run.Errors(), ElementsAre(u"Error Executing script : BeforeAction", _,
                                          u"In Project Global Script, Line: 3\r\nChar : 1", _));
  }

  TScriptRun run;
  run.On(u"Plain", u"var a = ;");
  Variant result;
  String message;
  // Here a failure comes back as text, while Execute raises it.
  EXPECT_FALSE(TScriptEngineLoan(u"JavaScript", &run.Action())->ExecuteScript(u"Plain", result, {}, message));
  EXPECT_THAT(message, BeginsWith(u"JavaScript compilation error\r\nSyntaxError"));
  EXPECT_RAISES(Exception, Execute(*TScriptEngineLoan(u"JavaScript", nullptr), *New<TDefinition>(u"\nvar a = ;")),
                HasText(u"\r\nLine : 2\r\nChar : 1"));
}

TEST(Engines, AScriptInAParallelBranchSeesTheGroupAsItsParent) {
  for (const auto& [language, echo] : {std::pair(u"JavaScript", u"Action.Echo(Action.Parent.Description)"),
                                       {u"VBScript", u"Action.Echo Action.Parent.Description"}}) {
    TTestRun run(u"group.parallel Description=Both\n log x Language=" + String(language) + u" BeforeAction=\"" + echo +
                 u"\"");
    EXPECT_TRUE(run.Build()) << run;
    EXPECT_THAT(run.Log(), Contains(u"Both")) << run;
  }
}

TEST(Engines, AConditionRaisesAndDoesNotSeeTheGlobalScript) {
  TScriptRun run;
  // A condition is evaluated without the global script, so known is undefined and the build fails.
  // A condition that is merely false skips the action, and the build still succeeds.
  EXPECT_FALSE(run.On(u"Condition", u"known").Global(u"var known = true;").Build());
  EXPECT_THAT(run.Errors(), ElementsAre(HasText(u"Error In Expression:\r\nJavaScript runtime error\r\n")));
  EXPECT_TRUE(run.On(u"Condition", u"MyVar == 'new'").Build());
  EXPECT_EQ(run.Trace(), u"");
}

TEST(Engines, UseUnitIncludesFiles) {
  // The directive in the last line names a file that is not written, yet the first check succeeds,
  // so a used file's own directives are not followed.
  WriteTestFile(u"lib.js", "function twice(n) { return 2 * n; }\n//USEUNIT none.js");
  WriteTestFile(u"lib.vbs", "Function Twice(n)\nTwice = 2 * n\nEnd Function");
  TScriptRun run;
  EXPECT_EQ(run.Outcome(u"//USEUNIT \"%TestFolder%/lib.js\"\nMyVar = twice(2)"), u"4");
  // The comment after the name is cut off; in the VBScript case the closing quote may be missing.
  EXPECT_EQ(run.Outcome(u"//USEUNIT no/such.js // why"), u"Unabled to load file : no/such.js");
  EXPECT_EQ(TScriptRun(u"VBScript").Outcome(u"'USEUNIT \"%TestFolder%/lib.vbs\nMyVar = Twice(3)"), u"6");

  // An error in a used file names that file and its own line, also after a global script.
  const String broken = WriteTestFile(u"broken.js", "function broken() {\n  nosuch();\n}\n");
  TScriptRun failed;
  EXPECT_FALSE(failed.Before(u"//USEUNIT \"%TestFolder%/broken.js\"\nbroken();").Global(u"var a;\nvar b;").Build());
  EXPECT_THAT(failed.Errors(), Contains(BeginsWith(u"In " + broken + u", Line: 2\r\n"))) << failed;
}

TEST(Engines, ASyntaxCheckRunsNothing) {
  TScriptRun run;
  for (const StringView language : {u"JavaScript", u"VBScript"}) {
    const TScriptEngineLoan engine(language, &run.Action());
    EXPECT_FALSE(engine->CheckScriptSyntax(u"CZVariables.MyVar = \"x\""));
    EXPECT_EQ(engine->CheckScriptSyntax(u"a = 1\nb = )\nc = 2").value_or(TScriptError()).Line, 2);
  }
  EXPECT_EQ(run[u"MyVar"], u"old");
}

TEST(Engines, ADefinitionRunsWithItsCommonScripts) {
  const TScriptRun registrations;
  const TScriptEngineLoan engine(u"JavaScript", nullptr);
  const TDateTime date = EncodeDateTime({2020, 2, 28});
  // The function next comes from the common script and half from the package script. A day after
  // 28 February 2020 is the 29th, which is written back to When, and half(3) returns 1.5.
  const auto script = New<TDefinition>(u"When.x = 1; When = next(When); return half(3);",
                                       std::vector<TScriptParam>{{u"When", true, date}});
  const StringView common = u"function next(d) { d.setDate(d.getDate() + 1); return d; }";
  EXPECT_EQ(Execute(*engine, *script, common, u"function half(n) { return n / 2; }"), Variant(1.5));
  EXPECT_EQ(script->Parameters[0].Value, Variant(TDateTime{date.Days + 1}));
  EXPECT_EQ(Execute(*engine, *New<TDefinition>(u"1;")), Variant(u"incoming"));

  EXPECT_RAISES(Exception, Execute(*engine, *script, u"\n\nno()", u"1"), HasText(u"In Action CommonScript, Line: 3"));
  EXPECT_RAISES(Exception, Execute(*engine, *script, common, u"\nno()"), HasText(u"In Package Common Script, Line: 2"));
  EXPECT_RAISES(Exception, Execute(*engine, *script, {}, u"1"), HasText(u"\r\nLine: 1\r\n"));

  // The kind is refused first: a JavaScript body given to VBScript reports the wrong type and no
  // syntax error.
  script->Kind = TScriptKind::Standalone;
  EXPECT_RAISES(Exception, Execute(*TScriptEngineLoan(u"VBScript", nullptr), *script),
                u"Error Executing script : Work\r\nWrong scripttype");
}

/// Tells a test that its script has come this far.
class TSignal final : public TInterfacedDispatchWrapper {
  CZ_SCRIPT_OBJECT(TSignal)
 public:
  // Set by the running script and awaited by the thread that interrupts it.
  Os::TEvent Reached;
};

void TSignal::DescribeMembers(TDispatchBuilder<TSignal>& self) {
  self.Method(u"Reached", [](TSignal& signal) { signal.Reached.Set(); });
}

TEST(Engines, AnInterruptEndsAnyScriptAndTheNextOneRuns) {
  enum class TPlace { Body, Global, Condition };
  // Catches whatever is thrown inside and starts again, so an interrupt that a script could catch
  // would never end it.
  constexpr StringView loop = u"Reached(); for(;;){try{while(true){}}catch(e){}finally{}}";
  // The sleeps last ten minutes, so the interrupt has to break into them; were the catch to run,
  // MyVar would read went on.
  const std::tuple<StringView, TPlace, StringView> cases[] = {
      {u"JavaScript", TPlace::Body, loop},
      {u"JavaScript", TPlace::Global, loop},
      {u"JavaScript", TPlace::Condition, loop},
      {u"JavaScript", TPlace::Body, u"try { Reached(); Sleep(600000) } catch (e) { MyVar = 'went on' }"},
      {u"JavaScript", TPlace::Body, u"Reached(); WScript.Sleep(600000)"},
      {u"JavaScript", TPlace::Body, u"Reached(); RunProcess('sleep', '600', true, true, '')"},
      {u"VBScript", TPlace::Body, u"On Error Resume Next : Reached : Do : Loop"}};
  for (const auto& [language, place, text] : cases) {
    TScriptRun run(language);
    run.Before(place == TPlace::Body ? text : u"1");
    const TScriptEngineLoan engine(language, &run.Action());
    const auto signal = New<TSignal>();
    engine->AddItem(u"Signal", signal, TItemScope::Global);
    std::jthread stopper([&] {
      signal->Reached.WaitFor();
      EXPECT_TRUE(engine->IsRunning());
      engine->InterruptScript();
    });

    Variant result;
    String message;
    if (place == TPlace::Condition) {
      message = MessageOf([&] { engine->EvaluateScript({}, text, language); });
    } else {
      EXPECT_FALSE(engine->ExecuteScript(u"BeforeAction", result, place == TPlace::Global ? text : u"", message));
    }
    // Ensures that InterruptScript has returned before the same engine is used again.
    stopper.join();
    EXPECT_EQ(message, u"Script execution interrupted.") << ToUtf8(text);
    EXPECT_EQ(run[u"MyVar"], u"old");
    EXPECT_TRUE(engine->EvaluateScript({}, u"true", language));
  }
}

TEST(Engines, AnInterruptReachesAScriptThatAnotherSetOff) {
  TScriptRun run;
  // The echo of x sets off the handler, which echoes in and loops. That second message fails the
  // comparison with x, so the handler does not loop for it, and it tells the test when to
  // interrupt.
  run.Before(u"Action.Echo('x')")
      .On(u"OnStatusMessage", u"if (StatusMessage.MessageText == 'x') { Action.Echo('in'); for (;;); }");
  run.Start();
  run.AwaitLog(u"in");
  TCoreScripting::Provider().FindBusyEngine(&run.Action())->InterruptScript();
  EXPECT_FALSE(run.Finish());
  EXPECT_THAT(run.Errors(), Contains(u"Script execution interrupted."));
}

TEST(Engines, RunSideBySide) {
  TScriptRun run;
  std::vector<std::jthread> branches;
  for (int branch = 0; branch < 8; ++branch) {
    branches.emplace_back([&] {
      // A run adds 1 + 3 - 3 = 1: the length of 1, the length of old, less mrABORT. Two hundred
      // runs give 200, as each branch has its own definition.
      const auto script = New<TDefinition>(u"N += ExtractMajorVer('1.0').length + MyVar.length - mrABORT;",
                                           std::vector<TScriptParam>{{u"N", true, 0}});
      for (int i = 0; i < 200; ++i) Execute(*TScriptEngineLoan(u"JavaScript", &run.Action()), *script);
      EXPECT_EQ(script->Parameters[0].Value, Variant(200));
    });
  }
}

class TEditor final : public TPersistent {
  CZ_CLASS(TEditor, TPersistent)
 public:
  String Suffix{u"z"};
  TEventHandler OnKeyPress;
};

void TEditor::Describe(TClassBuilder<TEditor>& self) {
  CZ_PROPERTY(self, Suffix);
  self.Row(PublishedEvent(u"OnKeyPress", u"TKeyPressEvent", &TEditor::OnKeyPress));
}

TEST(Engines, AScriptHandlesAnEventWhileItIsOpen) {
  const auto editor = New<TEditor>();
  String seen;
  editor->OnKeyPress = [&](TScriptMethodArgs arguments) { seen += arguments[0].AsString(); };
  const auto press = [&] {
    Variant key[] = {u"a"};
    editor->OnKeyPress(key);
  };

  TActiveScriptingEngine host(TCZActiveVBScriptEngine.Row.BackEnd);
  EXPECT_RAISES(Exception, host.CreateEvent(*editor, u"OnClick", TExistingHandler::Call, u"Pressed"),
                u"Event OnClick is not published, there is no typeinfo for it!");
  // Call keeps the C++ handler, which runs after the script and so gets the changed key.
  host.CreateEvent(*editor, u"OnKeyPress", TExistingHandler::Call, u"Pressed");
  host.Open(u"Sub Pressed(Sender, Key) : Key = Sender.Suffix & Key : End Sub");
  press();
  host.Close();
  press();
  // The first press gives z & a = za. After Close the second adds nothing, so the C++ handler is
  // not put back.
  EXPECT_EQ(seen, u"za");
}

}  // namespace
}  // namespace Norvik::Testing
