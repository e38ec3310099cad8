/*
 * Drives whole application instances against real files: loading, building, saving, exporting and
 * converting projects. Most tests write a project from an outline with Write, load it into App,
 * perhaps run Build, and then look at the log file, the variables, the build history or the
 * folder. A second instance shows what another user of the same files sees, or plays the included
 * project. Temporary logs are looked up through the shell, so leftovers are noticed.
 */
#include "Core/Actions/BreakPoint.h"
#include "Core/Application.h"
#include "Core/Init.h"
#include "Core/IoC/IoC.h"
#include "Core/Packages/LoaderService.h"
#include "Core/Project/Formats/CZ1Converter.h"
#include "Core/Serialization/SerializationRegistry.h"
#include "Platform/Files/Path.h"
#include "Platform/Os/SystemInfo.h"
#include "Support/OwnPath.h"
#include "Support/TestRun.h"

namespace Norvik::Core {
namespace {

using namespace Testing;
using enum TProjectLogMode;
using testing::HasSubstr;
using testing::Not;

/// A custom action, as it is read when its package is missing.
class TUndefinedAction final : public TCZAction, public ICZCustomUserAction {
  CZ_CLASS(TUndefinedAction, TCZAction)
  void ReloadFromActionDef() override {}
  // Being empty, it leads to the words "which has no actiontypeid" in the load error.
  String GetGivenTypeID() const override { return {}; }
};

void TUndefinedAction::Describe(TClassBuilder<TUndefinedAction>& self) {
  self.StoredAs(u"action.undefined").Action({.Name = u"Lost"});
}

class Application : public testing::Test {
 protected:
  Application() {
    InitCore();
    // Runs for each test, so registering the same class again must do no harm.
    TSerializationRegistry::RegisterClass<TUndefinedAction>();
  }

  // The writer is chosen by the path, so the extension in name decides the format. Returns the
  // full path, ready for LoadProject.
  static String Write(StringView name, StringView outline = u"log hello") {
    const String file = WriteTestFile(name);
    TProjectWriterFactory::CreateWriter(file)->WriteToFile(*ProjectFromOutline(outline), OwnPath(file));
    return file;
  }
  // ASSERT_TRUE leaves only this helper: after a failed build the test is marked as failed, but
  // its remaining lines still run.
  static void Build(const Ref<TCZApplication>& application) {
    application->ResetVariables();
    ASSERT_TRUE(TTestRun(application).Build());
  }
  // A small project in the oldest schema: a root action with one log action inside, and a variable
  // V whose default "old" must survive the conversion.
  static String FirstReleaseText() {
    return u"<?xml version=\"1.0\"?><NVXML xmlns:norvik=\"" + CZ1SchemaAddress +
           u"\"><norvik:Object Class=\"TBuildAction\"><norvik:Object Class=\"TTestLogAction\"/></norvik:Object>"
           u"<projectvariable name=\"V\" defaultvalue=\"old\"/></NVXML>";
  }
  // Gives an empty text when there is no such file, since grep then prints nothing.
  static std::string TemporaryLogs() { return Shell("ls $TMPDIR | grep CZTempLog-").Output; }

