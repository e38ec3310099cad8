// A compile that takes its settings from the project files before Delphi 2009: the ".dof", the ".bdsproj" and the
// ".dproj" of Delphi 2007, each read for the same switches as the ".dproj" of today.

#include "Fixture.h"
#include "Support/TestRun.h"

namespace Norvik::DelphiPackage {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::IsSupersetOf;
using testing::Not;
using OlderProjects = TDelphiTest;

/// One setting as each generation of project file writes it: a ".dof" key in its section, a ".bdsproj" option in
/// its section, a property of the ".dproj" group of the configuration.
struct TSetting {
  // The three spellings of a value may differ, as a switch is "1" in a ".dof", "True" in a
  // ".bdsproj" and "true" in a ".dproj".
  std::string DofSection, Dof, DofValue;
  std::string BdsSection, Bds, BdsValue;
  std::string Dproj, DprojValue;
};

// Each row has to lead to the same switch from all of its columns, even where the values look
// unlike. ImageBase is decimal in the older files and hexadecimal in the ".dproj": 5242880 is
// 00500000. ConsoleApp=0 matches a DCC_ConsoleTarget of true. A new row needs its switch added to
// the list in EveryGenerationGivesTheSameSwitches, or nothing checks it.
const std::vector<TSetting> Settings = {
    {"Compiler", "A", "4", "Compiler", "A", "4", "DCC_Alignment", "4"},
    {"Compiler", "B", "1", "Compiler", "B", "True", "DCC_FullBooleanEvaluations", "true"},
    {"Compiler", "D", "0", "Compiler", "D", "False", "DCC_DebugInformation", "false"},
    {"Compiler", "O", "0", "Compiler", "O", "False", "DCC_Optimize", "false"},
    {"Compiler", "R", "1", "Compiler", "R", "True", "DCC_RangeChecking", "true"},
    {"Compiler", "Y", "0", "Compiler", "Y", "0", "DCC_SymbolReferenceInfo", "0"},
    {"Compiler", "Showhints", "0", "Compiler", "ShowHints", "False", "DCC_Hints", "false"},
    {"Compiler", "SymbolPlatform", "0", "Compiler", "SymbolPlatform", "False", "DCC_SYMBOL_PLATFORM", "false"},
    {"Linker", "MapFile", "3", "Linker", "MapFile", "3", "DCC_MapFile", "3"},
    {"Linker", "ConsoleApp", "0", "Linker", "ConsoleApp", "0", "DCC_ConsoleTarget", "true"},
    {"Linker", "Linker", "8", "Linker", "OutputObjs", "9", "DCC_CBuilderOutput", "J"},
    {"Linker", "ImageBase", "5242880", "Linker", "ImageBase", "5242880", "DCC_ImageBase", "00500000"},
    {"Linker", "MinStackSize", "32768", "Linker", "MinStackSize", "32768", "DCC_MinStackSize", "32768"},
    {"Directories", "SearchPath", "/s", "Directories", "SearchPath", "/s", "DCC_UnitSearchPath", "/s"},
    {"Directories", "Conditionals", "DEBUG;X", "Directories", "Conditionals", "DEBUG;X", "DCC_Define", "DEBUG;X"},
    {"Directories", "OutputDir", "out", "Directories", "OutputDir", "out", "DCC_ExeOutput", "out"},
    {"Directories", "Packages", "RTL;VCL", "Directories", "Packages", "RTL;VCL", "DCC_UsePackage", "RTL;VCL"},
    {"Directories", "UsePackages", "1", "Directories", "UsePackages", "True", "UsePackages", "true"},
};

// Goes by section and picks the matching rows for each, so the rows of the table may stand in any
// order. A row whose section is not one of the three is left out without notice.
std::string Dof(const std::vector<TSetting>& settings) {
  std::string text;
  for (const std::string section : {"Compiler", "Linker", "Directories"}) {
    text += "[" + section + "]\r\n";
    for (const TSetting& setting : settings) {
      if (setting.DofSection == section) text += setting.Dof + "=" + setting.DofValue + "\r\n";
    }
  }
  return text;
}

// An option is an element with the name of its section, inside that section: "<Compiler><Compiler
// Name="A">4</Compiler></Compiler>". Values are written as they are, so one with "&" or "<" would
// break the XML.
std::string Bdsproj(const std::vector<TSetting>& settings) {
  std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<BorlandProject>\r\n  <Delphi.Personality>\r\n";
  for (const std::string section : {"Compiler", "Linker", "Directories"}) {
    text += "    <" + section + ">\r\n";
    for (const TSetting& setting : settings) {
      if (setting.BdsSection == section)
        text += "      <" + section + " Name=\"" + setting.Bds + "\">" + setting.BdsValue + "</" + section + ">\r\n";
    }
    text += "    </" + section + ">\r\n";
  }
  return text + "  </Delphi.Personality>\r\n</BorlandProject>\r\n";
}

std::string Properties(const std::vector<TSetting>& settings, bool delphi2007) {
  std::string text;
  for (const TSetting& setting : settings) {
    // Delphi 2007 keeps one stack text, and names the use of packages apart.
    std::string name = setting.Dproj, value = setting.DprojValue;
    // The row holds the smaller size alone, so the larger is added here: 32768 becomes
    // "32768,1048576". The other generations leave it out and must still arrive at
    // "-$M32768,1048576", which makes 1048576 their default.
    if (delphi2007 && name == "DCC_MinStackSize") name = "DCC_StackSize", value += ",1048576";
    if (delphi2007 && name == "UsePackages") name = "DCC_EnabledPackages";
    text += "    <" + name + ">" + value + "</" + name + ">\r\n";
  }
  return text;
}

// Opens the root element, which Dproj2007 and Dproj each close at their end.
constexpr const char* Namespace = "<Project xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\">\r\n";

/// `common` goes into the group without a condition.
std::string Dproj2007(const std::string& properties, const std::string& configuration = "Debug",
                      const std::string& common = {}) {
  // The first group names Debug as the configuration to fall back on, whatever `configuration` is.
  // The settings are in a second group whose condition joins configuration and platform, as
  // "Debug|AnyCPU".
  return std::string(Namespace) +
         "  <PropertyGroup>\r\n    <Configuration Condition=\" '$(Configuration)' == '' \">Debug</Configuration>\r\n" +
         common + "  </PropertyGroup>\r\n  <PropertyGroup Condition=\" '$(Configuration)|$(Platform)' == '" +
         configuration + "|AnyCPU' \">\r\n" + properties + "  </PropertyGroup>\r\n</Project>\r\n";
}

// The settings are tied to the configuration by way of a key: the item group gives "Debug" the key
// Cfg_1, and the property group has the condition on Cfg_1. A compile for Debug has to look up the
// key first to find its settings.
std::string Dproj(const std::string& properties) {
  return std::string(Namespace) +
         "  <ItemGroup>\r\n    <BuildConfiguration Include=\"Base\"><Key>Base</Key></BuildConfiguration>\r\n"
         "    <BuildConfiguration Include=\"Debug\"><Key>Cfg_1</Key><CfgParent>Base</CfgParent>"
         "</BuildConfiguration>\r\n  </ItemGroup>\r\n  <PropertyGroup Condition=\"'$(Cfg_1)'!=''\">\r\n" +
         properties + "  </PropertyGroup>\r\n</Project>\r\n";
}

// The library path is left empty so that the "-U" line shows the search path of the project alone.
// The text ends without a line break, so a caller can append further properties to the same
// action.
String Compile(StringView version, StringView groups = u"usPackages,usCompiler,usLinker,usDirectories") {
  return u"delphi.compile ProjectFile=p/Hello.dpr LibraryPath= RegenerateResource=false CompileRIDL=false "
         u"ConfigName=Debug DelphiVersion=" +
         String(version) + u" UseProjectSettings=[" + String(groups) + u"]";
}

TEST_F(OlderProjects, EveryGenerationGivesTheSameSwitches) {
  struct TCase {
    StringView Version;
    StringView File;
    std::string Text;
  };
  for (const auto& [version, file, text] : {
           TCase{u"Delphi7", u"p/Hello.dof", Dof(Settings)},
           {u"Delphi2006", u"p/Hello.bdsproj", Bdsproj(Settings)},
           {u"Delphi2007", u"p/Hello.dproj", Dproj2007(Properties(Settings, true))},
           {u"Delphi11", u"p/Hello.dproj", Dproj(Properties(Settings, false))},
       }) {
    WriteTestFile(file, text);
    Succeeds(Compile(version));
    const std::vector<String> lines = SeenLines();
    // Guards the access to the first line; an empty file would otherwise end the test program
    // instead of failing the test.
    ASSERT_FALSE(lines.empty()) << ToUtf8(version);
    EXPECT_EQ(lines[0], u"-U/s;") << ToUtf8(version);
    // Any order and any further lines are accepted. Package names arrive in lower case, "RTL;VCL"
    // as "rtl;vcl", and the output folder "out" is taken from the folder of the project.
    EXPECT_THAT(lines, IsSupersetOf(std::vector<String>{u"-$A4", u"-$B+", u"-$D-", u"-$O-", u"-$R+", u"-$Y-", u"-H-",
                                                        u"-GD", u"-cc", u"-K$00500000", u"-$M32768,1048576",
                                                        u"-D\"DEBUG;X\"", u"-LUrtl;vcl", u"-w-SYMBOL_PLATFORM", u"-J",
                                                        u"-E" + TestPath(u"p/out")}))
        << ToUtf8(version);
    // Nothing switches the unsafe warnings on or off.
    EXPECT_THAT(lines, Not(Contains(u"-w-UNSAFE_CODE"))) << ToUtf8(version);
    // Removes the file so that the next generation does not find the settings of this one beside
    // the project.
    Sh("rm " + ToUtf8(file));
  }
}

TEST_F(OlderProjects, EachGenerationKeepsFormsOfItsOwn) {
  struct TCase {
    StringView Version;
    StringView File;
    std::string Text;
    std::vector<String> Lines;
    // A line that must not appear; left empty where a case has none to rule out.
    StringView Absent{};
  };
  // An alignment of 16 ends up as "-$A8", the same as when no file is there. In the last case
  // DCC_Optimize=false is in the group without a condition and has no effect, so "-$O+" remains.
  for (const auto& [version, file, text, expected, absent] : {
           // Delphi 7 gives the alignment a number, Delphi 5 only on or off.
           TCase{u"Delphi7", u"p/Hello.dof", "[Compiler]\r\nA=2\r\n[Linker]\r\nConsoleApp=1\r\n", {u"-$A2", u"-cg"}},
           {u"Delphi5", u"p/Hello.dof", "[Compiler]\r\nA=0\r\nY=2\r\n", {u"-$A-", u"-$Y"}},
           // A key without a value, and a missing file, give the defaults; a ".dof" knows no experimental warnings.
           {u"Delphi7",
            u"p/Hello.dof",
            "[Compiler]\r\nO=\r\nUnsafeCode=0\r\nSymbolExperimental=0\r\n",
            {u"-$O+", u"-w-UNSAFE_CODE"},
            u"-w-SYMBOL_EXPERIMENTAL"},
           {u"Delphi7", u"p/Hello.dof", {}, {u"-$O+", u"-$R-", u"-$A8", u"-U"}},
           {u"Delphi2006",
            u"p/Hello.bdsproj",
            "<BorlandProject><Delphi.Personality><Linker><Linker Name=\"OutputObjs\">44</Linker></Linker><Compiler>"
            "<Compiler Name=\"A\">16</Compiler><Compiler Name=\"UnsafeCode\">True</Compiler><Compiler Name="
            "\"SymbolExperimental\">False</Compiler></Compiler></Delphi.Personality></BorlandProject>",
            {u"-JL", u"-$A8", u"-w+UNSAFE_CODE", u"-w-SYMBOL_EXPERIMENTAL"}},
           {u"Delphi2006",
            u"p/Hello.bdsproj",
            "<BorlandProject><Delphi.Personality><Linker><Linker Name=\"OutputObjs\">20</Linker><Linker Name="
            "\"GenerateHpps\">True</Linker></Linker></Delphi.Personality></BorlandProject>",
            {u"-JPHNE"}},
           // Without a comma the stack sizes stay the action's; only the AnyCPU group of the configuration counts.
           {u"Delphi2007",
            u"p/Hello.dproj",
            Dproj2007("    <DCC_StackSize>32768</DCC_StackSize>\r\n    <DCC_XML_NO_PARM>False</DCC_XML_NO_PARM>\r\n",
                      "Debug", "    <DCC_Optimize>false</DCC_Optimize>\r\n"),
            {u"-$M20000,30000", u"-w-XML_NO_PARM", u"-$O+"}},
       }) {
    // One case has no file at all, so the files of the cases before it must be gone, whichever
    // generation they belong to.
    Sh("rm -f p/Hello.dof p/Hello.bdsproj p/Hello.dproj");
    if (!text.empty()) WriteTestFile(file, text);
    // The action asks for the opposite of the defaults: no optimisation, and range checking on.
    // When "-$O+" and "-$R-" come out all the same, they can have come from the project settings
    // alone. The stack sizes work the other way round: the action's 20000 and 30000 show through
    // where the project gives no pair.
    Succeeds(Compile(version) + u" MinStackSize=20000 MaxStackSize=30000 Optimisation=false RangeChecking=true");
    EXPECT_THAT(SeenLines(), IsSupersetOf(expected)) << ToUtf8(version) << " " << text;
    if (!absent.empty()) {
      EXPECT_THAT(SeenLines(), Not(Contains(absent))) << text;
    }
  }
}

TEST_F(OlderProjects, AFileThatCannotGiveItsSettingsFailsTheRun) {
  // A missing ".bdsproj" fails the run, unlike the missing ".dof" of Delphi 7 above, which gives
  // the defaults.
  EXPECT_THAT(Fails(Compile(u"Delphi2006")), ElementsAre(u"Error loading settings from project : File does not "
                                                         u"exist : " +
                                                         TestPath(u"p/Hello.bdsproj")));
  // The file names Debug as its default configuration but has a group of settings for Release
  // alone, and it is the group that counts.
  WriteTestFile(u"p/Hello.dproj", Dproj2007("    <DCC_Optimize>false</DCC_Optimize>\r\n", "Release"));
  EXPECT_THAT(Fails(Compile(u"Delphi2007")),
              ElementsAre(u"Error loading settings from project : Configuration : Debug - not found in project file"));
  // The root element is never closed, so the file exists but cannot be parsed.
  WriteTestFile(u"p/Hello.bdsproj", "<BorlandProject>");
  const std::vector<String> errors = Fails(Compile(u"Delphi2006"));
  ASSERT_EQ(errors.size(), 1u);
  // Just the start of the message is compared, since what follows describes the parse error in
  // words this test does not fix.
  EXPECT_THAT(ToUtf8(errors[0]), HasSubstr("Error loading settings from project : Error loading settings file : "));
}

}  // namespace
}  // namespace Norvik::DelphiPackage
