/*
 * Defines custom actions in small XML packages and runs them inside whole test builds, with the
 * behaviour supplied either by script or by a sample library. A package goes into the shared
 * services under the name P, and a short project text then creates an action that finds its
 * definition through ActionTypeID. The package therefore has to be loaded before the run is
 * constructed. Checks read the build result, the trace of logged children, the errors and the
 * saved files. Later tests also call the objects that scripts see directly.
 */
#include "Core/Actions/ActionScript.h"
#include "Core/CustomActions/Mailbox.h"
#include "Core/CustomActions/PackageFile.h"
#include "Core/CustomActions/UserAction.h"
#include "Core/CustomActions/UserOptions.h"
#include "Core/Init.h"
#include "Platform/Automation/ProgIDTable.h"
#include "Platform/Files/FileReader.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Kernel/Environment.h"
#include "Platform/Rtl/Finally.h"
#include "Platform/Stores/Registry.h"
#include "Support/OwnPath.h"
#include "Support/StartFolderProbe.h"
#include "Support/Test.h"
#include "Support/TestRun.h"

namespace Norvik::Core {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// The CDATA section lets code hold <, & and quotes as they are, but the code must not contain
// "]]>", which would end the section early.
std::string Script(const std::string& name, const std::string& code) {
  return "<script name='" + name + "'><scriptcode><![CDATA[" + code + "]]></scriptcode></script>";
}

/// A package with the one action "mine", whose id is "ID".
std::string Package(const std::string& base, const std::string& scripts, const std::string& type = "Script") {
  // The base gets " Action" appended, so "Iterator" becomes "Iterator Action". The property
  // Variable defaults to V, the name of the variable that the project texts declare, which is how
  // an iterator's items reach a child that logs %V%. FailIfNoIterations defaults to True, so an
  // iterator without items fails unless a test changes that.
  return "<p name='P' author='A&amp;amp;B'><action name='Mine' id='ID' serialize-as='action.mine' progid='Test.Mine' "
         "type='" +
         type + "' base='" + base + " Action'><properties><property name='Variable'><defaultvalue><![CDATA[V]]>" +
         "</defaultvalue></property><property name='FailIfNoIterations' type='boolean'><defaultvalue><![CDATA[True]]>" +
         "</defaultvalue></property><property name='Secret' encrypted='true'/></properties><scripts>" + scripts +
         "</scripts></action></p>";
}

// The services outlive a single test, so the destructor unloads P to keep one test's definitions
// from reaching the next. A test that loads under another name has to unload that itself.
class CustomActions : public testing::Test {
 protected:
  CustomActions() { InitCore(); }
  ~CustomActions() override { CustomActionServices().UnloadPackage(u"P"); }

  static void Load(const std::string& xml) {
    // Unloading comes first because the services refuse a second package with an action id they
    // already hold, and the packages made by Package share the id "ID".
    CustomActionServices().UnloadPackage(u"P");
    CustomActionServices().LoadFromBytes(xml, u"P");
  }

