/*
 * Drives scripts in Python and PowerShell, which run in a process of their own, and checks what
 * comes back to the build: log lines, variables, parameters, results and errors. Some tests build
 * a whole project from a one-line outline, others borrow an engine and call it directly. For
 * PowerShell a small Python program stands in for pwsh and speaks the engine's protocol, JSON
 * lines over a Unix socket, so that a test can choose the answers. Packages are loaded into a
 * global service and have to be unloaded again by the test that loads them.
 */
#include "Core/Actions/Action.h"
#include "Core/Actions/ActionScript.h"
#include "Core/CustomActions/Service.h"
#include "Core/Init.h"
#include "Core/Options/GeneralOptions.h"
#include "Core/ScriptObjects/ScriptEngineProvider.h"
#include "Core/ScriptObjects/StringsObject.h"
#include "Core/Scripting/Managed/ManagedLanguages.h"
#include "Platform/Kernel/Environment.h"
#include "Platform/Rtl/Finally.h"
#include "Support/StartFolderProbe.h"
#include "Support/Test.h"
#include "Support/TestRun.h"

namespace Norvik::Core {
namespace {

using namespace Testing;

class ManagedScripts : public testing::Test {
 protected:
  ManagedScripts() {
    InitCore();
    RegisterManagedScriptEngines();
    // The stand-ins go first; the sandbox puts the path back for the next test.
    Os::SetEnvironmentVariable(u"PATH", StandIns() + u":" + Os::GetEnvironmentVariable(u"PATH"));
  }
  ~ManagedScripts() override { Shell("rm -f '" + ToUtf8(StandIns()) + "/pwsh'"); }

  /// Outside the test folder, which each test gets afresh.
  static String StandIns() { return TestPath(u"../stand-ins"); }

  // The outline takes one line for each action, so line breaks in the script are written as a
  // backslash and an n, and the whole is quoted.
  static String Outline(StringView language, StringView event, StringView script) {
    const String quoted = QuotedStr(ReplaceAll(script, u"\n", u"\\n"), u'"');
    return u"var V = old\nlog ran Description=Greeter Language=" + language + u" " + event + u"=" + quoted;
  }

  /// Puts a Python program in the place of pwsh.
  void InstallPwsh(const std::string& body) {
    // The preamble connects to the socket named by the last argument and reads one line of JSON
    // into `request`. The body runs after it and answers through send(), which writes one JSON
    // array to a line and flushes it, so that the engine sees it while the program still runs.
    WriteTestFile(u"../stand-ins/pwsh",
                  "#!/usr/bin/env python3\nimport json, socket, sys\n"
                  "s = socket.socket(socket.AF_UNIX); s.connect(sys.argv[-1]); f = s.makefile('rw')\n"
                  "request = json.loads(f.readline())\n"
                  "def send(*m): print(json.dumps(m), file=f, flush=True)\n" +
                      body);
    // The search of PATH passes over a file that is not executable.
    Shell("chmod +x ../stand-ins/pwsh");
  }

