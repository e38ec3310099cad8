#include "Core/Actions/RunMessages.h"
#include "Fixture.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/PathUtils.h"
#include "PlugIns/DelphiPackage/Versions/EurekaLogPaths.h"
#include "Support/TestRun.h"

namespace Norvik::DelphiPackage {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::IsSupersetOf;
using Compiles = TDelphiTest;

// Ends with an empty LibraryPath, so whatever is appended has to start with a blank or a line
// break; otherwise it would become the path.
constexpr StringView Compile = u"delphi.compile ProjectFile=p/Hello.dpr LibraryPath=";

TEST_F(Compiles, WriteTheOptionFileOfTheVersion) {
  Succeeds(Compile + u" DelphiVersion=Delphi11");
  // Each argument stands in its own brackets, which shows both their order and where one ends.
  EXPECT_EQ(ReadTestFile(u"args"), "[/B][" + ToUtf8(TestPath(u"p/Hello.dpr")) + "][/Q]");
  EXPECT_EQ(ReadTestFile(u"cwd"), ToUtf8(TestPath(u"p")) + "\n");
  EXPECT_THAT(SeenLines(),
              ElementsAre(u"-U", u"-O", u"-I", u"-R", u"-$A8", u"-$B-", u"-$C+", u"-$D+", u"-$E-", u"-$F-", u"-$G+",
                          u"-$H+", u"-$I+", u"-$J-", u"-$K-", u"-$L+", u"-$M-", u"-$N+", u"-$O+", u"-$P+", u"-$Q-",
                          u"-$R-", u"-$S-", u"-$T-", u"-$U-", u"-$V+", u"-$W-", u"-$X+", u"-$YD", u"-$Z1", u"-cg",
                          u"-AWinTypes=Windows;WinProcs=Windows;DbiTypes=BDE;DbiProcs=BDE;DbiErrs=BDE;", u"-H+", u"-W+",
                          u"-$M16384,1048576", u"-K$00400000", u"-w-UNSAFE_TYPE", u"-w-UNSAFE_CODE", u"-w-UNSAFE_CAST",
                          u"-NSSystem;Xml;Data;Datasnap;Web;Soap;Winapi;System.Win;Data.Win;Web.Win;Soap.Win;Bde"));
  // The option file was the run's own.
  EXPECT_FALSE(TestPathExists(u"p/Hello.cfg"));

  // An older version takes fewer and differently written switches: alignment is "+" and not 8, and
  // the image base is decimal, 4194304 being the $00400000 above. BuildAll=false turns /B into /M,
  // and VerboseOutput drops /Q.
  Succeeds(Compile + u" DelphiVersion=Delphi5 BuildAll=false VerboseOutput=true");
  EXPECT_EQ(ReadTestFile(u"args"), "[/M][" + ToUtf8(TestPath(u"p/Hello.dpr")) + "]");
  const std::vector<String> lines = SeenLines();
  EXPECT_THAT(lines, IsSupersetOf({u"-$A+", u"-K4194304"}));
  for (const String& line : lines) EXPECT_FALSE(line.starts_with(u"-w") || line.starts_with(u"-NS")) << ToUtf8(line);
}

TEST_F(Compiles, InliningAndStringChecksAreSwitchesOf2009ToXE) {
  struct TCase {
    StringView Version;
    std::vector<String> Lines;
  };
  // Every version gets the same two settings, and only the lines written differ. An empty list
  // means that neither switch may appear, since a version outside the range has to be spared both.
  for (const auto& [version, expected] : {
           TCase{u"Delphi2007", {}},
           {u"Delphi2010", {u"--inline:auto", u"--string-checks:off"}},
           {u"DelphiXE", {u"--inline:auto"}},
           {u"Delphi11", {}},
       }) {
    Succeeds(Compile + u" RegenerateResource=false DelphiVersion=" + version +
             u"\n  delphi.compileroptions Inlining=inAuto StringChecks=false");
    std::vector<String> lines;
    for (const String& line : SeenLines()) {
      if (line.starts_with(u"--inline") || line.starts_with(u"--string-checks")) lines.push_back(line);
    }
    EXPECT_EQ(lines, expected) << ToUtf8(version);
  }
  // The default, in the casing that the compiler reads.
  Succeeds(Compile + u" RegenerateResource=false DelphiVersion=DelphiXE");
  // No compiler options are given in this outline, so this is the value an action starts with.
  EXPECT_THAT(SeenLines(), Contains(u"--inline:on"));
}

TEST_F(Compiles, ADefaultNamespaceThatDoesNotExpandIsLeftOut) {
  // No variable NOPE exists, so the text cannot be expanded. The build still succeeds, with the
  // switch left out and the reason in the log.
  TTestRun run(Compile + u" DelphiVersion=Delphi11\n  delphi.compileroptions DefaultNamespace=%NOPE%.x");
  ASSERT_TRUE(run.Build()) << run;
  const std::vector<String> lines = SeenLines();
  // Shows that the option file was written, without which the search for the absent switch below
  // would pass on an empty list.
  EXPECT_THAT(lines, Contains(u"-$YD"));
  for (const String& line : lines) EXPECT_FALSE(line.starts_with(u"--default-namespace")) << ToUtf8(line);
  EXPECT_THAT(ToUtf8(Join(run.Log(), u"|")), HasSubstr("Error expanding Default Namespace : "));
  Succeeds(u"var NS = Acme\n" + Compile + u" DelphiVersion=Delphi11\n  delphi.compileroptions DefaultNamespace=%NS%.x");
  EXPECT_THAT(SeenLines(), Contains(u"--default-namespace:Acme.x"));
}

TEST_F(Compiles, TheSwitchesFollowTheSettings) {
  Succeeds(Compile +
           u" DelphiVersion=Delphi11 Platform=Win64 RangeChecking=true ConsoleApp=true ReferenceInfo=false "
           u"Conditionals=\"A;B\" SearchPath=\"x y;z\" ExtraCommandline=-V NoConfig=true");
  // The extra command line goes after the project file and before /Q, while --no-config comes
  // first.
  EXPECT_EQ(ReadTestFile(u"args"), "[--no-config][/B][" + ToUtf8(TestPath(u"p/Hello.dpr")) + "][-V][/Q]");
  // A search path item with a blank is quoted by itself, so "x y;z" becomes 'x y';z; with a
  // closing semicolon. The prefixes for Win64 lack the Bde that the Win32 list ends with.
  EXPECT_THAT(SeenLines(), IsSupersetOf({u"-U'x y';z;", u"-$R+", u"-$Y-", u"-cc", u"-D\"A;B\"",
                                         u"-NSSystem;Xml;Data;Datasnap;Web;Soap;Winapi;System.Win;Data.Win;Web.Win;"
                                         u"Soap.Win"}));
  // The image base is not written for Win64.
  EXPECT_THAT(SeenLines(), testing::Not(Contains(u"-K$00400000")));
}

TEST_F(Compiles, ALineBreakInAListStartsNoSwitch) {
  // The option file holds a switch a line.
  Succeeds(Compile +
           u" DelphiVersion=Delphi11 \"SearchPath=x\\n-Eevil;z\" UsePackages=true "
           u"\"Packages=rtl;\\n-Eother;vcl\"");
  const std::vector<String> lines = SeenLines();
  // The break is dropped and the text around it joined: "x", break, "-Eevil" becomes the single
  // item x-Eevil. In the package list the break follows a semicolon, so -Eother stays an item of
  // its own, still inside the -LU line.
  EXPECT_THAT(lines, IsSupersetOf({u"-Ux-Eevil;z;", u"-LUrtl;-Eother;vcl"}));
  // The ordinary switch -$E- does not match here, because its second character is a dollar sign.
  for (const String& line : lines) EXPECT_FALSE(line.starts_with(u"-E")) << ToUtf8(line);
}

TEST_F(Compiles, ScriptsReachTheSwitchesThroughTheOptionsObject) {
  // The script reads the switch through Options, sets it through CompilerOpt, then reads it back
  // through CompilerOpt and from the action itself. All of these have to reach the same value.
  TTestRun run(u"var Before\nvar After\n" + Compile +
               u" DelphiVersion=Delphi11 OnBeforeCompileResource=\"Before = Action.Options.RangeChecking; "
               u"Action.CompilerOpt.RangeChecking = true; Action.Options.Conditionals = 'X'; "
               u"After = Action.CompilerOpt.RangeChecking + ',' + Action.RangeChecking;\"");
  ASSERT_TRUE(run.Build()) << run;
  // Before receives the Boolean itself and shows it as "False"; After is text joined by the
  // script, which spells it "true".
  EXPECT_EQ(run[u"Before"], u"False");
  EXPECT_EQ(run[u"After"], u"true,true");
  // Both name the action's own switches, which the option file then holds.
  EXPECT_THAT(SeenLines(), IsSupersetOf({u"-$R+", u"-D\"X\""}));
  auto& action = run.Action<TCZAction>();
  // Neither property can be assigned or is stored, so a project file holds the switches once,
  // under the action itself.
  for (const StringView name : {u"Options", u"CompilerOpt"}) {
    const TPropertyInfo& property = action.ClassType().GetProperty(name);
    EXPECT_FALSE(property.IsWritable) << ToUtf8(name);
    EXPECT_FALSE(property.IsStored(action)) << ToUtf8(name);
  }
}

TEST_F(Compiles, LongUnitPathsAreChunked) {
  String path;
  // Each item is 100 characters of one letter plus a semicolon. Nine items make 909 characters and
  // a tenth would make 1010, so the 25 items fall into three lines.
  for (int index = 0; index < 25; ++index) path += String(100, u'a' + index % 26) + u";";
  Succeeds(Compile + u" DelphiVersion=Delphi11 SearchPath=" + path);
  int groups = 0;
  for (const String& line : SeenLines()) {
    if (!line.starts_with(u"-U")) continue;
    ++groups;
    // Each chunk is a complete switch: it starts with -U again and closes its last item.
    EXPECT_TRUE(line.ends_with(u";"));
  }
  // Nine items, nine and seven.
  EXPECT_EQ(groups, 3);
  // One item too long for a chunk gets one of its own.
  Succeeds(Compile + u" DelphiVersion=Delphi11 SearchPath=" + String(1200, u'b'));
  EXPECT_THAT(SeenLines(), Contains(u"-U" + String(1200, u'b') + u";"));
}

TEST_F(Compiles, PlatformsOfOtherSystemsGetTheirSdk) {
  // The framework root begins with $(SDKROOT), and the switch expected below has the path without
  // that prefix.
  WriteTestFile(u"ubuntu.sdk", R"(<Project xmlns="http://schemas.microsoft.com/developer/msbuild/2003">
  <PropertyGroup><Profile_sdkname>Ubuntu</Profile_sdkname><Profile_sysroot>/sdk/root</Profile_sysroot>
  <Profile_librarypath>/sdk/root/usr/lib</Profile_librarypath>
  <Profile_frameworkroot>$(SDKROOT)/System/Library/Frameworks</Profile_frameworkroot></PropertyGroup>
</Project>)");
  const String file = u" PlatformSDKType=FileSDK PlatformSDKFile=" + TestPath(u"ubuntu.sdk");
  Sh("cp D11/bin/dcc32.exe D11/bin/dcclinux64.exe && cp D11/bin/dcc32.exe D11/bin/dccosx64.exe");
  Succeeds(Compile + u" DelphiVersion=Delphi11 Platform=Linux64" + file);
  // Both platforms get the root, but Linux adds the library path and macOS the framework path.
  EXPECT_THAT(SeenLines(), IsSupersetOf({u"--syslibroot:/sdk/root", u"--libpath:/sdk/root/usr/lib"}));
  Succeeds(Compile + u" DelphiVersion=Delphi11 Platform=OSX64" + file);
  EXPECT_THAT(SeenLines(), IsSupersetOf({u"--syslibroot:/sdk/root", u"--frameworkpath:/System/Library/Frameworks"}));
  // A Windows platform ignores the SDK file even when one is named.
  Succeeds(Compile + u" DelphiVersion=Delphi11 Platform=Win64" + file);
  EXPECT_THAT(SeenLines(), testing::Not(Contains(u"--syslibroot:/sdk/root")));
  // Without a project's choice or an IDE's default there is none.
  Succeeds(Compile + u" DelphiVersion=Delphi11 Platform=Linux64");
  EXPECT_THAT(SeenLines(), testing::Not(Contains(u"--syslibroot:/sdk/root")));
  // The project's choice, among the IDE's SDKs in the user's application data.
  const std::string sdks = ToUtf8(Os::TPathUtils::GetUserAppDataFolder()) + "Embarcadero/BDS/22.0";
  // The copy takes the name that the project file below gives in PlatformSDK, whose condition
  // limits it to Linux64. No SDK property is set on the action in that run, so the project's
  // choice decides.
  Sh("mkdir -p '" + sdks + "' && cp ubuntu.sdk '" + sdks + "/Ubuntu.sdk'");
  WriteTestFile(u"p/Hello.dproj",
                "<Project xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\"><ItemGroup>"
                "<BuildConfiguration Include=\"Release\"><Key>Cfg_2</Key></BuildConfiguration></ItemGroup>"
                "<PropertyGroup><PlatformSDK Condition=\"'$(Platform)'=='Linux64'\">Ubuntu.sdk</PlatformSDK>"
                "</PropertyGroup></Project>");
  Succeeds(Compile + u" DelphiVersion=Delphi11 Platform=Linux64");
  EXPECT_THAT(SeenLines(), IsSupersetOf({u"--syslibroot:/sdk/root", u"--libpath:/sdk/root/usr/lib"}));
  // A settings file that cannot be parsed fails the build. Only the last message is compared, and
  // only its beginning, as the rest is the parser's own text.
  WriteTestFile(u"p/Hello.dproj", "<Project");
  EXPECT_THAT(ToUtf8(Fails(Compile + u" DelphiVersion=Delphi11 Platform=Linux64 CompileRIDL=false").back()),
              testing::StartsWith("--> Error loading settings file : "));
  // The broken settings file has to go first, or the next run would fail on it before the SDK file
  // matters.
  Sh("rm p/Hello.dproj");
  WriteTestFile(u"ubuntu.sdk", "<Project xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\"/>");
  EXPECT_THAT(
      Fails(Compile + u" DelphiVersion=Delphi11 Platform=Linux64" + file),
      ElementsAre(u"Error creating cfg file : " + TestPath(u"p/Hello.cfg"), u"--> Invalid sdk file - no name element"));
}

TEST_F(Compiles, CompilersThatAreMissingOrRefused) {
  // No compiler was put in place for this version.
  EXPECT_THAT(Fails(Compile + u" DelphiVersion=Delphi12"),
              ElementsAre(u"Delphi compiler not found. Please make sure you have specified the correct Delphi "
                          u"compiler version"));
  EXPECT_THAT(
      Fails(u"delphi.compile ProjectFile=p/Hello.txt DelphiVersion=Delphi11"),
      ElementsAre(u"Invalid file extension: .txt", u"The Delphi compiler requires either .dpr, .dpk or .pas files"));
  EXPECT_THAT(Fails(u"delphi.compile ProjectFile=p/None.dpr DelphiVersion=Delphi11"),
              ElementsAre(u"Error : Project file not found : " + TestPath(u"p/None.dpr")));
  // The option and resource files are written beside the project.
  EXPECT_THAT(
      Fails(u"var Out\ndelphi.compile ProjectFile=%Out%../test/p/Hello.dpr DelphiVersion=Delphi11"),
      ElementsAre(LeadRefusal(u"Error in Project File property : The path \"%Out%../test/p/Hello.dpr\" starts with "
                              u"%Out%, which is empty, so nothing was written to \"../test/p/Hello.dpr\".",
                              u"%Out%", u"../test/p/Hello.dpr")));
  EXPECT_THAT(Fails(Compile + u" DelphiVersion=Delphi11 UseFastDCCCompiler=true Platform=OSX64"),
              ElementsAre(u"FastDCC only supported on Win32 & Win64 Platforms"));
}

TEST_F(Compiles, EurekaLogsCompilerBesideTheVersionsOrAlongPath) {
  const String eureka = Compile + u" DelphiVersion=Delphi11 UseEurekaLogCompiler=true";
  const String missing =
      u"EurekaLog command-line compiler not found. Please make sure you have specified the correct Delphi compiler "
      u"version and that EurekaLog is correctly installed for that version.";
  // At this point there is no ecc32.exe in any of the three places searched: beside the version's
  // compiler, in EurekaLog's package folder and along PATH.
  EXPECT_THAT(Fails(eureka), ElementsAre(missing));
  const std::string project = ToUtf8(TestPath(u"p/Hello.dpr"));
  // For Win64 the EurekaLog compiler is started and told through --el_compiler which compiler to
  // run. The Win32 run at the end of the test has no such argument.
  const std::string win64 = "[/B][" + project + "][/Q][--el_compiler=" + ToUtf8(TestPath(u"D11")) + "\\bin\\dcc64.exe]";
  // EurekaLog's own compiler for the IDE, where none lies beside the version's compiler.
  WriteStandIn(u"EL7/Packages/Studio28/ecc32.exe", "touch '" + ToUtf8(TestPath(u"from-eurekalog")) + "'");
  Succeeds(eureka + u" Platform=Win64");
  EXPECT_TRUE(TestPathExists(u"from-eurekalog"));
  EXPECT_EQ(ReadTestFile(u"args"), win64);
  Sh("rm -r EL7/Packages");
  // One along PATH, where neither has one.
  WriteStandIn(u"el/ecc32.exe", "touch '" + ToUtf8(TestPath(u"from-path")) + "'");
  // Puts the folder in front of PATH for the run's own variables, as an action that comes before
  // the compile.
  const String path = u"variable.set VariableName=PATH NewValue=" + TestPath(u"el") + u":%PATH% ForceType=ftString\n";
  Succeeds(path + eureka + u" Platform=Win64 EurekalogVerboseLogging=true");
  EXPECT_TRUE(TestPathExists(u"from-path"));
  EXPECT_EQ(ReadTestFile(u"args"), win64 + "[--el_verbose]");
  // The one beside the version's compiler comes first.
  WriteStandIn(u"D11/bin/ecc32.exe");
  // The marker of the earlier run has to be gone, since its absence is what proves that the
  // compiler along PATH was not used.
  Sh("rm from-path");
  Succeeds(path + eureka);
  EXPECT_EQ(ReadTestFile(u"args"), "[/B][" + project + "][/Q]");
  EXPECT_FALSE(TestPathExists(u"from-path"));
  // Nothing is looked for along PATH for the version's own compiler.
  Sh("cp D11/bin/dcc32.exe el/");
  EXPECT_THAT(Fails(path + Compile + u" DelphiVersion=Delphi12"),
              ElementsAre(u"Delphi compiler not found. Please make sure you have specified the correct Delphi "
                          u"compiler version"));
}

TEST_F(Compiles, EurekaLogsFoldersForEachIde) {
  using enum TIDEPersonality;
  EXPECT_EQ(GetHighestInstalledEurekalogVersion(), 7);
  EXPECT_EQ(ELPath(7), TestPath(u"EL7/"));
  EXPECT_FALSE(ELExists(8) || ELExists(6) || ELExists(5));
  // A version outside the known ones is an assertion failure, unlike a known version that is not
  // installed, which gives false.
  EXPECT_THROW(ELExists(9), EAssertionFailed);
  // Without its package folder for the IDE, EurekaLog 7 takes the compiler in the IDE's bin folder; 8 never does.
  WriteStandIn(u"D11/bin/ecc32.exe");
  // Of the same two folders, version 7 finds the compiler in the IDE's bin folder and version 8
  // finds nothing. IDE 29 has no folder here, so it gets an empty path too.
  EXPECT_EQ(ELCompiler(7, 28, ipDelphi), TestPath(u"D11") + u"\\bin/ecc32.exe");
  EXPECT_EQ(ELCompiler(8, 28, ipDelphi), u"");
  EXPECT_EQ(ELCompiler(7, 29, ipDelphi), u"");
  // C++Builder 6 takes its own package folder where there is one, and "emake.exe" before "ecc32.exe".
  WriteStandIn(u"EL7/Packages/Delphi6/ecc32.exe");
  // While there is no CBuilder6 folder, the one for Delphi6 serves C++Builder 6 as well.
  EXPECT_EQ(ELCompiler(7, 6, ipCBuilder), TestPath(u"EL7/Packages/Delphi6/ecc32.exe"));
  WriteStandIn(u"EL7/Packages/CBuilder6/ecc32.exe");
  WriteStandIn(u"EL7/Packages/CBuilder6/emake.exe");
  EXPECT_EQ(ELCompiler(7, 6, ipCBuilder), TestPath(u"EL7/Packages/CBuilder6/emake.exe"));
  // The distance between the two numberings is not constant: 13 gives 6, seven less, but 37 gives
  // 31, six less. A number such as 7, which has no counterpart, throws.
  EXPECT_EQ(DelphiVerToBDSVer(13), 6);
  EXPECT_EQ(DelphiVerToBDSVer(37), 31);
  EXPECT_THROW(DelphiVerToBDSVer(7), EEurekaLogPathsError);
}

TEST_F(Compiles, CountTheMessagesAndJudgeThem) {
  // Two lines count as warnings, the German "Hinweis" counts as a hint, and the number before
  // "lines" becomes the line count. The metrics below are 2, 1, 0 and 35012.
  UseCompiler("printf 'a(1) Warning: W1\\nb(2) Warning: W2\\nc(3) Hinweis: H\\n35012 lines, 0.5 seconds\\n'");
  TTestRun run(Compile + u" DelphiVersion=Delphi11");
  ASSERT_TRUE(run.Build()) << run;
  std::vector<String> metrics;
  for (const TCoreMetricsDataMessage& metric : run.Records<TCoreMetricsDataMessage>())
    metrics.push_back(metric.Category + u"." + metric.Name + u"=" + IntToStr(metric.IntValue));
  EXPECT_THAT(metrics,
              ElementsAre(u"Compiler.Warnings=2", u"Compiler.Hints=1", u"Compiler.Errors=0", u"Compiler.Lines=35012"));

  // The compiler itself exits with success here; the setting alone turns its warnings into a
  // failure.
  EXPECT_THAT(Fails(Compile + u" DelphiVersion=Delphi11 WarningsAsError=true"),
              ElementsAre(u"-----------------------", u"WarningsAsError set and Warnings found."));
  // The script hears the code and may overrule it.
  Succeeds(
      u"var Code\n" + Compile +
      u" DelphiVersion=Delphi11 WarningsAsError=true OnAfterCompile=\"Code = CompilerResult; CompilerResult = 0;\"");
  Fails(Compile + u" DelphiVersion=Delphi11 HintsAsError=true");
  // What the compiler writes to its error stream is reported as the error when its exit code is
  // not zero.
  UseCompiler("echo broken >&2; exit 2");
  EXPECT_THAT(Fails(Compile + u" DelphiVersion=Delphi11"), ElementsAre(u"broken"));
}

TEST_F(Compiles, TheUsersOptionFileComesBack) {
  WriteTestFile(u"p/Hello.cfg", "-mine\r\n");
  // A read-only file must not stop the run, and afterwards the mode has to be back as well as the
  // text.
  Sh("chmod 444 p/Hello.cfg");
  Succeeds(Compile + u" DelphiVersion=Delphi11 KeepCFG=true");
  EXPECT_EQ(ReadTestFile(u"p/Hello.cfg"), "-mine\r\n");
  EXPECT_EQ(Sh("stat -c %a p/Hello.cfg"), "444\n");
  // KeepCFG keeps the run's option file under another name, since Hello.cfg goes back to the
  // user's text.
  EXPECT_EQ(ReadTestFile(u"p/Hello.used"), ReadTestFile(u"seen.cfg"));
  // The same has to hold when the compiler fails.
  UseCompiler("exit 1");
  Fails(Compile + u" DelphiVersion=Delphi11");
  EXPECT_EQ(ReadTestFile(u"p/Hello.cfg"), "-mine\r\n");
  EXPECT_EQ(Sh("stat -c %a p/Hello.cfg"), "444\n");
  // A backup that a killed run left may be the user's only copy: the run does not touch it.
  WriteTestFile(u"p/Hello.cfb", "-older\r\n");
  Fails(Compile + u" DelphiVersion=Delphi11");
  EXPECT_EQ(ReadTestFile(u"p/Hello.cfb"), "-older\r\n");
  EXPECT_EQ(ReadTestFile(u"p/Hello.cfg"), "-mine\r\n");
}

TEST_F(Compiles, ParallelCompilesOfOneProjectTakeTurns) {
  const std::string project = ToUtf8(TestPath(u"p/Hello"));
  WriteStandIn(u"D11/bin/dcc64.exe",
               "cp " + project + ".cfg seen64.cfg; sleep 0.2; cp " + project + ".cfg again64.cfg");
  WriteStandIn(u"D11/bin/dcc32.exe",
               "cp " + project + ".cfg seen32.cfg; sleep 0.2; cp " + project + ".cfg again32.cfg");
  Succeeds(u"group.parallel\n " + Compile + u" DelphiVersion=Delphi11 Platform=Win32\n " + Compile +
           u" DelphiVersion=Delphi11 Platform=Win64 RangeChecking=true");
  // RangeChecking tells the runs apart: both Win32 copies must have it off and both Win64 copies
  // on.
  for (const StringView file : {u"p/seen32.cfg", u"p/again32.cfg"}) EXPECT_THAT(ReadTestFile(file), HasSubstr("-$R-"));
  for (const StringView file : {u"p/seen64.cfg", u"p/again64.cfg"}) EXPECT_THAT(ReadTestFile(file), HasSubstr("-$R+"));
}

TEST_F(Compiles, AfterATerminationTheFilesAreTheUsers) {
  WriteTestFile(u"p/Hello.cfg", "-mine\r\n");
  // The sleep keeps the compiler running until it is terminated. Waiting for its output first
  // makes sure that the run's option file is already in place, so there is something to undo.
  UseCompiler("echo compiling; sleep 30");
  TTestRun run(Compile + u" DelphiVersion=Delphi11");
  run.Start();
  run.AwaitLog(u"compiling");
  run.TerminateAction();
  EXPECT_FALSE(run.Finish());
  EXPECT_EQ(ReadTestFile(u"p/Hello.cfg"), "-mine\r\n");
  // The backup has to be gone too, or a later run would find it and leave it alone as the user's
  // only copy.
  EXPECT_FALSE(TestPathExists(u"p/Hello.cfb"));
}

TEST_F(Compiles, Delphi5CompilesTwiceAroundItsBug) {
  // Appends the arguments of each call, since "args" alone would keep just the last one.
  UseCompiler("cat '" + ToUtf8(TestPath(u"args")) + "' >> '" + ToUtf8(TestPath(u"calls")) + "'");
  Succeeds(Compile + u" DelphiVersion=Delphi5 WorkAroundD5Bug=true");
  const std::string project = ToUtf8(TestPath(u"p/Hello.dpr"));
  // The first call builds everything with /B, the second only makes with /M.
  EXPECT_EQ(ReadTestFile(u"calls"), "[/B][" + project + "][/Q][/M][" + project + "][/Q]");
}

TEST_F(Compiles, CBuilderRunsTheCompilerItIsGiven) {
  EXPECT_THAT(Fails(Compile + u" DelphiVersion=BCB6"),
              ElementsAre(u"Delphi compiler not found. Please make sure you have specified the correct Delphi "
                          u"compiler version"));
  // The variable BCB6DCC names the compiler to run for this version.
  Succeeds(u"var BCB6DCC = " + TestPath(u"D5/bin/dcc32.exe") + u"\n" + Compile +
           u" DelphiVersion=BCB6 RegenerateResource=false");
  // The image base is hexadecimal although the compiler lies in the Delphi 5 folder: the notation
  // follows the version chosen, not the program that runs.
  EXPECT_THAT(SeenLines(), Contains(u"-K$00400000"));
}

}  // namespace
}  // namespace Norvik::DelphiPackage