  // The log line is indented to make it a child of mine, so it runs only when that action lets it.
  // With V set to "a" it traces "xa", and with V empty just "x".
  static constexpr StringView WithChild = u"var V\nmine ActionTypeID=ID\n  log x%V%";
};

TEST_F(CustomActions, APackageSurvivesSavingAndExporting) {
  TCZUserActionPackageDef first, second;
  LoadFromBytes(first, Package("Iterator", Script("OnValidate", "return 1 < 2;")), {});
  const TBytes saved = SaveToBytes(first, {});
  // The author is escaped twice in the source, so its parsed value still contains an entity and
  // has to be escaped again on saving. Line ends must be written as real CR LF characters, not as
  // character references.
  EXPECT_THAT(saved, AllOf(HasSubstr("A&amp;amp;B"), HasSubstr("\r\n"), Not(HasSubstr("&#13;"))));
  ExportActionPackage(first, u"word", OwnPath(u"a.czapx"));
  LoadFromFile(second, TestPath(u"a.czapx"));
  // Comparing the bytes of a second save covers the whole definition at once, so a field lost or
  // reordered by the export would show here.
  EXPECT_EQ(SaveToBytes(second, {}), saved);
  EXPECT_EQ(second.Actions[0].Scripts.Find(u"OnValidate")->Script, u"return 1 < 2;");
}

TEST_F(CustomActions, ReadsTheEncipheredFormAndRefusesBadFiles) {
  TCZUserActionPackageDef package;
  LoadFromFile(package, WriteTestFile(u"p.czapx",
                                      "\xe7\x39\x21\x78\x41\xc7\x36\xa7\xb7\xb8\x19\xf8\x60\x63\x50\xd6\x59\xe8\x7c\x42"
                                      "\x58\x16\xc7\x5f\xb7\xfe\x33"));
  EXPECT_EQ(package.Name, u"P");
  EXPECT_EQ(MessageOf([&] { LoadFromFile(package, TestPath(u"none.czap")); }), u"File not found");
  // The version is judged from the czversion attribute, and the refused number is repeated in the
  // message.
  EXPECT_EQ(MessageOf([&] { LoadFromBytes(package, "<p name='' czversion='81'/>", {}); }),
            u"Invalid Action Package Version: 81");
  EXPECT_THROW(LoadFromFile(package, WriteTestFile(u"q.czapx", "any old bytes")), EActionPackageError);
}

TEST_F(CustomActions, ValidationReportsInOrder) {
  TCZUserActionPackageDef package;
  package.Actions.AddUnique(u"Deploy");
  // The package's own fault comes before those of its actions, and each action's fault starts with
  // the action's name. Deploy was added with nothing but a name, so both its serialize name and
  // its id are missing.
  EXPECT_THAT(package.Validate(), ElementsAre(u"Package name is blank", u"Deploy: Serialize A cannot be empty",
                                              u"Deploy: Action ID is blank"));
}

TEST_F(CustomActions, UnloadingARefusedDuplicateLeavesTheFirst) {
  Load(Package("Standard", ""));
  EXPECT_FALSE(CustomActionServices().LoadFromBytes(Package("Standard", ""), u"Q"));
  // The refused package can still be unloaded by its name. That must not take away the definition
  // of "ID", which belongs to P, and the build that follows fails if it does.
  EXPECT_TRUE(CustomActionServices().UnloadPackage(u"Q"));
  EXPECT_TRUE(TTestRun(WithChild).Build());
}

TEST_F(CustomActions, AnIteratorRunsItsChildForEachItem) {
  // Each added item is put into V before the child runs, so the two items give "xa" and then "xb".
  Load(Package("Iterator", Script("OnInitialiseIterator", "IteratorList.Add('a'); IteratorList.Add('b');")));
  TTestRun run(WithChild);
  EXPECT_TRUE(run.Build()) << run;
  EXPECT_EQ(run.Trace(), u"xa xb");

  // With no script the list stays empty, and the package's FailIfNoIterations default turns that
  // into a failed build.
  Load(Package("Iterator", ""));
  TTestRun empty(WithChild);
  EXPECT_FALSE(empty.Build());
  EXPECT_THAT(empty.Errors(), ElementsAre(u"Failing because there are no iterations to perform."));
}

TEST_F(CustomActions, ADecisionChoosesOrFails) {
  // Returning false is a valid decision: the children are skipped and the build still succeeds.
  // Only the script that throws makes the build fail.
  for (const auto& [code, succeeds, trace] :
       {std::tuple("return true;", true, u"x"), {"return false;", true, u""}, {"throw 'no';", false, u""}}) {
    Load(Package("Decision", Script("OnExecute", code)));
    TTestRun run(WithChild);
    EXPECT_EQ(run.Build(), succeeds) << code << run;
    EXPECT_EQ(run.Trace(), trace) << code;
  }
}

/// What an iterator's script expands through its context is judged as the built-in iterators judge their items, before
/// any child runs; a child that only logs shows what was handed on.
TEST_F(CustomActions, AnIteratorHandsOnNothingThatEmptyReferencesLead) {
  const String refused = LeadRefusal(
      u"The path \"%Out%/etc/hosts\" starts with %Out%, which is empty, so nothing in \"/etc/hosts\" was handed on.",
      u"%Out%", u"/etc/hosts");
  struct TCase {
    std::string Script;
    String Trace, Error;
  };
  // The doubled backslashes reach the script as \r\n, so that case expands to two lines, and the
  // good first line does not save the bad second one. Joining counts as well: an empty %Out%
  // followed by 'a' is just the item "a", but %Out%.. followed by '/pkg.txt' is refused because it
  // leads upwards.
  const TCase cases[] = {
      {"IteratorList.Add(Context.ExpandExpression('%Out%/etc/hosts'));", u"", refused},
      {"IteratorList.Add(Context.ExpandExpression('%Sub%/etc/hosts\\r\\n%Out%/etc/hosts', false));", u"", refused},
      {"var spec = Context.TryExpandExpression('Spec', '%Out%/etc/hosts');"
       "if (spec == null) return false; IteratorList.Add(spec);",
       u"", refused},
      // An item added as written is expanded again by the child that uses it.
      {"IteratorList.Add('%Out%/etc/hosts');", u"", refused},
      {"IteratorList.Add(Context.ExpandExpression('%Sub%/etc/hosts'));", u"xsub/etc/hosts", {}},
      {"IteratorList.Add(Context.ExpandExpression('%Out%') + 'a');", u"xa", {}},
      // An empty reference before a relative word leaves the relative path that it is.
      {"IteratorList.Add(Context.ExpandExpression('%Out%out') + '/pkg.txt');", u"xout/pkg.txt", {}},
      {"IteratorList.Add(Context.ExpandExpression('%Out%..') + '/pkg.txt');", u"",
       u"starts with %Out%, which is empty"},
      // A script's copy of a value keeps what the value was written with, found by value.
      {"IteratorList.Add(Context.GetVariable('D') + '/hosts');", u"",
       u"starts with a value written as \"%Out%/etc\", which starts with %Out%, which is empty"},
  };
  for (const auto& [script, trace, error] : cases) {
    Load(Package("Iterator", Script("OnInitialiseIterator", script + " return true;")));
    // Out is declared without a value and D refers to it, so D expands to "/etc". The script that
    // reads D sees only that plain text, yet the item it builds from it must still be refused.
    TTestRun run(u"var Out\nvar Sub = sub\nvar D = %Out%/etc\n" + String(WithChild));
    EXPECT_EQ(run.Build(), error.empty()) << run;
    EXPECT_EQ(run.Trace(), trace) << script;
    if (!error.empty()) {
      const auto errors = run.Errors();
      EXPECT_TRUE(std::ranges::any_of(errors, [&](const String& each) { return each.find(error) != String::npos; }))
          << run << script;
    }
  }
}

TEST_F(CustomActions, RenamingAVariableReachesTheScriptWithThePropertiesAndTheList) {
  // The list passed to the script maps old names to new ones, so with "V=W" the lookup of V gives
  // W. When the script throws, the exception stays inside the rename and the property keeps V.
  for (const auto& [code, variable] :
       {std::pair("Properties.Variable = List.Values(Properties.Variable);", u"W"), {"throw 'no';", u"V"}}) {
    Load(Package("Standard", Script("OnRenameVariables", code)));
    TTestRun run(WithChild);
    auto& action = run.Action<TCZBaseUserAction>();
    EXPECT_NO_THROW(action.RenameVariableReference({u"V=W"}));
    EXPECT_EQ(action.GetPropertyStore()->Get(u"Variable").GetAsString(), variable) << code;
  }
}

TEST_F(CustomActions, AProgramGetsItsEnvironmentAndIsCapturedLive) {
  // ${CZ_GONE-absent} prints "absent" only if the variable is unset, not if it is merely empty, so
  // it tells removal from blanking. The bare echo gives a blank line that must be delivered too,
  // and the exit code 3 leads to OnFailure.
  const String program =
      WriteTestFile(u"p.sh", "#!/bin/sh\necho $ADDED; echo ${CZ_GONE-absent}; echo; echo two; exit 3\n");
  Shell("chmod +x p.sh");
  // The variable is set in this process so that the program would inherit it. Otherwise its
  // absence would not show that RemoveVariable had done anything.
  Os::SetEnvironmentVariable(u"CZ_GONE", u"here");
  const Finally restore([] { Os::RemoveEnvironmentVariable(u"CZ_GONE"); });
  // The scripts follow the life of one run: name the program, alter its environment, switch on
  // live capture, receive the output line by line and handle the failure. The brackets make an
  // empty line visible in the log. OnFailure logs the exit code and returns false, which fails the
  // build.
  Load(Package("Execute Program",
               Script("GetExecutablePath", "return '" + ToUtf8(program) + "';") +
                   Script("GetEnvironmentBlock",
                          "EnvironmentBlock.AddOrSet('ADDED', 'one'); EnvironmentBlock.RemoveVariable('CZ_GONE');") +
                   Script("BeforeExecute", "LiveCapture = true;") +
                   Script("OnStdOut", "Context.SendLogMessage('[' + Data + ']');") +
                   Script("OnFailure", "Context.SendLogMessage(iRes); return false;")));
  TTestRun run(WithChild);
  EXPECT_FALSE(run.Build());
  EXPECT_THAT(run.LogText(), HasText(u"[one]\n[absent]\n[]\n[two]\n3\n")) << run;
}

/// The folder that a package's code names for its program is judged with what the code's script expanded and with the
/// values of variables that it holds, as an action's own start folder is: it is refused before anything starts where
/// an empty reference aims it at the root, and kept where it leaves a relative word.
TEST_F(CustomActions, AProgramStartsOnlyInAFolderThatNoEmptyReferenceAims) {
  // The probe supplies a program and tells in which folder it was started. It gives nullopt when
  // the program did not start, which separates a refusal beforehand from a failure afterwards.
  const TStartFolderProbe probe;
  struct TCase {
    std::string Script;
    String Folder, Error;
  };
  // In the second case the expanded value passes through a log call before it is returned, and its
  // link to %Out% must survive that. "%Out%out" expands to the relative word "out", which resolves
  // below the test folder and is allowed.
  const TCase cases[] = {
      {"return Context.ExpandExpression('%Out%/etc');", u"", u"starts with %Out%, which is empty"},
      {"var d = Context.ExpandExpression('%Out%/etc'); Context.SendLogMessage(d); return d;", u"",
       u"starts with %Out%, which is empty"},
      {"return Context.GetVariable('D') + '/ssl';", u"",
       u"starts with a value written as \"%Out%/etc\", which starts with %Out%, which is empty"},
      {"return Context.ExpandExpression('%Out%out');", u"/out", u""},
      {"return Context.ExpandExpression('%Sub%');", u"/out", u""},
  };
  for (const auto& [script, folder, error] : cases) {
    Load(Package("Execute Program", Script("GetExecutablePath", "return '" + ToUtf8(probe.Program()) + "';") +
                                        Script("GetStartDir", script)));
    TTestRun run(u"var Out\nvar Sub = out\nvar D = %Out%/etc\nmine ActionTypeID=ID");
    EXPECT_EQ(run.Build(), error.empty()) << run << script;
    if (error.empty()) {
      EXPECT_EQ(probe.TakeFolder(), TestFolder() + folder) << script;
    } else {
      EXPECT_THAT(run.Errors(), testing::Contains(HasText(error))) << run << script;
      EXPECT_EQ(probe.TakeFolder(), std::nullopt) << script;
    }
  }
}

/// With no start folder, a program starts in its own folder, which is judged as a start folder is, with the record of
/// its path as the action expanded it or as the script did: "%Out%/usr/bin/sh" with an empty `Out` starts nothing.
TEST_F(CustomActions, AProgramStartsInItsOwnFolderOnlyWhereNoEmptyReferenceAimsIt) {
  const TStartFolderProbe probe;
  const std::string program = ToUtf8(probe.Program());
  // With Out empty, "%Out%" in front of the program's absolute path expands to exactly the path
  // that the last case accepts. The refusal must therefore come from the empty reference and not
  // from the path, whether the action or the script expands it. %Dir% also leads a path, but it
  // has a value.
  const struct {
    std::string Script;
    bool Starts;
  } cases[] = {
      {"return '%Out%" + program + "';", false},
      {"return Context.ExpandExpression('%Out%" + program + "');", false},
      {"return '%Dir%/p.sh';", true},
      {"return '" + program + "';", true},
  };
  for (const auto& [script, starts] : cases) {
    Load(Package("Execute Program", Script("GetExecutablePath", script)));
    TTestRun run(u"var Out\nvar Dir = " + TestFolder() + u"\nmine ActionTypeID=ID");
    EXPECT_EQ(run.Build(), starts) << run << script;
    if (starts) {
      EXPECT_EQ(probe.TakeFolder(), TestFolder()) << script;
    } else {
      EXPECT_THAT(run.Errors(), testing::Contains(HasText(u"starts with %Out%, which is empty"))) << run << script;
      EXPECT_EQ(probe.TakeFolder(), std::nullopt) << script;
    }
  }
}

TEST_F(CustomActions, ValuesAreSavedEncipheredAndOutliveTheirPackage) {
  Load(Package("Standard", ""));
  TTestRun run(WithChild);
  auto& action = run.Action<TCZBaseUserAction>();
  action.GetPropertyStore()->Get(u"Secret").SetAsString(u"hunter2");
  // The definition is taken away while the action still holds a value, and reloading then finds
  // nothing to match. The action must keep its values through this, because the project saved next
  // is expected to contain them.
  CustomActionServices().UnloadPackage(u"P");
  action.ReloadFromActionDef();
  EXPECT_EQ(action.GetActionTypeID(), u"");
  EXPECT_EQ(action.InternalGetActionName(), u"Invalid Action (Action Definition Not Found)");
  ASSERT_TRUE(run.Application->SaveProject(TestPath(u"a.czp8"), TSavedName::Ignore));
  // The file keeps the name of the definition and the key of the secret, but not the secret's
  // plain text.
  EXPECT_THAT(ToUtf8(Os::TFileReader::LoadFromFile(TestPath(u"a.czp8"), Os::ReadBounds::Project)),
              AllOf(Not(HasSubstr("hunter2")), HasSubstr("customactionname = Mine"), HasSubstr("as.secret = ")));

  // The package has to be back before the project is loaded, since it supplies the definition that
  // the saved action needs.
  Load(Package("Standard", ""));
  run.Application->LoadProject(TestPath(u"a.czp8"), TProjectLogMode::UseTemp);
  EXPECT_EQ(run.Action<TCZBaseUserAction>().GetPropertyStore()->Get(u"Secret").GetAsString(), u"hunter2");
}

TEST_F(CustomActions, AProjectIsToldWhatItsActionsLackAndWhere) {
  Load(Package("Standard", ""));
  const auto project = [](std::string_view actions) {
    return WriteTestFile(u"p.czp8",
                         "project\nbegin\n  targets\n  begin\n    target\n    begin\n      name = Default\n"
                         "      rootaction\n      begin\n" +
                             std::string(actions) + "      end\n    end\n  end\nend\n");
  };
  // The handler has to be in place before LoadProject, which is what calls it. Left out, it stays
  // empty, and a missing definition then fails the load.
  const auto load = [](const String& file, TCZAPDefnNotFoundProc proc = {}) {
    const Ref<TCZApplication> application = NewApplicationInstance(TLogFileUse::None);
    application->CZAPDefnNotFoundProc = std::move(proc);
    application->LoadProject(file, TProjectLogMode::DontLoad);
    return application;
  };

  // A misspelt property of a custom action is named with the nearest of its own.
  testing::internal::CaptureStderr();
  const Ref<TCZApplication> read =
      load(project("        action.mine\n        begin\n          actiontypeid = ID\n"
                   "          as.variabel = W\n        end\n"));
  EXPECT_THAT(
      testing::internal::GetCapturedStderr(),
      HasSubstr("/p.czp8, line 13: action.mine has no property \"as.variabel\" (did you mean \"as.variable\"?); "
                "it is skipped.\n"));
  auto& action = dynamic_cast<TCZBaseUserAction&>(
      *read->GetProject()->GetActionLists()->GetStartActionList()->GetRootAction()->ChildActions()[0]);
  // The misspelt line was skipped and not applied to the nearest name, so Variable still has the
  // default from the package.
  EXPECT_EQ(action.GetPropertyStore()->Get(u"Variable").GetAsString(), u"V");

  // Without a host that chooses to skip them, an action without its definition and one whose class no package
  // registers fail the load, each named with its line.
  const struct {
    std::string_view Actions;
    StringView Error;
  } lacking[] = {
      {"        action.mine\n        begin\n          actiontypeid = Gret\n          as.variable = W\n        end\n",
       u"CZAP Definition not found for action: action.mine: no loaded package defines its actiontypeid \"Gret\" ("},
      {"        action.mine\n        begin\n        end\n",
       u"CZAP Definition not found for action: action.mine, which has no actiontypeid ("},
      {"        action.gone\n        begin\n          as.who = W\n        end\n",
       u"class : action.gone not registered ("},
  };
  // Each text is loaded twice. Without a handler the load throws, and standard error stays silent
  // because the exception already carries the message. With a handler it is asked once, the load
  // completes, and the root action has no custom action among its children.
  for (const auto& [actions, error] : lacking) {
    const String file = project(actions);
    testing::internal::CaptureStderr();
    EXPECT_RAISES(ECZProjectLoadException, load(file), testing::AllOf(BeginsWith(error), HasText(u"/p.czp8, line 10")));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << ToUtf8(error);

    std::vector<String> asked;
    const Ref<TCZApplication> skipped = load(file, [&](StringView name, bool&) { asked.emplace_back(name); });
    EXPECT_EQ(asked.size(), 1u) << ToUtf8(error);
    const Ref<ICZAction> root = skipped->GetProject()->GetActionLists()->GetStartActionList()->GetRootAction();
    EXPECT_TRUE(std::ranges::none_of(root->ChildActions(), [](const Ref<ICZAction>& child) {
      return dynamic_cast<TCZBaseUserAction*>(child.Get()) != nullptr;
    }));
  }
}

TEST_F(CustomActions, ReloadingKeepsValuesAndWhatTheUserWroteInTheEventsThatRemain) {
  // The events are inserted in front of the scripts element, which Package writes even when there
  // are no scripts.
  const auto withEvents = [](const std::string& events) {
    std::string xml = Package("Standard", "");
    return xml.insert(xml.find("<scripts>"), "<events>" + events + "</events>");
  };
  Load(withEvents("<event name='Kept'/><event name='Dropped'/>"));
  TTestRun run(WithChild);
  auto& action = run.Action<TCZBaseUserAction>();
  action.GetScriptByName(u"Kept")->SetScript(u"kept();");
  action.GetPropertyStore()->Get(u"Variable").SetAsString(u"W");
  // The new definition replaces the old one while the action is alive, and ReloadFromActionDef
  // then brings the action into line with it. An event that is still defined keeps the user's
  // script, while one that is gone is looked up as null.
  Load(withEvents("<event name='Kept'/>"));
  action.ReloadFromActionDef();
  EXPECT_EQ(String(action.GetScriptByName(u"Kept")->GetScript()), u"kept();");
  EXPECT_EQ(action.GetScriptByName(u"Dropped"), nullptr);
  EXPECT_EQ(action.GetPropertyStore()->Get(u"Variable").GetAsString(), u"W");
}

TEST_F(CustomActions, OnlyAProgramCanTimeOut) {
  for (const auto& [base, canTimeOut] : {std::pair("Standard", false), {"Execute Program", true}}) {
    Load(Package(base, ""));
    TTestRun run(WithChild);
    auto& action = run.Action<TCZBaseUserAction>();
    // The field is set for both bases, and the getter still reports false where the base cannot
    // time out. The related property is hidden in that same case.
    action.EnableTimeout = true;
    TStringList hidden;
    action.GetHiddenProperties(hidden);
    EXPECT_EQ(action.GetEnableTimeout(), canTimeOut) << base;
    EXPECT_EQ(hidden.IndexOf(u"TerminateOnTimeout") >= 0, !canTimeOut) << base;
  }
}

TEST_F(CustomActions, AScriptSetsAnOptionOfTwoLines) {
  // In the raw string the \r\n stays as typed, so it is the script engine that turns it into a CR
  // LF pair.
  std::string xml =
      Package("Standard", Script("OnExecute", R"(Context.GetOptionsObject('Mine').Properties.L = 'a\r\nb';)"));
  Load(xml.insert(xml.rfind("</p>"), "<options title='Mine'><properties><property name='L'/></properties></options>"));
  TTestRun run(WithChild);
  ASSERT_TRUE(run.Build()) << run;
  // The script changes only the options held in memory. They have to be saved before a separate
  // store can read them back, and there the line break appears as the marker ##_1310_##, which
  // keeps the value on one line.
  OptionsList()->SaveOptions();
  TCZOptionsStore stored(TCZOptionType::ktMachine);
  stored.SetKey(u"Mine");
  EXPECT_EQ(stored.ReadString(u"L"), u"a##_1310_##b");
}

TEST_F(CustomActions, AScriptSeesItsSettingsPropertiesAndVariables) {
  // One object exposes both the action's settings and the package's properties. Adding the string
  // "V" to the boolean true gives "Vtrue" in the script, which is the description expected below.
  // The script returns true only if V is in the variables list, so a list without it would fail
  // the build.
  Load(Package("Standard", Script("OnExecute", R"(
      var info = Context.ActionInfo, list = Context.GetVariablesList(true);
      info.Description = info.Variable + info.Enabled;
      info.Secret = 'set';
      for (var i = 0; i < list.Count; i++) if (list.Item(i) == 'V') return true;
      return false;)")));
  TTestRun run(WithChild);
  ASSERT_TRUE(run.Build()) << run;
  auto& action = run.Action<TCZBaseUserAction>();
  EXPECT_EQ(action.GetDescription(), u"Vtrue");
  EXPECT_EQ(action.GetPropertyStore()->Get(u"Secret").GetAsString(), u"set");
}

TEST_F(CustomActions, AnInformationObjectCallsByNameAndFailsOnceItsActionIsGone) {
  Load(Package("Execute Program", ""));
  // The reference is declared outside the block so that the object outlives the run and its
  // action. A call made after the block must then raise an exception and not reach the destroyed
  // action.
  Ref<TCZActionInfo> info;
  {
    TTestRun run(WithChild);
    auto& action = run.Action<TCZBaseUserAction>();
    info = New<TCZActionInfo>(action, action.GetPropertyStore());
    EXPECT_EQ(info->GetIDOfName(u"get_enabled"), 200);
    EXPECT_EQ(info->GetIDOfName(u"PrivateSetLogTitle"), 248);
    // The plain information object does not know the package's properties, while the user variant
    // created next resolves them by name and returns their values. Names are matched without
    // regard to case in both.
    EXPECT_EQ(info->GetIDOfName(u"Variable"), -1);
    const auto user = New<TCZUserActionInfo>(action, action.GetPropertyStore());
    EXPECT_EQ(user->GetIDOfName(u"enabled"), 999);
    EXPECT_EQ(user->GetIDOfName(u"Description"), 997);
    EXPECT_EQ(user->Call(u"Variable"), Variant(u"V"));
    EXPECT_EQ(user->GetIDOfName(u"Nonsense"), -1);
    info->Call(u"Set_LogToVariable", {u"Log"});
    info->Call(u"Set_TimeoutLength", {7});
    EXPECT_EQ(action.LogToVariable, u"Log");
    EXPECT_EQ(info->Call(u"Get_TimeoutLength").AsInteger(), 7);
    EXPECT_EQ(info->Call(u"Get_EnableTimeout"), false);
    Variant expanded;
    // The last argument is an out parameter: the call returns whether it succeeded and writes the
    // text through the reference. V is empty, so "x%V%" becomes "x".
    EXPECT_EQ(info->Call(u"PrivateTryExpandExpression", {u"P", u"x%V%", false, Variant::ReferenceTo(expanded)}), true);
    EXPECT_EQ(expanded.AsString(), u"x");
  }
  EXPECT_THROW(info->Call(u"Get_Enabled"), Exception);
}

TEST_F(CustomActions, AnEventTakesArgumentsAndGivesThemBack) {
  // The caller sets N to 20 and runs the event, which appends the property Variable twice, reached
  // by two routes. As each is the string "V", the sum is the text "20VV", and the inout parameter
  // carries it back. Running an event that does not exist returns false and does not stop the
  // script.
  std::string xml = Package("Standard", Script("OnExecute", R"(
      var events = Context.GetScriptEvents(), event = events.ActionEvents(0);
      event.ParameterValues('N') = 20;
      var ran = Context.ExecuteScriptEvent(event.EventName), absent = Context.ExecuteScriptEvent('None');
      Context.SendLogMessage([events.Count, ran, absent, event.ParameterValues('N')].join());)"));
  Load(xml.insert(xml.find("<scripts>"),
                  "<events><event name='OnIt'><parameter name='N' type='inout'/></event></events>"));
  TTestRun run(WithChild);
  run.Action().GetScriptByName(u"OnIt")->SetScript(
      u"N = N + ActionProperties.Variable + Action.PropertyStore.Variable;");
  ASSERT_TRUE(run.Build()) << run;
  EXPECT_THAT(run.LogText(), HasText(u"1,true,false,20VV"));
}

TEST_F(CustomActions, ValidationNamesTheOptionsAndBlankProperties) {
  // The script reports one error against the package's options and one through a blank value.
  // TryExpandExpressionValidate returns null for the blank Path, so the comparison gives false and
  // validation fails.
  std::string xml = Package("Standard", Script("OnValidate", R"(
      Context.SendOptionsValidationError('unset');
      return Context.TryExpandExpressionValidate('Path', '', true) != null;)"));
  Load(xml.insert(xml.rfind("</p>"), "<options title='Tool'><properties><property name='L'/></properties></options>"));
  TTestRun run(WithChild);
  const auto errors = New<TCZActionValidateErrorList>();
  ASSERT_FALSE(run.Action().InternalValidate(nullptr, *errors, TChildActions{}));
  EXPECT_THAT(errors->GetValidationErrors(0)->GetErrors().Lines(),
              ElementsAre(u"Tool Options=unset", u"Path=Property Path cannot be blank!"));
  // The options error also records the title of its options page beside the text.
  EXPECT_EQ(errors->GetValidationErrors(0)->GetErrorOption(0), u"Tool");
}

TEST_F(CustomActions, AnEnvironmentBlockCountsOnlyWhatItsUserChanges) {
  const auto block = New<TCustomEnvironmentBlock>();
  // Supplying the starting environment does not count as an alteration, and neither the entry
  // without an equals sign nor the value with a line break upsets it. Removing a name that was
  // never there does count.
  block->SetEnvironment({u"no value", u"CZ_ADDED=a\nb"});
  EXPECT_FALSE(block->GetIsAltered());
  EXPECT_EQ(block->GetVariables().Find(u"CZ_ADDED"), u"a\nb");
  block->RemoveVariable(u"CZ_NEVER_SET");
  EXPECT_TRUE(block->GetIsAltered());
  EXPECT_EQ(block->GetIDOfName(u"Clear"), 200);
}

TEST_F(CustomActions, MailReachesEachRegisteredMailboxOnce) {
  String received;
  const auto sender = New<TCustomActionMailbox>();
  const auto recipient = New<TCustomActionMailbox>([&](ICustomActionMessage& message) { received += message.Name; });
  // This mailbox is a temporary that is released at the end of the statement. Registering must not
  // keep it alive, so its handler is never called.
  sender->Register(*New<TCustomActionMailbox>([&](ICustomActionMessage&) { received += u"gone"; }));
  sender->Register(*recipient);
  // Registering the same mailbox again has no effect: the first message arrives once, and a single
  // UnRegister is enough to stop the second.
  sender->Register(*recipient);
  sender->SendToAll(*New<ICustomActionMessage>(u"a"));
  sender->UnRegister(*recipient);
  sender->SendToAll(*New<ICustomActionMessage>(u"b"));
  EXPECT_EQ(received, u"a");
}

/// The actions of the library SampleActions, each under the ProgID "Sample." + its name.
std::string LibraryPackage(const std::vector<std::array<std::string, 3>>& actions) {
  // The name also serves as the id, so a project text selects an action with ActionTypeID=Greet,
  // for example. Path is given no default, and a test that needs it sets it on the action before
  // building.
  std::string xml = "<p name='P'>";
  for (const auto& [name, base, progID] : actions) {
    xml += "<action name='" + name + "' id='" + name + "' serialize-as='action." + name + "' progid='" + progID +
           "' type='ComObject' base='" + base + " Action'><properties><property name='Variable'><defaultvalue>" +
           "<![CDATA[V]]></defaultvalue></property><property name='FailIfNoIterations' type='boolean'/>" +
           "<property name='Path'/></properties></action>";
  }
  return xml + "</p>";
}

void EnterSampleActions() {
  // These are the two steps by which COM finds an in-process object: the ProgID leads to a class
  // id, and the class id to the library file. The four classes share one library and differ in the
  // last digit of the id, so Sample.Greeting ends in 1 and Sample.Tool in 4.
  Os::TRegistry classes(Os::TRootKey::ClassesRoot);
  for (const auto& [name, number] :
       {std::pair(u"Greeting", u'1'), {u"Letters", u'2'}, {u"KeptContextUser", u'3'}, {u"Tool", u'4'}}) {
    const String id = u"{0B0B0B0B-0000-0000-0000-00000000000" + String(1, number) + u"}";
    classes.Write(u"Sample." + String(name) + u"\\CLSID", {}, Os::TRegistryValue(id));
    classes.Write(u"CLSID\\" + id + u"\\InprocServer32", {}, Os::TRegistryValue(BinaryPath(u"libSampleActions.so")));
  }
}

TEST_F(CustomActions, ALibraryRunsAStandardActionAndAnIteratorAndAKeptContextFails) {
  EnterSampleActions();
  Load(LibraryPackage({{"Greet", "Standard", "Sample.Greeting"},
                       {"Letters", "Iterator", "Sample.Letters"},
                       {"Kept", "Standard", "Sample.KeptContextUser"}}));
  TTestRun run(u"var V\ngreet ActionTypeID=Greet\nletters ActionTypeID=Letters\n  log x%V%\nkept ActionTypeID=Kept");
  // The script would throw if it were called, so a successful build shows that a library action
  // does not fire this event.
  run.Action(1).GetScriptByName(u"OnAfterInitialisation")->SetScript(u"throw 'an event that must not run';");
  ASSERT_TRUE(run.Build()) << run;
  EXPECT_EQ(run.Trace(), u"xa xb xc");
  // The action that kept its context finds it detached and gets a message it can log. The build as
  // a whole still succeeds.
  EXPECT_THAT(run.LogText(),
              testing::AllOf(HasText(u"Hello from the library, V\n"), HasText(u"Iterator initialised with 3 items\n"),
                             HasText(u"Kept context: The context is no longer attached to an action\n")));
}

TEST_F(CustomActions, ALibraryRunsAProgramAndIsHandedItsCapturedOutputOnce) {
  EnterSampleActions();
  // The line b goes to standard error, so the text handed over as output holds only a and c,
  // joined by CR LF in one piece.
  const String program = WriteTestFile(u"p.sh", "#!/bin/sh\necho a; echo b >&2; echo c\n");
  Shell("chmod +x p.sh");
  Load(LibraryPackage({{"Tool", "Execute Program", "Sample.Tool"}}));
  for (const auto& [path, succeeds, log] :
       {std::tuple(program, true, u"out: a\r\nc\n"), {u"", false, u"Executable Path not set\n"}}) {
    TTestRun run(u"tool ActionTypeID=Tool");
    run.Action<TCZBaseUserAction>().GetPropertyStore()->Get(u"Path").SetAsString(path);
    EXPECT_EQ(run.Build(), succeeds) << run;
    EXPECT_THAT(run.LogText(), HasText(log)) << run;
  }
}

TEST_F(CustomActions, AnObjectThatCannotServeFailsWithItsReason) {
  EnterSampleActions();
  // The rows go from no ProgID, through one that is not registered, to objects that exist but lack
  // the interface their base requires. A greeting, for instance, serves a standard action but
  // cannot act as a program or an iterator.
  for (const auto& [base, progID, error] :
       {std::tuple("Standard", "", u"ProgID not set in Action definition!"),
        {"Standard", "No.Such", u"Error executing action : Invalid class string"},
        {"Standard", "Sample.Letters", u"Action does not implement ICZCustomAction interface!"},
        {"Execute Program", "Sample.Greeting", u"Action does not implement ICZCustomExecuteAction interface!"},
        {"Iterator", "Sample.Greeting", u"Action does not implement ICZCustomIteratorAction interface!"}}) {
    Load(LibraryPackage({{"Native", base, progID}}));
    TTestRun run(u"var V\nnative ActionTypeID=Native\n  log x%V%");
    EXPECT_FALSE(run.Build()) << progID;
    EXPECT_THAT(run.Errors(), ElementsAre(error)) << progID;
    const auto errors = New<TCZActionValidateErrorList>();
    // The same definitions must also fail validation, so the problem is found without running a
    // build.
    EXPECT_FALSE(run.Action().InternalValidate(nullptr, *errors, TChildActions{}));
  }
  Load(LibraryPackage({{"Native", "Decision", "Sample.Greeting"}}));
  TTestRun decision(u"var V\nnative ActionTypeID=Native\n  log x%V%");
  EXPECT_FALSE(decision.Build());
  // The object could have run as a standard action, so the log is checked to show that it was not
  // run in place of a decision.
  EXPECT_THAT(decision.LogText(), Not(HasText(u"Hello")));
}

}  // namespace
}  // namespace Norvik::Core
