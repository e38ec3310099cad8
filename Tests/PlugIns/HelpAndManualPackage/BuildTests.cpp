#include "Core/Actions/ActionService.h"
#include "Core/Pages/PropertyEditors.h"
#include "Core/Project/Formats/ProjectFile.h"
#include "Core/Utils/ValidationErrors.h"
#include "Fixture.h"
#include "Platform/Stores/Registry.h"
#include "Support/OwnPath.h"
#include "Support/Pages.h"

namespace Norvik::HelpAndManualPackage {
namespace {

using Builds = THMTest;

struct TParametersCase {
  StringView Action;
  std::string File;
  std::string Arguments{"[Manual.hmxz][ManualCZ.ini]"};
};

TEST_F(Builds, WriteTheParametersFileAndHandItOver) {
  WriteTestFile(u"my manual.hm3");
  const TParametersCase cases[] = {
      {uR"(helpmanual.build HMVersion=hm8 CompileHTMLHelp=true HTMLHelpFile=out.chm HTMLHelpOpt="CHM,3-frame layout" )"
       uR"(SkinFileName="a.hmskin;b c.hmskin" DontClose=true)",
       "CHM=out.chm\r\nI=CHM,OPT_3FRAME\r\nO=a.hmskin\r\nO=\"b c.hmskin\"\r\n/dontclose\r\n"},
      {uR"(helpmanual.build HMVersion=hm7 CompileHTMLHelp=true DontClose=true)", "CHM\r\nI=CHM\r\nO=\r\n"},
      {uR"(helpmanual3.build ProjectFile="my manual.hm3" CompileWinHelp=true WinHelpOpt=8)", "hlp\r\nI=8\r\n",
       "[my manual.hm3][my manualCZ.ini]"},
      {uR"(helpmanual3.build ProjectFile="my manual.hm3" CompileWinHelp=true WinHelpOpt=0 DontClose=true)",
       "hlp\r\n/dontclose\r\n", "[my manual.hm3][my manualCZ.ini]"},
      // Each version knows only its own formats.
      {u"helpmanual.build HMVersion=hm7 CompileWinHelp=true CompileRTF=true CompileMobiHelp=true MobiHelpOpt=",
       "MOBI\r\n"},
      {u"helpmanual.build HMVersion=hm6 CompileWinHelp=true CompileMobiHelp=true CompileDocxHelp=true",
       "HLP\r\nI=HLP\r\n"},
      {uR"(helpmanual.build HMVersion=hm9 CompilePDF=true PDFFile=%Out%.pdf PDFTemplateFile=t.mnl VariablesFile=" v.txt " )"
       uR"(CompileMMH=true MMSkinFileName="'x;;y'" MMHOpt="3-frame layout" KeepTemp=true ErrorLogFile=" log.txt")",
       "PDF=o.pdf\r\nTemplate=t.mnl\r\nI=PDF\r\nV=v.txt\r\nEBOOK\r\nI=3-frame layout\r\nV=v.txt\r\nO=x\r\nO=\r\nO=y\r\n"
       "/keeptemp\r\nL=log.txt\r\n"},
  };
  for (const TParametersCase& test : cases) {
    Succeeds(u"var Out = o\n" + test.Action +
             (Contains(test.Action, u"ProjectFile") ? u"" : u" ProjectFile=Manual.hmxz"));
    const String file = Contains(test.Action, u"my manual") ? u"my manualCZ.ini" : u"ManualCZ.ini";
    EXPECT_EQ(ReadTestFile(file), test.File) << ToUtf8(test.Action);
    EXPECT_EQ(ReadTestFile(u"args"), test.Arguments) << ToUtf8(test.Action);
  }
}

/// Every output key of the parameters file, and the error log, is refused behind a lead that names nothing or the
/// root: no parameters file is written and HelpMan does not start. Each aims at the test's folder.
TEST_F(Builds, RefuseAnOutputBehindAnEmptyOrRootLead) {
  const String test = TestFolder();
  const std::pair<StringView, StringView> formats[] = {
      {u"CompilePDF", u"PDFFile"},
      {u"CompileHTMLHelp", u"HTMLHelpFile"},
      {u"CompileBrowserhlp", u"BrowserHelpFile"},
      {u"CompileEPub", u"EPubFile"},
      {u"CompileMMH", u"MMHFile"},
      {u"CompileMSHelp2", u"MSHelp2File"},
      {u"CompileMobiHelp", u"MobiHelpFile"},
      {u"CompileDocxHelp", u"DocxHelpFile"},
      {u"CompileHTMLHelp", u"ErrorLogFile"},
  };
  // HelpMan reads a value of its parameters file without its quotes, so quotes around the text hide no lead.
  for (const auto& [format, property] : formats) {
    for (const auto& [lead, quoted] : {std::pair{u"%Out%", false}, {u"%Root%", false}, {u"%Out%", true}}) {
      const String written = lead + test + u"/out";
      const String setting = quoted ? u"\"" + property + u"=\"\"" + written + u"\"\"\"" : property + u"=" + written;
      TTestRun run(u"var Out\nvar Root = /.\nhelpmanual.build HMVersion=hm9 ProjectFile=Manual.hmxz " + format +
                   u"=true " + setting);
      EXPECT_FALSE(run.Build()) << run;
      const String gives = lead == StringView(u"%Out%") ? u"is empty" : u"gives \"/.\", that is \"/\"";
      const String expanded = (lead == StringView(u"%Out%") ? u"" : u"/.") + test + u"/out";
      EXPECT_THAT(run.Errors(),
                  ElementsAre(LeadRefusal(u"The path \"" + written + u"\" starts with " + String(lead) + u", which " +
                                              gives + u", so nothing was written to \"" + expanded + u"\".",
                                          lead, expanded,
                                          lead == StringView(u"%Out%") ? TLeadRefused::Empty : TLeadRefused::NoFolder)))
          << run;
      EXPECT_FALSE(TestPathExists(u"ManualCZ.ini")) << run;
      EXPECT_FALSE(TestPathExists(u"args")) << run;
    }
  }
  // No length lets a lead pass: one that names "/" only as a whole, once tidied, is refused too.
  const String longRoot = u"/" + String(4'094, u'/') + u"tmp/..";
  TTestRun run(u"var Long = " + longRoot +
               u"\nhelpmanual.build HMVersion=hm9 ProjectFile=Manual.hmxz CompilePDF=true PDFFile=%Long%/etc/hosts");
  EXPECT_FALSE(run.Build()) << run;
  EXPECT_THAT(run.Errors(), ElementsAre(HasText(u"starts with %Long%, which gives \"" + longRoot + u"\", that is")));
  EXPECT_FALSE(TestPathExists(u"ManualCZ.ini"));
  // A plain path reaches the parameters file as it stands.
  Succeeds(u"helpmanual.build HMVersion=hm9 ProjectFile=Manual.hmxz CompilePDF=true PDFFile=" + test +
           u"/m.pdf ErrorLogFile=/usr/local/share/m.log");
  EXPECT_EQ(ReadTestFile(u"ManualCZ.ini"), "PDF=" + ToUtf8(test) + "/m.pdf\r\nI=PDF\r\nL=/usr/local/share/m.log\r\n");
}

TEST_F(Builds, AScriptMayChangeTheLines) {
  Succeeds(
      uR"(helpmanual.build ProjectFile=Manual.hmxz CompileEPub=true )"
      uR"(OnGenerateParametersFile="Settings.Add('X=' + Settings.Count); Settings.Add(Action.ProjectFile);")");
  EXPECT_EQ(ReadTestFile(u"ManualCZ.ini"), "EPUB\r\nI=EPUB\r\nX=2\r\nManual.hmxz\r\n");
}

TEST_F(Builds, JudgeTheExitCode) {
  const struct {
    int Code;
    std::vector<String> Warnings, Errors;
  } cases[] = {
      {0, {}, {}},
      {1, {}, {u"An error occurred, compilation could not be finished."}},
      {2,
       {u"A serious warning occurred, compilation might be finished but the result is not ok (this concerns, for "
        u"instance, dead links, missing images, etc.)"},
       {}},
      {3,
       {u"An error occurred, compilation could be completed but the resulting help file might not work (missing child "
        u"projects, failed image conversion, incomplete full-text index, etc.)"},
       {}},
      {7, {}, {u"An unknown error occured, compiled exit code : 7"}},
  };
  for (const auto& test : cases) {
    UseStandIn("exit " + std::to_string(test.Code));
    TTestRun run(u"helpmanual.build HMVersion=hm10 ProjectFile=Manual.hmxz CompileHTMLHelp=true");
    EXPECT_EQ(run.Build(), test.Code == 0) << run;
    EXPECT_EQ(run.Warnings(), test.Warnings) << test.Code;
    EXPECT_EQ(run.Errors(), test.Errors) << test.Code;
    EXPECT_EQ(Get(run.Action<>(), u"ExitCode").AsInteger(), test.Code);
  }
}

TEST_F(Builds, WithoutCompilerOrProjectNothingStarts) {
  Set(*Options(), u"HM5Location", TestPath(u"none/HelpMan.exe"));
  EXPECT_THAT(Fails(u"helpmanual.build HMVersion=hm53 ProjectFile=Manual.hmxz CompileHTMLHelp=true"),
              ElementsAre(u"HM location not set, please check options."));
  EXPECT_THAT(Fails(u"helpmanual3.build ProjectFile=%TestFolder%/Gone.hm3 CompileHTMLHelp=true"),
              ElementsAre(u"Project File : " + TestPath(u"Gone.hm3") + u" - does not exist!"));
  // The parameters file goes beside the project, so a project behind an empty reference is refused.
  EXPECT_THAT(
      Fails(u"var Out\nhelpmanual3.build ProjectFile=%Out%/Manual.hmxz CompileHTMLHelp=true"),
      ElementsAre(LeadRefusal(u"The path \"%Out%/Manual.hmxz\" starts with %Out%, which is empty, so nothing was "
                              u"written to \"/Manual.hmxz\".",
                              u"%Out%", u"/Manual.hmxz")));
  EXPECT_FALSE(TestPathExists(u"args"));
  EXPECT_FALSE(TestPathExists(u"ManualCZ.ini"));
  EXPECT_FALSE(TestPathExists(u"GoneCZ.ini"));
}

TEST_F(Builds, LocationsComeFromTheRegistryUntilSet) {
  Os::TRegistry user(Os::TRootKey::CurrentUser);
  user.Write(u"Software\\ECSOFTWARE\\Help & Manual 6", u"DefaultImageEditor",
             Os::TRegistryValue(u"C:\\HM6\\ImageEditor.exe"));
  user.Write(u"Software\\ECSOFTWARE\\Help+Manual 10", u"APP", Os::TRegistryValue(u"/opt/hm10/HelpMan.exe"));
  user.Write(u"Software\\ECSOFTWARE\\Help+Manual 9", u"APP", Os::TRegistryValue(u"/opt/hm9/HelpMan.exe"));
  for (const TPropertyInfo* row : Options()->ClassType().Properties()) row->SetValue(*Options(), Variant(u""));
  Set(*Options(), u"HM9Location", u"/mine/HelpMan.exe");
  OptionsList()->SaveOptions();
  OptionsService().ResetRegisteredOptionsList();

  const Ref<TCZOptionsObject> options = Options();
  EXPECT_EQ(Get(*options, u"HM6Location").AsString(), u"C:\\HM6\\HelpMan.exe");
  EXPECT_EQ(Get(*options, u"HM9Location").AsString(), u"/mine/HelpMan.exe");
  EXPECT_EQ(Get(*options, u"HM10Location").AsString(), u"/opt/hm10/HelpMan.exe");
  EXPECT_EQ(Get(*options, u"HM3Location").AsString(), u"");
  // The find for 6 is to be saved; the one for 10 is made again at each load.
  EXPECT_TRUE(options->IsModified());
  Set(*options, u"HM6Location", u"");
  EXPECT_FALSE(options->IsModified());
}

TEST_F(Builds, ValidationWantsACompilerAndAProject) {
  Set(*Options(), u"HM7Location", u"");
  TTestRun run(u"helpmanual.build HMVersion=hm7");
  const auto errors = New<TCZActionValidateErrorList>();
  ASSERT_FALSE(run.Action().InternalValidate(nullptr, *errors, TChildActions{}));
  const Ref<ICZActionValidationError> error = errors->GetValidationErrors(0);
  EXPECT_THAT(error->GetErrors().Lines(), ElementsAre(u"Help & Manual Options=Path to HelpMan.exe not defined",
                                                      u"Project File=Project file has not been set"));
  EXPECT_EQ(error->GetErrorOption(0), u"Help and Manual");
  EXPECT_TRUE(TTestRun(u"helpmanual.build HMVersion=hm8 ProjectFile=%Missing%")
                  .Action()
                  .InternalValidate(nullptr, *New<TCZActionValidateErrorList>(), TChildActions{}));
}

TEST_F(Builds, BothActionsSurviveTheirFile) {
  const String file = TestPath(u"p.czp8");
  const Ref<ICZProject> project = ProjectFromOutline(
      u"helpmanual3.build HMVersion=hm5 ProjectFile=\"a b.hm3\" WinHelpOpt=0 CompilePDF=true KeepTemp=true\n"
      u"helpmanual.build HMVersion=hm10 HTMLHelpOpt=\"CHM,Auto-TOC\" MMSkinFileName=\"x;y\" DontClose=true");
  TProjectWriterFactory::CreateWriter(file)->WriteToFile(*project, OwnPath(file));
  const Ref<ICZProject> loaded = TProjectReaderFactory::CreateReader(file)->LoadFromFile(file);
  const auto root = [](ICZProject& owner) { return owner.GetActionLists()->GetStartActionList()->GetRootAction(); };
  for (const int index : {0, 1})
    EXPECT_EQ(StoredFormOf(*root(*loaded)->GetChildAction(index)),
              StoredFormOf(*root(*project)->GetChildAction(index)));
  EXPECT_EQ(StoredFormOf(*root(*loaded)->GetChildAction(1)).at(u"HMVersion"), u"hm10");
}

TEST_F(Builds, AConsoleHostGetsNoPagesOrEditors) {
  for (const StringView name : {u"Help and Manual 3", u"Help and Manual 4+"}) {
    const TClassInfo* type = ActionService()->GetActionClass(name);
    ASSERT_TRUE(type);
    EXPECT_TRUE(ActionService()->GetPropertyPages(*type).empty());
    EXPECT_FALSE(CreatePropertyEditor(*type->CreateInstance(), u"ProjectFile"));
  }
}

}  // namespace
}  // namespace Norvik::HelpAndManualPackage