  // Member initialisers run before the constructor's body, so this instance already exists when
  // InitCore is called there.
  const Ref<TCZApplication> App{NewApplicationInstance()};
};

TEST(Init, SomeServicesComeWithTheLibraryAndASecondCallDoesNothing) {
  // Comes before the calls of InitCore, so the two services are found without this test having
  // called it.
  EXPECT_TRUE(TCoreIoC::IsRegistered<ICZLogArchive>() && TCoreIoC::IsRegistered<ICorePackageLoaderService>());
  InitCore();
  EXPECT_NO_THROW(InitCore());
}

TEST_F(Application, TheProjectsVariablesSurviveAReloadOfTheSystemOnes) {
  // The name holds the extension twice to show that only the last one is cut off: "a.czp8b" stays
  // as the file's name and ".czp8" is its extension.
  App->LoadProject(Write(u"a.czp8b.czp8"), DontLoad);
  App->ReloadSystemVariables();
  EXPECT_EQ(App->ExpandExpression(u"%CZPROJECTDIR%|%CZPROJECTFILE%|%CZPROJECTEXT%"), TestFolder() + u"|a.czp8b|.czp8");
}

TEST_F(Application, ASecondLoadReleasesTheFirstLogAndFindsOneWithTheOldName) {
  App->LoadProject(Write(u"First.czp8"));
  Build(App);
  // The log's name with an underscore in place of the space. As it exists, loading "My Build.czp8"
  // must take it instead of "My Build.czl8".
  WriteTestFile(u"My_Build.czl8");
  App->LoadProject(Write(u"My Build.czp8"));
  EXPECT_EQ(App->GetLogFile()->GetFileName(), TestPath(u"My_Build.czl8"));

  const Ref<TCZApplication> other = NewApplicationInstance();
  // Works only because App let go of this log when it loaded its second project. The log that App
  // still holds cannot be read by another instance, as the next load shows.
  other->LoadProject(TestPath(u"First.czp8"));
  EXPECT_EQ(other->GetBuildHistoryCollection()->GetCount(), 1);
  EXPECT_RAISES(ECZLogFileException, other->LoadProject(TestPath(u"My Build.czp8")),
                BeginsWith(u"Unable to read log file: "));
}

TEST_F(Application, TheConfiguredLogFolderIsExpandedAndTheClosestEntryWins) {
  // The percent sign in the folder must stay as it is; the configured value is expanded, the
  // project's own path is not.
  const String project = Write(u"100%x/p.czp8");
  const std::string anybody = "[default]\ndefault=%TMPDIR%/a/b\n";
  WriteTestFile(u"100%x/p.czlcfg", anybody);
  App->LoadProject(project, Load);
  // In this mode the configuration is ignored and the log lies beside the project.
  EXPECT_EQ(App->GetLogFile()->GetFileName(), TestPath(u"100%x/p.czl8"));
  App->LoadProject(project, UseConfig);
  // The configured folders a/b did not exist and were created.
  EXPECT_EQ(Shell("ls $TMPDIR/a/b/p.czl8").Status, 0);

  // Adds a section for this machine to the general one. Within it, the user's own entry goes
  // before the default.
  const auto configure = [&](StringView folder) {
    WriteTestFile(u"100%x/p.czlcfg",
                  anybody + ToUtf8(u"[" + Os::TWindowsUtils::MachineName() + u"]\ndefault=" + TestPath(u"host") +
                                   u"\n" + Os::TWindowsUtils::WindowsUserID() + u"=" + folder));
    App->LoadProject(project, UseConfig);
    return App->GetLogFile()->GetFileName();
  };
  EXPECT_EQ(configure(TestPath(u"mine")), TestPath(u"mine/p.czl8"));
  // No folder can be made below /dev/null, so the choice falls back to the machine's default,
  // which is still closer than the [default] section.
  EXPECT_EQ(configure(u"/dev/null/impossible"), TestPath(u"host/p.czl8"));
}

TEST_F(Application, AnOlderProjectHasATemporaryLogUntilItIsSavedInTheNewFormat) {
  ProjectFromOutline({});  // registers the action that the text names
  const std::string converted = ToUtf8(TCZApplication::ConvertCZ1Project(FirstReleaseText()));
  for (const StringView name : {u"old.czp2", u"old.CZP5"}) {
    App->LoadProject(WriteTestFile(name, converted));
    EXPECT_TRUE(App->GetModified());
    EXPECT_THAT(Os::ExtractFileName(App->GetLogFile()->GetFileName()), BeginsWith(u"CZTempLog-"));
  }
  // The loop ended with old.CZP5, so its extension gives the version, whatever its case.
  EXPECT_EQ(App->GetProjectFileVersion(), TProjectFileVersion::cz5);
  Build(App);
  EXPECT_EQ(App->ExpandExpression(u"%V%"), u"old");

  // Adopting the new name turns the temporary log into old.czl8 and takes the build made before
  // along, so the history still counts 1.
  ASSERT_TRUE(App->SaveProject(TestPath(u"old.czp8"), TSavedName::Adopt));
  EXPECT_EQ(App->GetLogFile()->GetFileName(), TestPath(u"old.czl8"));
  EXPECT_EQ(App->GetBuildHistoryCollection()->GetCount(), 1);
  EXPECT_EQ(App->ExpandExpression(u"%CZPROJECTEXT% %CZPROJECTFILENAME%"), u".czp8 old.CZP5");
  EXPECT_EQ(TemporaryLogs(), "");

  // Two kinds of bad input end differently: well-formed XML of another kind raises, while text
  // that is not well formed gives an empty result.
  EXPECT_RAISES(Exception, TCZApplication::ConvertCZ1Project(u"<NVXML/>"), u"Not a corzelle 1 project file");
  EXPECT_EQ(TCZApplication::ConvertCZ1Project(FirstReleaseText() + u"<"), u"");
}

TEST_F(Application, ANewProjectHasAHistoryAndLeavesNothingBehind) {
  App->NewProject();
  ReadOutline(*App->GetProject(), u"log a");
  Build(App);
  // Log messages arrive with a delay; without this wait the history could be read before the build
  // is in it.
  App->GetLogReceiver()->WaitUntilDelivered();
  EXPECT_EQ(App->GetBuildHistoryCollection()->GetCount(), 1);
  // Only its user may read what the build logged.
  EXPECT_EQ(Shell("stat -c %a \"$TMPDIR\"/CZTempLog-*.czl8").Output, "600\n");
  // With Ignore the project does not take the new name, so its log stays temporary and goes away
  // when the project is closed.
  EXPECT_TRUE(App->SaveProject(TestPath(u"copy.czp8"), TSavedName::Ignore));
  App->CloseProject();
  EXPECT_EQ(Shell("ls").Output, "copy.czp8\n");
  EXPECT_EQ(TemporaryLogs(), "");
}

TEST_F(Application, BreakpointsCollapsedNodesAndWatchesSurviveSaveAs) {
  const auto action = [&](int index) {
    return App->GetProject()->GetActionLists()->GetStartActionList()->GetRootAction()->GetChildAction(index);
  };
  App->LoadProject(Write(u"p.czp8", u"log a\nlog b"), DontLoad);
  action(0)->NodeCollapsed = true;
  action(1)->CreateBreakPoint().PassCount = 3;
  App->WatchList = {u"%A%"};
  App->SaveWatchList();
  ASSERT_TRUE(App->SaveProject(TestPath(u"q.czp8"), TSavedName::Adopt));

  // Replaces the project in memory, so what is found after the next load was read from the files
  // saved with q.czp8.
  App->NewProject();
  App->LoadProject(TestPath(u"q.czp8"));
  App->LoadWatchList();
  EXPECT_TRUE(action(0)->NodeCollapsed && !action(1)->NodeCollapsed && !action(0)->GetBreakPoint());
  ASSERT_TRUE(action(1)->GetBreakPoint());
  EXPECT_EQ(action(1)->GetBreakPoint()->PassCount, 3);
  EXPECT_EQ(App->WatchList, TStringList{u"%A%"});

  // A side file that cannot be read must not keep the project from loading.
  WriteTestFile(u"q.czpbrk", "damaged");
  EXPECT_NO_THROW(App->LoadProject(TestPath(u"q.czp8")));
}

TEST_F(Application, AnIncludedInstanceLogsIntoItsParentsArchive) {
  App->LoadProject(Write(u"outer.czp8"));
  EXPECT_RAISES(Exception, App->ExportCurrentLog({.OutputFile = OwnPath(u"log.txt")}), u"Unable to open current log.");
  {
    // Has no log of its own, hence no history and no inner.czl8. What it logs goes to the parent,
    // whose receiver is therefore the one to wait for.
    const Ref<TCZApplication> inner = NewApplicationInstance(TLogFileUse::None);
    inner->LoadProject(Write(u"inner.czp8", u"log within"), DontLoad, App, TParentVariables::Include);
    EXPECT_FALSE(inner->GetBuildHistoryCollection());
    Build(inner);
    App->GetLogReceiver()->WaitUntilDelivered();
    using enum TCZLogExportOption;
    EXPECT_TRUE(inner->ExportCurrentLog({.OutputFile = OwnPath(u"log.xml"),
                                         .Format = TExportFormat::efXML,
                                         .Options = {eoExportFromRoot, eoIncludeXMLRoot, eoIncludeActionOutput}}));
  }
  EXPECT_THAT(ReadTestFile(u"log.xml"), testing::AllOf(HasSubstr("within"), HasSubstr("outer.czp8")));
  EXPECT_FALSE(TestPathExists(u"inner.czl8"));
  // The environment that it shared still reports to the parent.
  EXPECT_EQ(App->GetVariableNamespace()->GetRootVariableNamespace()->GetMessageChannel(),
            App->GetVariableMessageChannel());
}

TEST_F(Application, AnActionWithoutADefinitionFailsTheLoadUnlessTheHostSkipsIt) {
  const String file = Write(u"p.czp8", u"log a\n  undefined\n  undefined\n  undefined ActionTypeID=known");
  EXPECT_RAISES(ECZProjectLoadException, App->LoadProject(file),
                testing::AllOf(BeginsWith(u"CZAP Definition not found for action: Lost, which has no actiontypeid ("),
                               HasText(u"p.czp8, line ")));

  std::vector<String> asked;
  // Leaving the flag alone skips the action and lets the load go on; setting it to true, as
  // further below, makes the load fail. The host is asked about two of the three undefined
  // actions, not about the one with an ActionTypeID.
  App->CZAPDefnNotFoundProc = [&](StringView name, bool&) { asked.emplace_back(name); };
  App->LoadProject(file);
  EXPECT_EQ(App->GetProject()->GetActionLists()->GetStartActionList()->GetActionCount(), 2);
  EXPECT_EQ(asked, std::vector<String>(2, u"Lost"));

  // An included project asks the host of the one that includes it.
  App->CZAPDefnNotFoundProc = [](StringView, bool& abort) { abort = true; };
  EXPECT_RAISES(ECZProjectLoadException, NewApplicationInstance(TLogFileUse::None)->LoadProject(file, DontLoad, App),
                BeginsWith(u"CZAP Definition not found for action: Lost"));
}

TEST_F(Application, TheXmlOfAProjectHoldsTheChosenNamespacesAndNoPassword) {
  App->LoadProject(Write(u"p.czp8", u"password P = hunter2\nlog a"), DontLoad);
  App->ResetVariables();
  // Only variables of the scopes asked for are written: vtSystem gives CZPROJECTDIR but not
  // TMPDIR, which comes with vtEnvironment. The password's value must not appear even though the
  // project declares it.
  const std::string xml = App->ExportProjectAsXML({TVariableScope::vtSystem}).ToBytes(Xml::TOutputFormat());
  EXPECT_THAT(xml, testing::AllOf(HasSubstr("CZPROJECTDIR"), Not(HasSubstr("TMPDIR")), Not(HasSubstr("hunter2"))));
  EXPECT_THAT(App->ExportProjectAsXML({TVariableScope::vtEnvironment}).ToString(), HasText(u"TMPDIR"));
}

}  // namespace
}  // namespace Norvik::Core
