#include "Fixture.h"

namespace Norvik::Core {
namespace {

using namespace Testing;

const String Define =
    uR"(var V
propertyset.define PropertySetName=P
  propertyset.win32versioninfo
propertyset.incvalue PropertySetName=P TheProperty=BuildVersion IncrementBy=6
)";
const String Show =
    u"\npropertyset.tovariable PropertySetName=P CZVariable=V ChosenProperties=\"MajorVersion\\nBuildVersion\" "
    u"Separator=.";

TEST(PropertySetActions, EachStoreCarriesValuesToAnotherProcess) {
  const std::string others = "; a comment\n[Other]\nkey = value\n";
  WriteTestFile(u"v.ini", "[Version]\nStale=1\n" + others);
  const TShellResult saved = BuildApart(Define +
                                        uR"(
propertyset.incvalue PropertySetName=P TheProperty=BuildVersion
propertyset.savetoini PropertySetName=P INIFilename=v.ini Section=Version
propertyset.savetoregistry PropertySetName=P RegRoot=2147483649 RegKey=Software\Test
propertyset.savetoczd PropertySetName=P)");
  ASSERT_EQ(saved.Status, 0) << saved.Output;
  EXPECT_THAT(ReadTestFile(u"v.ini"), HasSubstr("[Other]\nkey = value\n"));
  EXPECT_EQ(Shell("python3 -c \"import configparser as c; p = c.ConfigParser(); p.read('v.ini'); v = p['Version']; "
                  "print(v['BuildVersion'], [k for k in ('Stale', 'Name', 'ObjectID') if k in v])\"")
                .Output,
            "7 []\n");

  for (const StringView load :
       {u"ini INIFilename=v.ini Section=Version", u"reg RegRoot=-2147483647 RegKey=software\\test", u"czd"}) {
    const TShellResult loaded = BuildApart(Define + u"propertyset.loadfrom" + load + u" PropertySetName=P" + Show +
                                           u" Prefix=v Suffix=! PadLength=4 PadCharacter=0");
    EXPECT_THAT(loaded.Output, HasSubstr("V set to v0000.0007!"));
  }
}

TEST(PropertySetActions, DefaultsStandInForAMissingStoreAndLieBelowAnIniFile) {
  WriteTestFile(u"v.ini", "[S]\nbuildversion=9\nname=Renamed\nUnknown=1\n");
  const String defaults =
      u" PropertySetName=P ValuesToSet=\"MajorVersion=True\\nBuildVersion=False\" SetValuesTo=\"3\\n4\"" + Show;
  const String ini = u"ini FailIfFileMissing=false INIFilename=%TestFolder%/";
  const std::tuple<String, String, String> cases[] = {
      {ini + u"v.ini Section=S", u"3.9", u""},
      {ini + u"v.ini Section=T", u"3.6", u"Section not found: T"},
      {ini + u"no.ini Section=S", u"3.6", u"INI file not found: " + TestPath(u"no.ini")},
      {u"reg FailIfRegKeyMissing=false RegKey=K", u"3.6", u"Registry key not found: K"},
      {u"czd", u"3.6", u"Section not found: P"},
  };
  for (const auto& [load, version, errors] : cases) {
    TTestRun run(Define + u"propertyset.loadfrom" + load + defaults);
    EXPECT_TRUE(run.Build()) << run;
    EXPECT_EQ(run[u"V"], version);
    EXPECT_EQ(Join(run.Errors(), u""), errors);
  }
}

TEST(PropertySetActions, LeaveOutWhatIsExcludedOrUnknown) {
  TTestRun run(
      uR"(
    propertyset.define PropertySetName=P ExcludedProperties=MinorVersion
      propertyset.win32versionnumbers
    propertyset.incvalue PropertySetName=P TheProperty=Nothing
    propertyset.setvalues PropertySetName=P ValuesToSet="MinorVersion=1\nName=1\nMajorVersion=1" SetValuesTo="1\nQ\n5"
    propertyset.logvalues PropertySetName=P)");
  ASSERT_TRUE(run.Build()) << run;
  EXPECT_THAT(run.LogText(),
              BeginsWith(u"Setting 3 property values on PropertySet P\nProperty MajorVersion set to 5\n"));
  EXPECT_THAT(run.Log(), Contains(u"Property MajorVersion is set to 5"));
  EXPECT_THAT(run.LogText(), Not(HasText(u"MinorVersion")));
}

TEST(PropertySetActions, AssigningAValueThatDoesNotFitFailsAndLoadingOneReadsItAsFilesAre) {
  const String define = u"var V\npropertyset.define PropertySetName=N\n  propertyset.netassemblynumbers\n";
  const String show = u"\npropertyset.tovariable PropertySetName=N CZVariable=V ChosenProperties=MajorVersion";
  const String number = u"The property MajorVersion needs a value of type Integer from -2147483648 to 2147483647";
  for (const StringView value : {u"x", u"3.7"}) {
    EXPECT_EQ(ErrorsOf(define + u"propertyset.setvalues PropertySetName=N ValuesToSet=MajorVersion=True SetValuesTo=" +
                       value + show),
              u"Error setting MajorVersion to " + value + u" | " + number);
  }
  TTestRun fits(define + u"propertyset.setvalues PropertySetName=N ValuesToSet=MajorVersion=True SetValuesTo=7" + show);
  ASSERT_TRUE(fits.Build()) << fits;
  EXPECT_EQ(fits[u"V"], u"7");
  EXPECT_THAT(fits.LogText(), HasText(u"Property MajorVersion set to 7"));

  WriteTestFile(u"v.ini", "[S]\nMajorVersion=x\nMinorVersion=3.7\n");
  TTestRun loaded(define + u"propertyset.setvalues PropertySetName=N ValuesToSet=MinorVersion=True SetValuesTo=5\n" +
                  u"propertyset.loadfromini PropertySetName=N INIFilename=%TestFolder%/v.ini Section=S\n" +
                  u"propertyset.tovariable PropertySetName=N CZVariable=V "
                  u"ChosenProperties=\"MajorVersion\\nMinorVersion\" Separator=.");
  ASSERT_TRUE(loaded.Build()) << loaded;
  EXPECT_EQ(loaded[u"V"], u"0.0");
}

TEST(PropertySetActions, SayWhatIsWrong) {
  const std::string ini = "[S]\nKept=1\n";
  WriteTestFile(u"v.ini", ini);
  const String file = u" PropertySetName=P INIFilename=%TestFolder%/v.ini Section=";
  const std::pair<String, String> cases[] = {
      {u"logvalues PropertySetName=%V%", u"Property set object not found: %V%"},
      {u"incvalue PropertySetName=P TheProperty=IncludeCompileDate", u"Error converting property value \"True\" to"},
      {u"incvalue PropertySetName=P TheProperty=BuildVersion IncrementBy=2147483647", u"An error occured : "},
      {u"savetoregistry PropertySetName=P RegKey=K", u"An error occurred trying to save to the registry : "},
      {u"loadfromini" + file + u"T", u"Section not found: T"},
      {u"setvalues PropertySetName=P ValuesToSet=CompanyName=1 SetValuesTo=%Lines%\npropertyset.savetoini" + file +
           u"S",
       u"An error occured trying to save the property set : "},
      // A path may be built on a value, so one that an empty reference leads is not handed on.
      {u"setvalues PropertySetName=P ValuesToSet=CompanyName=1 SetValuesTo=%Out%/etc",
       u"The path \"%Out%/etc\" starts with %Out%, which is empty, so nothing in \"/etc\" was handed on."},
      {u"tovariable PropertySetName=P CZVariable=Lines Prefix=%Out%/etc",
       u"The path \"%Out%/etc\" starts with %Out%, which is empty, so nothing in \"/etc\" was handed on."},
      // The suffix keeps its record in the value, so a line of it is judged by its own start.
      {u"tovariable PropertySetName=P CZVariable=Lines Suffix=\"\\n%Out%/etc\"\nstack-queue.define ListName=Q\n"
       u"  list ListType=ltStack\nstack-queue.push ListName=Q Item=%Lines% AddMultipleItems=True",
       u"The path \"%Out%/etc\" starts with"},
  };
  for (const auto& [action, errors] : cases) {
    EXPECT_THAT(ErrorsOf(u"var Out\nvar Lines = \"a\\nb\"\n" + Define + u"propertyset." + action), BeginsWith(errors));
  }
  EXPECT_EQ(ReadTestFile(u"v.ini"), ini);
}

}  // namespace
}  // namespace Norvik::Core
