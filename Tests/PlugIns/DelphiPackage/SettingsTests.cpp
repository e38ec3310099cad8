// A compile that takes its settings from the ".dproj" of Delphi 2009 and later: configurations, how they inherit along
// the platform's chain, and how each kind of value is read.

#include "Fixture.h"
#include "Support/TestRun.h"

namespace Norvik::DelphiPackage {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::IsSupersetOf;
using testing::Not;

// Writes small project files and compiles with them. The tests then compare the switches that the
// compiler was given, as SeenLines returns them, with the properties in the file.
class ProjectSettings : public TDelphiTest {
 protected:
  /// A project whose Debug (Cfg_1) inherits from Base, with `groups` after the configurations.
  static void WriteProject(const std::string& groups, const std::string& configurations = Configurations) {
    // The configurations go inside the ItemGroup and the property groups behind it. The text
    // starts with a UTF-8 byte order mark and uses CRLF line ends.
    WriteTestFile(u"p/Hello.dproj",
                  "\xEF\xBB\xBF<Project xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\">\r\n"
                  "  <ItemGroup>\r\n" +
                      configurations + "  </ItemGroup>\r\n" + groups + "</Project>\r\n");
  }
  // ConfigName selects by the Include name, but property groups and CfgParent refer to the Key.
  // Debug therefore leads to the groups of Cfg_1 and from there to those of Base.
  static constexpr const char* Configurations =
      "    <BuildConfiguration Include=\"Base\"><Key>Base</Key></BuildConfiguration>\r\n"
      "    <BuildConfiguration Include=\"Debug\"><Key>Cfg_1</Key><CfgParent>Base</CfgParent></BuildConfiguration>\r\n";
  // The key is that of a configuration, with or without a platform behind it. Group("Cfg_1_Win32",
  // ...) gives the condition '$(Cfg_1_Win32)'!=''.
  static std::string Group(const std::string& key, const std::string& properties) {
    return "  <PropertyGroup Condition=\"'$(" + key + ")'!=''\">\r\n" + properties + "\r\n  </PropertyGroup>\r\n";
  }
};

// LibraryPath is emptied so that the search path seen by the compiler holds just the directories
// of the test. Tests append options, and a second ConfigName replaces the Debug given here.
constexpr StringView Compile =
    u"delphi.compile ProjectFile=p/Hello.dpr DelphiVersion=Delphi11 LibraryPath= "
    u"RegenerateResource=false CompileRIDL=false ConfigName=Debug";
// The groups of settings to take from the project. Version information is left out, since these
// tests give none.
constexpr StringView All = u" UseProjectSettings=[usPackages,usCompiler,usLinker,usDirectories]";

TEST_F(ProjectSettings, TheConfigurationsChainGivesEachSwitch) {
  // The groups apply in the order Base, Base_Win32, Cfg_1, Cfg_1_Win32, and a later value replaces
  // an earlier one. DCC_Optimize is false in Base and " true " in Cfg_1, which gives -$O+ once the
  // blanks are trimmed. A property that names itself, such as DEBUG;$(DCC_Define), takes in the
  // value inherited so far, here RELEASE.
  WriteProject(Group("Base",
                     "    <DCC_Define>RELEASE</DCC_Define>\r\n"
                     "    <DCC_UnitSearchPath>/a;/b</DCC_UnitSearchPath>\r\n"
                     "    <DCC_Optimize>false</DCC_Optimize>\r\n"
                     "    <DCC_SYMBOL_DEPRECATED>error</DCC_SYMBOL_DEPRECATED>\r\n"
                     "    <DCC_UNSAFE_CODE>true</DCC_UNSAFE_CODE>\r\n"
                     "    <DCC_SYMBOL_LIBRARY>error</DCC_SYMBOL_LIBRARY>\r\n"
                     "    <DCC_Namespace>My.Units;my.units;System</DCC_Namespace>\r\n"
                     "    <DCC_UsePackage>RTL;VCL</DCC_UsePackage><UsePackages>true</UsePackages>") +
               Group("Base_Win32",
                     "    <DCC_RangeChecking>true</DCC_RangeChecking>\r\n"
                     "    <DCC_CBuilderOutput>All</DCC_CBuilderOutput><FrameworkType>VCL</FrameworkType>") +
               Group("Cfg_1",
                     "    <DCC_Alignment>16</DCC_Alignment>\r\n"
                     "    <DCC_DebugInformation>false</DCC_DebugInformation>\r\n"
                     "    <DCC_Optimize> true </DCC_Optimize>\r\n"
                     "    <DCC_UnitSearchPath>/c;$(DCC_UnitSearchPath)</DCC_UnitSearchPath>\r\n"
                     "    <DCC_ImageBase>00500000</DCC_ImageBase>") +
               Group("Cfg_1_Win32",
                     "    <DCC_Define>DEBUG;$(DCC_Define)</DCC_Define>\r\n"
                     "    <DCC_SymbolReferenceInfo>false</DCC_SymbolReferenceInfo>"));
  Succeeds(Compile + All);
  const std::vector<String> lines = SeenLines();
  // Inherited entries come first; the Win32 group of Base lies between Cfg_1 and Base.
  EXPECT_EQ(lines[0], u"-U/a;/b;/c;");
  // For a warning, error becomes -w^ and true becomes -w+. Package names arrive in lower case, and
  // -$R+ shows that the Win32 group of Base was read for a Debug compile.
  EXPECT_THAT(lines, IsSupersetOf({u"-D\"RELEASE;DEBUG\"", u"-$A16", u"-$D-", u"-$O+", u"-$R+", u"-$Y-", u"-JL",
                                   u"-K$00500000", u"-LUrtl;vcl", u"-w^SYMBOL_DEPRECATED", u"-w+UNSAFE_CODE"}));
  // The action's own switches include -w-UNSAFE_TYPE, as the linker-only run below shows. Taking
  // the compiler group from the project replaces them, and the project does not mention this
  // warning.
  EXPECT_THAT(lines, Not(Contains(u"-w-UNSAFE_TYPE")));
  // Prefixes that differ only in case are one, and the defaults of the platform follow the project's own.
  EXPECT_EQ(lines.back(),
            u"-NSMy.Units;System;Xml;Data;Datasnap;Web;Soap;Winapi;System.Win;Data.Win;Web.Win;"
            u"Soap.Win;Bde;Vcl;Vcl.Imaging;Vcl.Touch;Vcl.Samples;Vcl.Shell;");

  // Only the groups asked for: the directories and the action's own switches stay.
  Succeeds(Compile + String(u" UseProjectSettings=[usLinker] SearchPath=/own"));
  // The search path is the action's, although the project still holds /a, /b and /c.
  EXPECT_EQ(SeenLines()[0], u"-U/own;");
  // Only -JL comes from the project here, through DCC_CBuilderOutput. The project turns range
  // checking on, so -$R- proves that its compiler group was left alone.
  EXPECT_THAT(SeenLines(), IsSupersetOf({u"-$O+", u"-$R-", u"-JL", u"-w-UNSAFE_TYPE"}));
}

TEST_F(ProjectSettings, TheSymbolsOfALibraryAreOnlySwitchedOff) {
  // Pairs a state in the project with the line expected from it. An empty line means that the
  // symbol must not be mentioned to the compiler in any form.
  for (const auto& [state, line] :
       {std::pair<std::string, StringView>{"false", u"-w-SYMBOL_LIBRARY"}, {"error", u""}, {"true", u""}}) {
    WriteProject(Group("Cfg_1", "<DCC_SYMBOL_LIBRARY>" + state + "</DCC_SYMBOL_LIBRARY>"));
    Succeeds(Compile + String(u" UseProjectSettings=[usCompiler]"));
    std::vector<String> found;
    // Collects each line that names the symbol instead of looking for the expected one, so that a
    // stray -w+ or -w^ fails the test too.
    for (const String& seen : SeenLines()) {
      if (seen.find(u"SYMBOL_LIBRARY") != String::npos) found.push_back(seen);
    }
    EXPECT_EQ(found, line.empty() ? std::vector<String>{} : std::vector<String>{String(line)}) << state;
  }
}

TEST_F(ProjectSettings, NumbersAndWordsReadAlike) {
  // The first two members are the texts written into the project, the last two the switches that
  // must come out of them.
  struct TCase {
    std::string DebugInformation, SymbolReferenceInfo;
    StringView Debug, Reference;
  };
  // Both properties take numbers as well as words. Debug information is on for 2 and true and off
  // for 0. Reference information has three outcomes: 2 gives -$Y, true gives -$YD and 0 gives
  // -$Y-. A text that is neither number nor known word, like x, comes out as true does.
  for (const auto& [debug, reference, debugLine, referenceLine] : {
           TCase{"2", "2", u"-$D+", u"-$Y"},
           {"0", "true", u"-$D-", u"-$YD"},
           {"true", "0", u"-$D+", u"-$Y-"},
           {"x", "x", u"-$D+", u"-$YD"},
       }) {
    WriteProject(Group("Cfg_1", "<DCC_DebugInformation>" + debug + "</DCC_DebugInformation><DCC_SymbolReferenceInfo>" +
                                    reference + "</DCC_SymbolReferenceInfo>"));
    Succeeds(Compile + String(u" UseProjectSettings=[usCompiler]"));
    EXPECT_THAT(SeenLines(), IsSupersetOf({debugLine, referenceLine})) << debug << " " << reference;
  }
}

TEST_F(ProjectSettings, ConfigurationsThatNameEachOtherLoad) {
  // Cfg_1 and Cfg_2 are each other's parent, so a walk along CfgParent has to stop when it meets a
  // configuration again, or the load would not end.
  WriteProject(Group("Cfg_1", "<DCC_Define>ONE;$(DCC_Define)</DCC_Define>") +
                   Group("Cfg_2", "<DCC_Define>TWO;$(DCC_Define)</DCC_Define><DCC_Optimize>false</DCC_Optimize>"),
               "<BuildConfiguration Include=\"Debug\"><Key>Cfg_1</Key><CfgParent>Cfg_2</CfgParent>"
               "</BuildConfiguration><BuildConfiguration Include=\"Release\"><Key>Cfg_2</Key>"
               "<CfgParent>Cfg_1</CfgParent></BuildConfiguration>");
  Succeeds(Compile + All);
  // Each configuration contributes once. The parent's TWO comes ahead of ONE, and Cfg_2 also
  // passes on its DCC_Optimize.
  EXPECT_THAT(SeenLines(), IsSupersetOf({u"-D\"TWO;ONE\"", u"-$O-"}));
}

TEST_F(ProjectSettings, AScriptReloadsThePackageList) {
  // The project names packages but switches their use off, while the action does the opposite with
  // a list of its own. The result tells which half came from where.
  WriteProject(Group("Base", "<DCC_UsePackage>RTL;VCL</DCC_UsePackage><UsePackages>false</UsePackages>"));
  Succeeds(Compile + String(u" UsePackages=true Packages=own OnGenerateCFG=\"Action.ReloadPackageList();\""));
  // The packages alone: whether to use them stays the action's.
  EXPECT_THAT(SeenLines(), Contains(u"-LUrtl;vcl"));
  // The later ConfigName wins over the one in Compile, and the message repeats it as it was typed.
  EXPECT_THAT(Fails(Compile + String(u" ConfigName=Relase OnGenerateCFG=\"Action.ReloadPackageList();\" "
                                     u"OnAfterCompile=\"CompilerResult = 1;\"")),
              ElementsAre(u"Error loading package list from projectsettings : Configuration : Relase - not found in "
                          u"project file"));
}

TEST_F(ProjectSettings, AProjectThatCannotGiveItsSettingsFailsTheRun) {
  WriteProject(Group("Base", "<DCC_Define>RELEASE</DCC_Define>"));
  EXPECT_THAT(Fails(Compile + String(u" ConfigName=Relase") + All),
              ElementsAre(u"Error loading settings from project : Configuration : Relase - not found in project file"));
  // An empty name is not replaced by a default configuration. The message keeps the gap where the
  // name would stand.
  EXPECT_THAT(Fails(Compile + String(u" ConfigName=") + All +
                    u" UseProjectSettings=[usCompiler,usLinker,usPackages,"
                    u"usDirectories,usVersionInfo]"),
              ElementsAre(u"Error loading settings from project : Configuration :  - not found in project file"));
  // This is refused for the Delphi version alone, although Hello.dproj is there to be read.
  EXPECT_THAT(
      Fails(u"delphi.compile ProjectFile=p/Hello.dpr DelphiVersion=BCB6 UseProjectSettings=[usCompiler]"),
      ElementsAre(u"Error loading settings from project : No Settings Loader registered for Delphi version BCB6"));
  Sh("rm p/Hello.dproj");
  EXPECT_THAT(Fails(Compile + All), ElementsAre(u"Error loading settings from project : File does not exist : " +
                                                TestPath(u"p/Hello.dproj")));

  // The option file takes the conditionals from the project, which has to be read then.
  WriteTestFile(u"p/Hello.dproj", "<Project");
  // All is not appended, so no settings are asked for. The broken project is met while the option
  // file is being written.
  const std::vector<String> errors = Fails(Compile + String(u" AlwaysUseConditionalsFromDOF=true"));
  // The next line indexes the last but one message, so the test has to stop here if there are
  // fewer than two.
  ASSERT_GE(errors.size(), 2u);
  // The failed step comes first and its cause follows in the last message, marked with an arrow.
  EXPECT_EQ(errors[errors.size() - 2], u"Error creating cfg file : " + TestPath(u"p/Hello.cfg"));
  EXPECT_THAT(ToUtf8(errors.back()), HasSubstr("--> Error loading settings file : "));
}

}  // namespace
}  // namespace Norvik::DelphiPackage