  // Runs the script as an event of a fresh action, without a project or build. An empty answer
  // therefore means a run that failed without giving an error text.
  static String RunAlone(StringView language, StringView script) {
    const auto action = New<TCZAction>();
    action->GetScriptByName(u"BeforeAction")->SetScript(script);
    Variant result;
    String error;
    const bool succeeded = TScriptEngineLoan(language, action)->ExecuteScript(u"BeforeAction", result, {}, error);
    return succeeded ? u"succeeded" : error;
  }
};

TEST_F(ManagedScripts, PythonReachesTheActionVariablesAndVarParameters) {
  // SkipAction leaves the build successful but keeps the action from logging "ran". Without
  // trigger files the count is 0 and an item is None instead of an error. The emoji checks that
  // characters beyond 16 bits cross the socket whole.
  TTestRun run(Outline(u"Python", u"BeforeAction",
                       u"print(Action.Description); CZVariables.SetVariable('V', '1 é😀'); SkipAction = True\n"
                       u"print(CZTriggerFiles.GetCount(), CZTriggerFiles.GetItem(0), 'Description' in dir(Action))"));
  EXPECT_TRUE(run.Build()) << run;
  EXPECT_TRUE(Contains(run.LogText(), u"Greeter\n0 None True\n")) << run;
  EXPECT_EQ(run[u"V"], u"1 é😀");
  EXPECT_THAT(run.Log(), testing::Not(testing::Contains(u"ran")));
}

TEST_F(ManagedScripts, PythonConditionsAreStrict) {
  // A condition that yields 0 counts as false: the action is skipped, its trace is empty, and the
  // build still succeeds.
  for (const auto& [condition, trace] :
       {std::pair(u"0", u""), {u"2 > 1", u"ran"}, {u"Action.Description == 'Greeter'", u"ran"}}) {
    TTestRun run(Outline(u"Python", u"Condition", condition));
    EXPECT_TRUE(run.Build()) << run;
    EXPECT_EQ(run.Trace(), trace);
  }
}

TEST_F(ManagedScripts, PythonErrorsAreLoggedAndFailTheAction) {
  for (const auto& [script, message] : {std::pair(u"\nraise Exception('x')", u"line 2"),
                                        {u"import os; os._exit(1)", u"exit code 1"},
                                        {u"Action.Nothing", u"no member 'Nothing'"},
                                        {u"import sys; sys.stderr.write('unfinished')", u"unfinished"},
                                        {u"import os; os.system('echo from-child >&2')", u"from-child"},
                                        {u"type(Action)('99999').Description", u"no longer available"}}) {
    TTestRun run(Outline(u"Python", u"BeforeAction", script));
    EXPECT_FALSE(run.Build());
    EXPECT_TRUE(Contains(Join(run.Errors(), u"\n"), message)) << run;
  }
}

TEST_F(ManagedScripts, PythonErrorsCountTheLinesOfTheirOwnPart) {
  for (const auto& [global, script, where] :
       {std::tuple(u"a = 1\n", u"x = 1\nnosuch", u"File \"<script>\", line 2,"),
        {u"a = 1\nnosuch", u"x = 1", u"File \"<Project Global Script>\", line 2,"},
        {u"print('global ran')", u"x = (", u"File \"<script>\", line 1"}}) {
    TTestRun run(Outline(u"Python", u"BeforeAction", script));
    run.Project()->GetProjectGlobalScript(u"Python")->Script = global;
    EXPECT_FALSE(run.Build());
    EXPECT_TRUE(Contains(run.LogText(), where)) << run;
    EXPECT_FALSE(Contains(run.LogText(), u"global ran")) << run;
  }

  CustomActionServices().LoadFromBytes(
      "<p name='P'><CommonScript><Script Language='Python'><![CDATA[a = 1\nb = 2]]></Script></CommonScript>"
      "<action name='Mine' id='ID' serialize-as='action.mine' type='Script' language='Python' base='Standard Action'>"
      "<scripts><script name='OnExecute'><scriptcode><![CDATA[nosuch]]></scriptcode></script></scripts></action></p>",
      u"P");
  // Declared before the run, so that the run is destroyed first and the package goes after it,
  // also when a check fails.
  const Finally unload([] { CustomActionServices().UnloadPackage(u"P"); });
  TTestRun custom(u"mine ActionTypeID=ID");
  EXPECT_FALSE(custom.Build());
  EXPECT_TRUE(Contains(custom.LogText(), u"File \"<script>\", line 1,")) << custom;
}

// A script definition that belongs to no action. The engine gets a span over Params, so a var
// parameter that the script changes can be read from Params after the run.
struct TAppendAnswer : TWeakReferencedObject, IScriptDefinition {
  String GetName() const override { return u"Append"; }
  String GetScript() const override { return Script; }
  std::span<TScriptParam> GetScriptParameters() override { return Params; }
  std::vector<TScriptParam> Params;
  String Script{u"Values = Values + [library.Answer]"};
};

TEST_F(ManagedScripts, ValuesSurviveTheRoundTripAndCommonScriptsStayApart) {
  // Each value breaks a careless encoding: 0.1 + 0.2 needs 17 digits, 2^62 is beyond the exact
  // range of a script number held as a double if mixed with small terms, and "2020-01-02" and
  // "null" must remain text. The explicit length 6 keeps the text going past its NUL character.
  // The last value makes a message of over a million characters.
  const TVarArray values({0.1 + 0.2, int64_t{1} << 62, u"", u"2020-01-02", u"null", String(u"\"\\\r\n\0\x2028", 6),
                          true, TDateTime{45000.5}, String(1 << 20, u'x')});
  const auto script = New<TAppendAnswer>();
  script->Params.push_back({.Name = u"Values", .IsVar = true, .Value = values});
  WriteTestFile(u"lib/library.py", "Answer = 42");
  ScriptOptions()->PythonLibraryDir = TestPath(u"lib");

  const TScriptEngineLoan engine(u"Python", nullptr);
  Variant result;
  // The last two arguments are code that runs ahead of the script. One ends in a comment without a
  // line break, so plainly joined parts would swallow the script's first line.
  ASSERT_TRUE(engine->ExecuteScript(*script, result, TScriptFailure::Raise, u"import library", u"# a comment"));
  // The script sets no result, and a successful run then reports true.
  EXPECT_EQ(result, Variant(true));
  std::vector<Variant> expected = values.Items;
  expected.emplace_back(42);
  EXPECT_TRUE(script->Params[0].Value.Array().Items == expected);
  // The same engine refuses a second call, even after a run that succeeded.
  EXPECT_THROW(engine->ExecuteScript(*script, result, TScriptFailure::Raise, {}, {}), EInvalidOperation);
}

TEST_F(ManagedScripts, PythonIteratesOverOurLists) {
  const auto items = New<TStringsObject>();
  items->Lines.Add(u"a");
  items->Lines.Add(u"b");
  const auto script = New<TAppendAnswer>();
  // len, bool and list all have to work on an object that lives on the engine's side: two lines
  // give 2, True, "a" and "b". Values alone is a var parameter and carries them back.
  script->Script = u"Values = [len(Items), bool(Items)] + list(Items)";
  script->Params = {{.Name = u"Items", .Value = Ref<IDispatch>(items)}, {.Name = u"Values", .IsVar = true}};
  Variant result;
  ASSERT_TRUE(TScriptEngineLoan(u"Python", nullptr)->ExecuteScript(*script, result, TScriptFailure::Raise, {}, {}));
  EXPECT_TRUE(script->Params[1].Value.Array().Items == std::vector<Variant>({2, true, u"a", u"b"}));
}

TEST_F(ManagedScripts, APythonCustomActionValidatesByDefaultAndRunsAfterACommentedPackageScript) {
  // The package script ends in a comment without a line break, and greeting must still be set when
  // OnExecute runs. The action has no script for validation, which has to count as valid.
  CustomActionServices().LoadFromBytes(
      "<p name='P'><CommonScript><Script Language='Python'><![CDATA[greeting = 'first'\n# a last comment]]>"
      "</Script></CommonScript><action name='Mine' id='ID' serialize-as='action.mine' type='Script' language='Python' "
      "base='Standard Action'><scripts><script name='OnExecute'><scriptcode><![CDATA[print(greeting)]]></scriptcode>"
      "</script></scripts></action></p>",
      u"P");
  const Finally unload([] { CustomActionServices().UnloadPackage(u"P"); });
  TTestRun run(u"mine ActionTypeID=ID");
  EXPECT_EQ(run.Project()->ValidateProject(run.Application.Get())->GetErrorCount(), 0);
  EXPECT_TRUE(run.Build()) << run;
  EXPECT_EQ(run.LogText(), u"first\n") << run;
}

/// A Python engine runs each event in a run of its own, so that the folder that the package's code answers keeps what
/// the event expanded only through the action's own run, and is judged by it.
TEST_F(ManagedScripts, APythonProgramActionStartsOnlyInAFolderThatNoEmptyReferenceAims) {
  const TStartFolderProbe probe;
  // Out is empty, so the first folder becomes "/etc" + "/ssl", an absolute path that the project
  // did not mean. The suffix is added in Python after the expansion, so the finished text no
  // longer shows the reference. The second becomes "out", which is taken from the test folder. An
  // empty `where` marks the row that must be refused.
  for (const auto& [folder, where] : {std::pair("Context.ExpandExpression('%Out%/etc') + '/ssl'", u""),
                                      {"Context.ExpandExpression('%Out%out')", u"/out"}}) {
    CustomActionServices().LoadFromBytes(
        "<p name='P'><action name='Mine' id='ID' serialize-as='action.mine' type='Script' language='Python' "
        "base='Execute Program Action'><scripts><script name='GetExecutablePath'><scriptcode><![CDATA[Result = '" +
            ToUtf8(probe.Program()) + "']]></scriptcode></script><script name='GetStartDir'><scriptcode><![CDATA[" +
            "Result = " + folder + "]]></scriptcode></script></scripts></action></p>",
        u"P");
    const Finally unload([] { CustomActionServices().UnloadPackage(u"P"); });
    TTestRun run(u"var Out\nmine ActionTypeID=ID");
    const bool isOrdinary = !String(where).empty();
    EXPECT_EQ(run.Build(), isOrdinary) << run;
    if (isOrdinary) {
      EXPECT_EQ(probe.TakeFolder(), TestFolder() + where);
    } else {
      EXPECT_THAT(run.Errors(), testing::Contains(HasText(u"starts with %Out%, which is empty"))) << run;
      // No folder recorded means that the program was not started at all.
      EXPECT_EQ(probe.TakeFolder(), std::nullopt);
    }
  }
}

TEST_F(ManagedScripts, AnInterruptEndsAScriptThatSwallowsEverything) {
  // The script first stores its process id in V, then logs "asleep" as the sign that it is about
  // to loop. Catching BaseException swallows KeyboardInterrupt and SystemExit too, so an interrupt
  // raised inside Python would not end it.
  TTestRun run(Outline(u"Python", u"BeforeAction",
                       u"import os, time\nCZVariables.SetVariable('V', str(os.getpid()))\nprint('asleep')\n"
                       u"while True:\n  try: time.sleep(600)\n  except BaseException: pass"));
  run.Start();
  // Interrupting earlier could hit a script that has not stored its id yet.
  run.AwaitLog(u"asleep");
  TCoreScripting::Provider().FindBusyEngine(&run.Action())->InterruptScript();
  EXPECT_FALSE(run.Finish());
  // The output is empty if the process is gone or no longer running or sleeping, and if no socket
  // file is left behind. The -s hides the message about a missing status file.
  EXPECT_EQ(Shell("grep -s '^State:.[RS]' /proc/" + ToUtf8(run[u"V"]) + "/status; ls $TMPDIR | grep czsocket").Output,
            "");

  const TScriptEngineLoan early(u"Python", nullptr);
  // An interrupt that comes before the script must be remembered; otherwise the next line would
  // sleep for ten minutes.
  early->InterruptScript();
  EXPECT_THROW(early->EvaluateScript({}, u"__import__('time').sleep(600)", u"Python"), Exception);
}

TEST_F(ManagedScripts, AMissingProgramIsNamed) {
  TTestRun run(Outline(u"PowerShell", u"BeforeAction", u"1"));
  // With the test folder as the whole PATH there is no pwsh to be found.
  Os::SetEnvironmentVariable(u"PATH", TestFolder());
  EXPECT_FALSE(run.Build());
  EXPECT_TRUE(Contains(run.LogText(), u"Microsoft PowerShell is not installed or is not accessible.")) << run;
}

TEST_F(ManagedScripts, PowerShellConditionsAreAssignedAndLenient) {
  InstallPwsh("send('WriteLine', request[1]); send('done', True, ['int', '0'])");
  TTestRun run(Outline(u"PowerShell", u"Condition", u"1 -eq 2"));
  EXPECT_TRUE(run.Build()) << run;
  EXPECT_TRUE(Contains(run.LogText(), u"$Result = 1 -eq 2\n")) << run;
  EXPECT_EQ(run.Trace(), u"ran");
}

TEST_F(ManagedScripts, AHostThatMisbehavesFailsTheRun) {
  // The well-formed answer is a success flag and then a null for each name in request[3] after the
  // first.
  const std::string done = "send('done', True, *[None for name in request[3][1:]])";
  InstallPwsh(done);
  EXPECT_EQ(RunAlone(u"PowerShell", u"1"), u"succeeded");
  InstallPwsh("send('WriteErrorLine', 'bad'); " + done);
  // An error line fails the run even though the host reports success afterwards, and the returned
  // error text stays empty.
  EXPECT_EQ(RunAlone(u"PowerShell", u"1"), u"");
  // In order: an empty message, an unknown verb, an end without its flag, an end without its
  // values, an integer that is no number, and a line that is not JSON.
  for (const char* line : {"send()", "send('dance')", "send('done')", "send('done', True)", "send('get', ['int', 'x'])",
                           "print('[[', file=f, flush=True)"}) {
    InstallPwsh(line);
    EXPECT_TRUE(Contains(RunAlone(u"PowerShell", u"1"), u"broke the protocol")) << line;
  }
}

}  // namespace
}  // namespace Norvik::Core
