/*
 * Runs actions whose behaviour lives in managed classes, from compiling the C# source to cleaning
 * up the instances. One long test compiles an assembly, loads package definitions that name its
 * classes, builds a small script for each pairing of base action and class, and reads the log. It
 * then repeats the work with native classes that name their managed class by overriding two
 * methods. The order matters: registration comes before any managed call, and unloading the
 * domain, which triggers the clean-up, comes while the action is still alive to show the effect.
 */
#include "Core/CLRHostReg.h"
#include "Core/CustomActions/Service.h"
#include "Core/DotNet/AssemblyCache.h"
#include "Core/DotNetActions/DotNetBackedAction.h"
#include "Core/Init.h"
#include "Platform/Rtl/Finally.h"
#include "Support/ActionDriver.h"
#include "Support/TestRun.h"

namespace Norvik::Core {
namespace {

using namespace Testing;

// The managed side of the test. Plain's CleanUp changes the action's description, which shows
// while the action lives; Tidy hides that method and lists the interface again, so that an
// interface call reaches its own version, which writes a file that outlives the action. Loop lacks
// ICustomAction, which one failing case relies on, and takes an index that starts at 1. Tool runs
// pwd in /usr, so its output is known in advance, and its BeforeExecute both sets the live flag
// and returns true.
constexpr const char* Source = R"(using Corzelle.CustomActions;
public class Plain : ICustomAction, ICustomActionDesignTimeCleanup {
  public bool Validate(dynamic c) => true;
  public virtual bool Execute(dynamic c) { c.SendLogMessage("got " + c.Properties.Variable); return true; }
  public bool GetCanTerminate() => false;
  public void Terminate(dynamic c) {}
  public void CleanUp(dynamic c) { c.ActionInfo.Description = "cleaned"; } }
public class Tidy : Plain, ICustomActionDesignTimeCleanup {
  public new void CleanUp(dynamic c) { System.IO.File.WriteAllText(c.Properties.Log, "cleaned " + c.Properties.Variable); } }
public class Thrower : Plain { public override bool Execute(dynamic c) { throw new System.Exception("boom"); } }
public class Post : Plain, ICustomActionMailbox, ICustomActionRenameVariables {
  System.Collections.Generic.List<object> boxes = new System.Collections.Generic.List<object>();
  public void Register(dynamic box) { boxes.Add(box); }
  public void UnRegister(dynamic box) { boxes.Clear(); }
  public void SendToAll(dynamic message, dynamic c) {
    message.Set_Params(c.ActionInfo.Description);
    foreach (dynamic box in boxes) box.Deliver(message); }
  public void RenameVariables(dynamic c, dynamic renames) { c.ActionInfo.Description = renames[0]; }
  public string Shout(object text) => text + "!"; }
public class Loop : ICustomIteratorAction {
  public bool Validate(dynamic c) => true;
  public bool InitialiseIterator(dynamic c, dynamic items) { items.Add("a"); items.Add("b"); return true; }
  public string GetCurrentValue(dynamic c, dynamic items, int i) => items[i - 1];
  public bool IsVariableCompulsory(dynamic c) => true; }
public class Tool : ICustomExecuteAction {
  public bool Validate(dynamic c) => true;
  public string GetExecutablePath(dynamic c) => "/bin/pwd";
  public string GetStartDir(dynamic c) => "/usr";
  public bool GetCommandLine(dynamic c, dynamic line) => true;
  public bool BeforeExecute(dynamic c, dynamic l, ref bool o, ref bool e, ref bool live, ref bool h, ref bool w) => live = true;
  public void OnStdOut(dynamic c, string text) { c.SendLogMessage("in " + text); }
  public void OnStdErr(dynamic c, string text) {}
  public bool InterpretResult(dynamic c, int code) => code == 0;
  public bool OnSuccess(dynamic c, int code) => true;
  public bool OnFailure(dynamic c, int code) => false; })";

// Assemblies must lie beside the program, so the name is this process's own.
std::string AssemblyName() { return "Acme.Actions" + std::to_string(getpid()) + ".dll"; }

// Names its managed class through overrides, without a package definition. The class it names
// throws on each Execute.
class TBackedAction : public TCZDotNetBackedAction {
  CZ_CLASS(TBackedAction, TCZDotNetBackedAction)
 public:
  String GetBackingAssembly() const override { return FromUtf8(AssemblyName()); }
  String GetBackingClassName() const override { return u"Thrower"; }
};
void TBackedAction::Describe(TClassBuilder<TBackedAction>&) {}

class TPostAction final : public TBackedAction {
  CZ_CLASS(TPostAction, TBackedAction)
 public:
  String GetBackingClassName() const override { return u"Post"; }
};
void TPostAction::Describe(TClassBuilder<TPostAction>&) {}

using DotNetActions = TActionTest;

TEST_F(DotNetActions, EachKindRunsAndIsCleanedUpBeforeAnUnload) {
  InitCore();
  CLRHostReg::CZRegister();
  const std::string name = AssemblyName();
  const std::string folder = "'" + ToUtf8(BinaryPath(u"ActionDefs/Assemblies/4.0/")) + "'";
  // Declared before the compile, so the assembly is deleted on each way out of the test, including
  // a failed assertion.
  const Finally remove([&] { Shell("rm -f " + folder + name); });
  WriteTestFile(u"Actions.cs", Source);
  // The folder is quoted and the file name follows the closing quote directly, which the shell
  // joins into one word. The source is given by its bare name, so the command has to run in the
  // folder that WriteTestFile writes to.
  const TShellResult compiled =
      Shell("mkdir -p " + folder + " && mcs -t:library -r:'" + ToUtf8(BinaryPath(u"Corzelle.Bridge.dll")) +
            "' -out:" + folder + name + " Actions.cs");
  ASSERT_EQ(compiled.Status, 0) << compiled.Output;

  // Each case gives the base action, the managed class, whether the build succeeds and a text that
  // the log must hold. For example, Loop adds "a" and "b", so "child b" proves that the second
  // round ran with V set. The last case uses Loop as a standard action and is refused for the
  // missing interface.
  const std::tuple<std::string, std::string, bool, StringView> cases[] = {
      {"Standard", "Post", true, u"got V"},
      {"Standard", "Plain", true, u"got V"},
      {"Decision", "Plain", true, u"child"},
      {"Iterator", "Loop", true, u"child b"},
      {"Execute Program", "Tool", true, u"in /usr"},
      {"Standard", "Thrower", false, u"StackTrace : "},
      {"Standard", "Loop", false, u"Error executing Action : Action does not implement the ICZCustomAction interface"}};
  // Builds a one-action package as XML. The CDATA section lets the log path hold characters that
  // XML would otherwise read as markup.
  const auto load = [&](const std::string& base, const std::string& type, const std::string& log = {}) {
    CustomActionServices().LoadFromBytes(
        "<p name='P'><action name='Mine' id='ID' serialize-as='action.mine' type='DotNet' progid='" + type +
            "' assembly='" + name + "' base='" + base +
            " Action'><properties>"
            "<property name='Variable'><defaultvalue><![CDATA[V]]></defaultvalue></property>"
            "<property name='Log'><defaultvalue><![CDATA[" +
            log +
            "]]></defaultvalue></property>"
            "<property name='FailIfNoIterations' type='boolean'/></properties></action></p>",
        u"P");
  };
  // Covers early exits from the loop and also the last load below, which has no unload of its own.
  const Finally unload([] { CustomActionServices().UnloadPackage(u"P"); });
  for (const auto& [base, type, succeeds, message] : cases) {
    load(base, type);
    // Only a scripted iterator has that event, and scripts can call the class's own methods.
    const String script = base == "Iterator" ? u" Language=JavaScript OnAfterInitialisation=\"Action.Echo('after')\""
                          : type == "Post"   ? u" Language=JavaScript BeforeAction=\"Action.Echo("
                                             u"Action.InvokeAssemblyMethod('Shout', 'hi'))\""
                                           : u"";
    // The property Variable holds the plain letter V, hence "got V", while the child action logs
    // the value of the variable V.
    TTestRun run(u"var V\nmine ActionTypeID=ID" + script + u"\n  log \"child %V%\"");
    EXPECT_EQ(run.Build(), succeeds) << run;
    EXPECT_TRUE(Contains(run.LogText(), message)) << run;
    // The event script on the iterator case must not run, as the managed class does the iterating.
    EXPECT_FALSE(Contains(run.LogText(), u"after")) << run;
    EXPECT_FALSE(Contains(run.LogText(), u"System.Reflection")) << run;  // the frames of our own call
    if (type == "Post") {
      EXPECT_TRUE(Contains(run.LogText(), u"hi!")) << run;
      TStringList renames;
      renames.Add(u"V=W");
      // The managed method copies the first rename into the description. This has to be checked
      // before the unload, whose clean-up would overwrite the description with "cleaned".
      dynamic_cast<IActionRenameVariableReferences&>(run.Action()).RenameVariableReference(renames);
      EXPECT_EQ(run.Action().GetDescription(), u"V=W");
    }
    // The run still holds its action here, so the instance is cleaned up against a live action and
    // the new description can be read afterwards.
    CoreAssemblyCache().UnloadDomain();
    if (type == "Plain") {
      EXPECT_EQ(run.Action().GetDescription(), u"cleaned");
    }
    CustomActionServices().UnloadPackage(u"P");
  }

  // An action that is destroyed cleans its instance up, with a context that still has the properties.
  load("Standard", "Tidy", ToUtf8(TestPath(u"cleaned.txt")));
  {
    // No unload happens inside this block, so the file can come only from the destruction of the
    // run at its end.
    TTestRun run(u"var V\nmine ActionTypeID=ID");
    EXPECT_TRUE(run.Build()) << run;
  }
  EXPECT_EQ(ReadTestFile(u"cleaned.txt"), "cleaned V");

  TBackedAction& backed = Add<TBackedAction>();
  // The second build follows an unload and so needs a fresh instance. Its failure must read like
  // the first.
  for (int build = 0; build < 2; ++build) {
    EXPECT_FALSE(Run(backed));
    CoreAssemblyCache().UnloadDomain();
  }
  const auto isBoom = [](const String& entry) {
    return Contains(entry, u"Error executing Action : System.Exception: boom");
  };
  // Two builds give two entries, so a failure is logged once per build.
  EXPECT_EQ(std::ranges::count_if(Context->Entries(), isBoom), 2);

  // Mail goes through the managed class's mailbox, and a handler sees it on the sender's thread.
  TPostAction& sender = Add<TPostAction>();
  // Both objects use the class Post, but each gets its own instance with its own list of
  // mailboxes.
  TPostAction& recipient = Add<TPostAction>();
  sender.SetDescription(u"from sender");
  String received;
  // Params holds the description of whichever action sends, because the managed SendToAll sets it
  // before delivering. The second half comes from the action that receives.
  recipient.SetOnReceivedActionMail([&](ICustomActionMessage& message, TCZDotNetBackedAction& action) {
    received = message.Params + u" to " + action.GetDescription();
  });
  recipient.SetDescription(u"recipient");
  sender.SendToAll(*New<ICustomActionMessage>(u"Hello"));
  EXPECT_EQ(received, u"");  // each action has its own instance, and so its own mailbox
  recipient.SendToAll(*New<ICustomActionMessage>(u"Hello"));
  EXPECT_EQ(received, u"recipient to recipient");

  // The managed code reads element 0 of an empty list, and its failure must surface as a native
  // exception.
  EXPECT_THROW(recipient.RenameVariableReference({}), Exception);
}

}  // namespace
}  // namespace Norvik::Core
