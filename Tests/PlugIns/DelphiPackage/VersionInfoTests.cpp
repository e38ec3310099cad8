// The version information of a project's settings file, in each generation of the file: what a compile reads from
// it and what it writes back after a build.

#include "Fixture.h"
#include "Platform/Text/StringUtils.h"
#include "PlugIns/DelphiPackage/Projects/VersionInfoFiler.h"
#include "Support/TestRun.h"

namespace Norvik::DelphiPackage {
namespace {

using testing::HasSubstr;
using testing::IsSupersetOf;
using TFields = std::vector<std::pair<std::string, std::string>>;

/// The same information in every format, with the booleans as the XML formats write them.
TFields Fields(const std::string& build, const std::string& company, const std::string& fileVersion,
               const std::string& productVersion) {
  return {{"IncludeVerInfo", "True"},
          {"AutoIncBuild", "True"},
          {"MajorVer", "2"},
          {"MinorVer", "3"},
          {"Release", "4"},
          {"Build", build},
          {"Debug", "False"},
          {"PreRelease", "True"},
          {"Special", "False"},
          {"Private", "False"},
          {"DLL", "True"},
          {"Locale", "1033"},
          {"CodePage", "1250"},
          {"|CompanyName", company},
          {"|FileVersion", fileVersion},
          {"|ProductVersion", productVersion}};
}
// The default namespace of the project element in both generations of the ".dproj" below.
constexpr const char* MSBuild = "http://schemas.microsoft.com/developer/msbuild/2003";

// Writes the INI form. The Compiler section in front belongs to nobody here, so a save that
// dropped or moved other sections would be noticed.
std::string Dof(const TFields& fields) {
  std::string text = "[Compiler]\r\nA=8\r\n[Version Info]\r\n";
  std::string keys = "[Version Info Keys]\r\n";
  for (const auto& [name, value] : fields) {
    if (name.starts_with('|')) {
      // Cuts off the bar: "|CompanyName" with Acme becomes CompanyName=Acme in the section of the
      // entries.
      keys += name.substr(1) + "=" + value + "\r\n";
    } else {
      // The INI form writes flags as 1 and 0, so True and False are translated. Any other value,
      // such as 1033, passes through.
      text += name + "=" + (value == "True" ? "1" : value == "False" ? "0" : value) + "\r\n";
    }
  }
  return text + keys;
}

/// The sections that the XML formats before XE2 keep in the personality's element.
std::string Personality(const TFields& fields, const std::string& indent) {
  // The indent is that of the outer element, and inner lines add to it. The tests compare whole
  // files, so the layout must be the one that a save leaves behind.
  std::string numbers, keys;
  for (const auto& [name, value] : fields) {
    if (name.starts_with('|')) {
      keys += indent + "    <VersionInfoKeys Name=\"" + name.substr(1) + "\">" + value + "</VersionInfoKeys>\r\n";
    } else {
      numbers += indent + "    <VersionInfo Name=\"" + name + "\">" + value + "</VersionInfo>\r\n";
    }
  }
  return indent + "<Delphi.Personality>\r\n" + indent + "  <VersionInfo>\r\n" + numbers + indent +
         "  </VersionInfo>\r\n" + indent + "  <VersionInfoKeys>\r\n" + keys + indent + "  </VersionInfoKeys>\r\n" +
         indent + "</Delphi.Personality>\r\n";
}

// The form of Delphi 2005 and 2006, with the personality directly under the root and without a
// namespace.
std::string BdsProj(const TFields& fields) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<BorlandProject>\r\n" + Personality(fields, "  ") +
         "</BorlandProject>\r\n";
}

/// Delphi 2007, whose inner element may lack the project's namespace.
std::string DProj2007(const TFields& fields, bool qualified) {
  // The condition 'Debug|AnyCPU' is what defines the configuration in this generation. When
  // qualified is false, xmlns="" takes the inner element and what lies in it out of the project's
  // namespace, so a reader that looks up names in that namespace alone would miss them.
  return "\xEF\xBB\xBF<Project xmlns=\"" + std::string(MSBuild) +
         "\">\r\n  <PropertyGroup Condition=\" '$(Configuration)|$(Platform)' == 'Debug|AnyCPU' \">\r\n"
         "  </PropertyGroup>\r\n  <ProjectExtensions>\r\n    <BorlandProject>\r\n      <BorlandProject" +
         (qualified ? "" : " xmlns=\"\"") + ">\r\n" + Personality(fields, "        ") +
         "      </BorlandProject>\r\n    </BorlandProject>\r\n  </ProjectExtensions>\r\n</Project>\r\n";
}
// The table of the first test holds plain function pointers that take just the fields. These two
// wrappers settle the extra argument of DProj2007.
std::string Qualified2007(const TFields& fields) { return DProj2007(fields, true); }
std::string Bare2007(const TFields& fields) { return DProj2007(fields, false); }

/// With the line ends of other systems.
std::string DProj2009(const TFields& fields) {
  // Here a configuration is defined by a BuildConfiguration item, and the version information
  // still sits in the personality. There is no byte order mark, and a save must not add one.
  std::string text = "<Project xmlns=\"" + std::string(MSBuild) +
                     "\">\r\n  <ItemGroup>\r\n    <BuildConfiguration Include=\"Debug\"><Key>Cfg_1</Key>"
                     "</BuildConfiguration>\r\n  </ItemGroup>\r\n  <ProjectExtensions>\r\n    <BorlandProject>\r\n" +
                     Personality(fields, "      ") +
                     "    </BorlandProject>\r\n  </ProjectExtensions>\r\n</Project>\r\n";
  // Leaves bare line feeds. As the test compares bytes, a save that wrote CRLF into such a file
  // would fail.
  std::erase(text, '\r');
  return text;
}

// Takes the place of the variable expansion in a real run. It knows %Year% and leaves other text
// alone.
String Expand(StringView text) { return ReplaceAll(text, u"%Year%", u"2026"); }

// Tests the filers directly, without running a compile.
class VersionInfo : public TDelphiTest {
 protected:
  // Each call makes a new filer, so a load and a later save share nothing but the file and the
  // container. The result is null for a version that has no filer, and callers dereference it only
  // for versions that have one.
  static std::unique_ptr<ICZDelphiVersionInfoFiler> Filer(TCompilerVersion version,
                                                          StringView configuration = u"Debug") {
    return CreateVersionInfoFiler(version, u"Win32", configuration, &Expand);
  }
  /// The words of the failure that `load` or `save` raises; empty when it succeeds.
  static String FailureOf(const std::function<void()>& loadOrSave) {
    // Catches EVersionInfoFailure alone. Any other exception leaves the function and fails the
    // test.
    try {
      loadOrSave();
    } catch (const EVersionInfoFailure& failure) {
      return failure.Message();
    }
    return {};
  }
};

TEST_F(VersionInfo, EveryGenerationReadsAndStampsTheSameInformation) {
  using enum TCompilerVersion;
  // Text builds the whole file from the fields, both as the input and as the expected result.
  // StampsProductVersion tells whether the format lets the ProductVersion entry follow the file
  // version, which the ".dof" and the ".bdsproj" do not.
  struct TCase {
    TCompilerVersion Version;
    StringView File;
    std::string (*Text)(const TFields&);
    bool StampsProductVersion;
  };
  for (const auto& [version, file, text, stampsProduct] : {
           TCase{Delphi7, u"p/Hello.dof", &Dof, false},
           {Delphi2006, u"p/Hello.bdsproj", &BdsProj, false},
           {Delphi2007, u"p/Hello.dproj", &Qualified2007, true},
           {Delphi2007, u"p/Hello.dproj", &Bare2007, true},
           {DelphiXE, u"p/Hello.dproj", &DProj2009, true},
       }) {
    SCOPED_TRACE(ToUtf8(EnumName(version)) + " " + ToUtf8(file));
    // Each round starts at build 5. The two saves that follow raise it to 6 and then to 7.
    WriteTestFile(file, text(Fields("5", "Acme", "2.3.4.5", "2.0")));
    TVersionInfoContainer info;
    ASSERT_NO_THROW(Filer(version)->LoadVersionInfo(u"p/Hello.dpr", info, TVersionFields::All));
    EXPECT_EQ(info.GetFileVersion(), u"2.3.4.5");
    EXPECT_TRUE(info.IncludeVersionInfo && info.AutoIncBuild && info.IsPreRelease);
    EXPECT_FALSE(info.IsDebug || info.IsSpecial || info.IsPrivate);
    EXPECT_EQ(info.FileType, TVersionFileType::DLL);
    EXPECT_EQ(info.Locale, 1033);
    EXPECT_EQ(info.CodePage, 1250);
    // The entries arrive as Name=Value in the order of the file, FileVersion among them.
    EXPECT_EQ(info.VersionInfoKeys, TStringList({u"CompanyName=Acme", u"FileVersion=2.3.4.5", u"ProductVersion=2.0"}));

    // The numbers of the build, and the entries expanded; the old FileVersion entry does not come back.
    ++info.BuildVersion;
    info.AutoUpdateProductVersionString = true;
    // The variable stays unexpanded in the container, and the save passes it through Expand, so
    // the file gets Acme 2026.
    info.SetVersionInfoKey(u"CompanyName", u"Acme %Year%");
    ASSERT_NO_THROW(Filer(version)->SaveVersionInfo(u"p/Hello.dpr", info, TVersionFields::All));
    // Compares the whole file, so an attribute, indent or line end that changed on the way would
    // show up as well.
    EXPECT_EQ(ReadTestFile(file), text(Fields("6", "Acme 2026", "2.3.4.6", stampsProduct ? "2.3.4.6" : "2.0")));

    // Numbers alone keep every other entry; flags and entries in memory are not read over.
    ++info.BuildVersion;
    // A value that must not reach the file, because the next save is limited to the numbers.
    info.SetVersionInfoKey(u"CompanyName", u"Other");
    ASSERT_NO_THROW(Filer(version)->SaveVersionInfo(u"p/Hello.dpr", info, TVersionFields::NumbersOnly));
    // The FileVersion entry counts as one of the numbers and moves to 2.3.4.7. ProductVersion does
    // not, and stays at what the full save wrote.
    EXPECT_EQ(ReadTestFile(file), text(Fields("7", "Acme 2026", "2.3.4.7", stampsProduct ? "2.3.4.6" : "2.0")));
    TVersionInfoContainer numbers;
    // The flag and the locale are set to differ from the file, which holds True and 1033. A load
    // that went beyond the numbers would overwrite them.
    numbers.IncludeVersionInfo = false;
    numbers.Locale = 7;
    ASSERT_NO_THROW(Filer(version)->LoadVersionInfo(u"p/Hello.dpr", numbers, TVersionFields::NumbersOnly));
    EXPECT_EQ(numbers.GetFileVersion(), u"2.3.4.7");
    EXPECT_FALSE(numbers.IncludeVersionInfo);
    EXPECT_EQ(numbers.Locale, 7);
    EXPECT_TRUE(numbers.VersionInfoKeys.IsEmpty());
    // Several rounds use the same file name, so none should find the file of the one before.
    Sh("rm " + ToUtf8(file));
  }
}

TEST_F(VersionInfo, FilesThatCannotGiveTheirInformation) {
  using enum TCompilerVersion;
  struct TCase {
    TCompilerVersion Version;
    String Message;
  };
  // The version decides which file is looked for: ".dof" up to Delphi 7, ".bdsproj" for 2005 and
  // 2006, ".dproj" from 2007 on. The message for the first is worded differently from the others.
  for (const auto& [version, message] : {
           TCase{Delphi5, u"Error loading version numbers from dof file\r\nSettings file does not exist : " +
                              TestPath(u"p/Hello.dof")},
           {Delphi2005, u"Error loading Version numbers from settings file.\r\nSettings File does not exist : " +
                            TestPath(u"p/Hello.bdsproj")},
           {Delphi2007, u"Error loading Version numbers from settings file.\r\nSettings File does not exist : " +
                            TestPath(u"p/Hello.dproj")},
           {Delphi11, u"Error loading Version numbers from settings file.\r\nSettings File does not exist : " +
                          TestPath(u"p/Hello.dproj")},
       }) {
    TVersionInfoContainer info;
    EXPECT_EQ(FailureOf([&] { Filer(version)->LoadVersionInfo(TestPath(u"p/Hello.dpr"), info, TVersionFields::All); }),
              message);
  }
  TVersionInfoContainer info;
  // A save does not create a missing file. Its message lacks the introductory line that a load
  // puts in front.
  EXPECT_EQ(FailureOf([&] { Filer(Delphi11)->SaveVersionInfo(TestPath(u"p/Hello.dpr"), info, TVersionFields::All); }),
            u"File does not exist : " + TestPath(u"p/Hello.dproj"));
  // Having no filer is reported by a null result, not by an exception, so a caller has to test for
  // it.
  EXPECT_EQ(CreateVersionInfoFiler(BCB6, u"Win32", u"Debug", &Expand), nullptr);

  // A configuration that the project does not define, in both generations of the ".dproj".
  WriteTestFile(u"p/Hello.dproj", Bare2007(Fields("5", "Acme", "2.3.4.5", "2.0")));
  // The file defines Debug through its 'Debug|AnyCPU' condition, and the misspelt name matches
  // nothing.
  EXPECT_EQ(
      FailureOf([&] { Filer(Delphi2007, u"Relase")->LoadVersionInfo(u"p/Hello.dpr", info, TVersionFields::All); }),
      u"Configuration : Relase - not found in project file");
  WriteTestFile(u"p/Hello.dproj", DProj2009(Fields("5", "Acme", "2.3.4.5", "2.0")));
  // An empty name is looked up like any other and not found. A save checks this too, before it
  // could put numbers in the wrong place.
  for (const TCompilerVersion version : {Delphi2010, Delphi11})
    EXPECT_EQ(FailureOf([&] { Filer(version, {})->SaveVersionInfo(u"p/Hello.dpr", info, TVersionFields::All); }),
              u"Configuration :  - not found in project file");
  WriteTestFile(u"p/Hello.dproj", "<Project");
  EXPECT_THAT(ToUtf8(FailureOf([&] { Filer(Delphi11)->LoadVersionInfo(u"p/Hello.dpr", info, TVersionFields::All); })),
              HasSubstr("Error loading dproj file : "));
  // The broken text is still there, so the failed load did not touch the file.
  EXPECT_EQ(ReadTestFile(u"p/Hello.dproj"), "<Project");
}

class VersionInfoRuns : public TDelphiTest {
 protected:
  /// A Delphi 11 project whose Debug configuration keeps its numbers in Cfg_1 and its entries in Base.
  static constexpr const char* Project =
      "\xEF\xBB\xBF<Project xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\">\r\n"
      "  <ItemGroup>\r\n"
      "    <BuildConfiguration Include=\"Base\"><Key>Base</Key></BuildConfiguration>\r\n"
      "    <BuildConfiguration Include=\"Debug\"><Key>Cfg_1</Key><CfgParent>Base</CfgParent></BuildConfiguration>\r\n"
      "  </ItemGroup>\r\n"
      "  <PropertyGroup Condition=\"'$(Base)'!=''\">\r\n"
      "    <VerInfo_MajorVer>9</VerInfo_MajorVer>\r\n"
      "    <VerInfo_IncludeVerInfo>true</VerInfo_IncludeVerInfo><VerInfo_AutoIncBuild>true</VerInfo_AutoIncBuild>\r\n"
      "    <VerInfo_Keys>CompanyName=Acme Ltd;Comments=\"at %Year%\";FileVersion=9.0.0.0</VerInfo_Keys>\r\n"
      "  </PropertyGroup>\r\n"
      "  <PropertyGroup Condition=\"'$(Cfg_1)'!=''\">\r\n"
      "    <VerInfo_MajorVer>2</VerInfo_MajorVer>\r\n"
      "    <VerInfo_MinorVer>3</VerInfo_MinorVer>\r\n"
      "    <VerInfo_Release>4</VerInfo_Release>\r\n"
      "    <VerInfo_Build>4</VerInfo_Build>\r\n"
      "  </PropertyGroup>\r\n"
      "</Project>\r\n";
};

// UseVersionFromDOF takes the numbers from the project's settings file, which is the ".dproj" for
// this version. AutoIncBuild raises the build number that is stored, not the one being compiled.
constexpr StringView Stamped =
    u"delphi.compile ProjectFile=p/Hello.dpr DelphiVersion=Delphi11 ConfigName=Debug IncludeVerInfo=true "
    u"UseVersionFromDOF=true AutoIncBuild=true";

TEST_F(VersionInfoRuns, TheNumbersOfTheConfigurationAreStampedAndWrittenBack) {
  WriteTestFile(u"p/Hello.dproj", Project);
  Succeeds(Stamped);
  // The resource carries build 4 as the file held it. The file gets 5 afterwards, for the next
  // build.
  EXPECT_THAT(ResourceText("p/Hello.res"), HasSubstr("FILEVERSION 2, 3, 4, 4"));
  const std::string saved = ReadTestFile(u"p/Hello.dproj");
  EXPECT_TRUE(saved.starts_with("\xEF\xBB\xBF<Project"));
  // The counts agree only if each line feed follows a carriage return, so the added lines use the
  // file's own line ends.
  EXPECT_EQ(StrCountSubStr(FromUtf8(saved), u"\n"), StrCountSubStr(FromUtf8(saved), u"\r\n"));
  // The numbers go into the group of the configuration's platform, ahead of what it inherits.
  TVersionInfoContainer info;
  // Reads the file back through a new filer, which follows the same inheritance as the compile
  // does.
  ASSERT_NO_THROW(CreateVersionInfoFiler(TCompilerVersion::Delphi11, u"Win32", u"Debug", &Expand)
                      ->LoadVersionInfo(u"p/Hello.dpr", info, TVersionFields::All));
  EXPECT_EQ(info.GetFileVersion(), u"2.3.4.5");
  // Laid out as the file is.
  EXPECT_THAT(saved,
              HasSubstr("  </PropertyGroup>\r\n  <PropertyGroup Condition=\"'$(Cfg_1_Win32)'!=''\">\r\n"
                        "    <VerInfo_MajorVer>2</VerInfo_MajorVer>\r\n    <VerInfo_MinorVer>3</VerInfo_MinorVer>\r\n"
                        "    <VerInfo_Release>4</VerInfo_Release>\r\n    <VerInfo_Build>5</VerInfo_Build>\r\n"
                        "  </PropertyGroup>\r\n</Project>\r\n"));

  // A full save writes the entries as the IDE lists them: unexpanded, without quotes.
  Succeeds(Stamped + String(u" UpdateDofFile=true UpdateVersionInfoKeys=true RegenerateResource=false "
                            u"UseProjectSettings=[usVersionInfo]"));
  // Starts from an empty container, so that nothing of the first load can pass for a result of the
  // second.
  info = TVersionInfoContainer();
  ASSERT_NO_THROW(CreateVersionInfoFiler(TCompilerVersion::Delphi11, u"Win32", u"Debug", &Expand)
                      ->LoadVersionInfo(u"p/Hello.dpr", info, TVersionFields::All));
  EXPECT_EQ(info.VersionInfoKeys,
            TStringList({u"CompanyName=Acme Ltd", u"Comments=at %Year%", u"FileVersion=2.3.4.6"}));

  // A compile that fails writes nothing.
  const std::string before = ReadTestFile(u"p/Hello.dproj");
  // The numbers may be written back only after the compiler has succeeded. A failed build would
  // otherwise use up a build number.
  UseCompiler("exit 1");
  Fails(Stamped);
  EXPECT_EQ(ReadTestFile(u"p/Hello.dproj"), before);
}

TEST_F(VersionInfoRuns, ADofGetsTheNumbersOfTheBuildAndKeepsItsEntriesOnAFailure) {
  // The é is the single byte E9 here, so the file is not valid UTF-8 and has to be read and
  // written in its code page.
  const std::string dof =
      "[Version Info]\r\nIncludeVerInfo=1\r\nMajorVer=1\r\nMinorVer=0\r\nRelease=0\r\nBuild=4\r\n"
      "[Version Info Keys]\r\nCompanyName=Caf\xe9\r\nFileVersion=1.0.0.4\r\n";
  WriteTestFile(u"p/Hello.dof", dof);
  const StringView compile =
      u"delphi.compile ProjectFile=p/Hello.dpr DelphiVersion=Delphi5 IncludeVerInfo=true UseVersionFromDOF=true "
      u"AutoIncBuild=true UpdateDofFile=true UpdateVersionInfoKeys=true";
  // The first line of the outline defines the variable that the entry uses. Build 4 becomes 5,
  // both in the number and in FileVersion.
  Succeeds(u"var Year = 2026\n" + compile + u" VersionInfoKeys=\"CompanyName=Caf\u00e9 %Year%\"");
  // The entries are the action's, expanded, in the file's own encoding; FileVersion is that of the build.
  EXPECT_THAT(ReadTestFile(u"p/Hello.dof"), HasSubstr("[Version Info Keys]\r\nCompanyName=Caf\xe9 2026\r\n"
                                                      "FileVersion=1.0.0.5\r\n"));
  EXPECT_THAT(ReadTestFile(u"p/Hello.dof"), HasSubstr("Build=5\r\n"));

  // Puts the original text back, since the successful run has changed it.
  WriteTestFile(u"p/Hello.dof", dof);
  // Nowhere is not defined, and no resource is made in this run, so the expression is met when the
  // entries are written back.
  const std::vector<String> errors =
      Fails(compile + String(u" RegenerateResource=false VersionInfoKeys=\"Comments=%Nowhere%\""));
  ASSERT_FALSE(errors.empty());
  EXPECT_THAT(ToUtf8(errors.back()), HasSubstr("--> [Expression Error]"));
  // Expansion has to be finished before anything is written. Otherwise the file could be left with
  // the new build number and the old entries.
  EXPECT_EQ(ReadTestFile(u"p/Hello.dof"), dof);

  // Where the factory returns null, the run ends with this message instead of compiling without
  // the numbers.
  EXPECT_THAT(Fails(u"delphi.compile ProjectFile=p/Hello.dpr DelphiVersion=BCB6 UseVersionFromDOF=true"),
              ElementsAre(u"No Version Info Filer registered for Delphi version BCB6"));
}

}  // namespace
}  // namespace Norvik::DelphiPackage
