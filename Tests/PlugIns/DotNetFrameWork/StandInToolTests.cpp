/*
 * Checks how the framework and SDK actions build command lines, judge output, hide passwords and
 * choose folders. Most tests replace a tool by a script that records its arguments in "args", run
 * an outline and compare the record, the log or the errors. The last group uses the resource
 * compiler that is installed, and compares the folder's whole listing to show which files and
 * folders were made, or that a refused run made none.
 */
#include "Core/DotNet/FrameWorks.h"
#include "Core/Project/Formats/ProjectFile.h"
#include "Fixture.h"
#include "Platform/Stores/Registry.h"
#include "Support/OwnPath.h"
#include "Support/StandIn.h"
#include "Support/ThrowAwayRoot.h"

namespace Norvik::DotNetFrameWork {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::Not;

/// The tools of the framework and its SDK are stand-ins that record their arguments.
class StandInTools : public TStandInFrameworkTest {
 protected:
  /// Runs the outline with a stand-in of `tool`, which must succeed, and answers the recorded arguments.
  std::string ArgumentsOf(StringView tool, StringView outline) {
    WriteStandIn(tool);
    Succeeds(outline);
    return ReadTestFile(u"args");
  }
};

// One row of the table: the tool to replace, the outline to run and the arguments expected, with a
// pair of brackets around each.
struct TCase {
  // Begins with fw/ or sdk/, the folder in which the action looks for the tool.
  StringView Tool;
  StringView Outline;
  /// With each "@" the test's folder and a "/".
  StringView Arguments;
};

// One table for all the simple cases. A row passes only if the whole record matches, so an
// argument too many, a wrong order or a value split at a space is noticed as well.
TEST_F(StandInTools, PassTheirArguments) {
  // Several rows show options that depend on each other. Regasm's ExportToTLB is left out on
  // unregistering unless UnregisterTlb is set. Regsvcs adds /reconfig in the row without a
  // CreateMode but not with raCreate. TLBImp joins ResourceID=2 to the library as "a.tlb\2" and
  // skips the blank line among the references. NGen turns Queued into /queue:3 on install but into
  // a plain /queue on uninstall and update. Mage drops the trailing backslashes of C:\Out, and
  // passes its files as they were given where other tools get full paths.
  const TCase cases[] = {
      {u"fw/Regasm.exe", u"regasm.run RegAsmMode=asmGenerateRegFile \"AssemblyPath=my lib.dll\"",
       u"[@my lib.dll][/regfile]"},
      {u"fw/Regasm.exe",
       u"regasm.run RegAsmMode=asmUnregister AssemblyPath=a.dll UnregisterTlb=true ExportToTLB=a.tlb Codebase=true "
       u"Verbose=true",
       u"[@a.dll][/unregister][/tlb:@a.tlb][/codebase][/verbose]"},
      {u"fw/Regasm.exe", u"regasm.run RegAsmMode=asmUnregister AssemblyPath=a.dll ExportToTLB=a.tlb",
       u"[@a.dll][/unregister]"},
      {u"sdk/TLBExp.exe", u"tlb.export AssemblyName=a.dll OutputFile=a.tlb NoLogo=true",
       u"[@a.dll][/out:@a.tlb][/nologo]"},
      {u"fw/regsvcs.exe",
       u"regsvcs.run AssemblyFile=a.dll CreateMode=raUninstall ComponentsOnly=true TlbFileName=a.tlb AppName=App "
       u"QuietMode=true",
       u"[/u][/appname:App][/q][@a.dll]"},
      {u"fw/regsvcs.exe", u"regsvcs.run AssemblyFile=a.dll CreateMode=raCreate", u"[/c][@a.dll]"},
      {u"fw/regsvcs.exe", u"regsvcs.run AssemblyFile=a.dll UseExistingTypeLibrary=true",
       u"[/fc][/extlb][/reconfig][@a.dll]"},
      {u"sdk/gacutil.exe",
       u"gac.install AssemblyPath=Lib.dll Force=true ReferenceCount=true RefScheme=FILEPATH RefID=x "
       u"\"RefDescription=a b\"",
       u"[/f][/r][FILEPATH][x][a b][/i][@Lib.dll]"},
      {u"sdk/gacutil.exe", u"gac.uninstall UseListFile=true UseAssemblyPath=true AssemblyListFile=l.txt",
       u"[/ul][@l.txt]"},
      {u"sdk/gacutil.exe", u"gac.downloadcache Force=true", u"[/ldl]"},
      {u"sdk/mage.exe",
       u"mage.run ProjectPath=%TestFolder% ProjectName=App Version=1.0.0.0 ApplicationFilesPath=C:\\Out\\\\",
       u"[-New][Application][-Name][App][-Version][1.0.0.0][-FromDirectory][C:\\Out]"},
      {u"sdk/mage.exe",
       u"mage.run ProjectPath=%TestFolder% ProjectName=App ManifestType=mmDeployment AppManifestPath=a.manifest "
       u"ProviderUrl=http://h/a InstallLocal=false TargetProcessor=MSIL",
       u"[-New][Deployment][-Name][App][-Processor][MSIL][-AppManifest][a.manifest][-ProviderUrl][http://h/a]"
       u"[-Install][false]"},
      {u"sdk/TLBImp.exe",
       u"tlb.import TypeLibraryName=a.tlb ResourceID=2 AssemblyOutFile=a.dll \"References=r.dll\\n\\nq.dll\" "
       u"KeyContainer=K Transform=true StrictRef=true",
       u"[@a.tlb\\2][/out:@a.dll][/reference:@r.dll][/reference:@q.dll][/keycontainer:K][/transform:DispRet]"
       u"[/strictref]"},
      {u"fw/aspnet_compiler.exe", u"aspnet.compile", u"[-v][/]"},
      {u"fw/aspnet_compiler.exe",
       u"aspnet.compile UseTargetDir=true \"TargetDirPath=my out\" MakeUpdatable=true FixedNames=true FullRebuild=true",
       u"[-v][/][-u][my out][-fixednames]"},
      {u"fw/aspnet_compiler.exe",
       u"aspnet.compile UsePathSpecifier=apVirtualPhysical PhysicalDirPath=web FullRebuild=true "
       u"UseStrongName=snKeyFile "
       u"KeyFilePath=k.snk AllowPartiallyTrusted=true",
       u"[-v][/][-p][web][-c][-keyfile][k.snk]"},
      {u"fw/aspnet_compiler.exe",
       u"aspnet.compile UsePathSpecifier=apMetabase FullMetabasePath=/LM/W3SVC/1/Root/App UseStrongName=snKeyContainer "
       u"KeyContainerName=K AllowPartiallyTrusted=true DelaySigning=true ErrorStack=true",
       u"[-m][/LM/W3SVC/1/Root/App][-errorstack][-keycontainer][K][-aptca][-delaySign]"},
      {u"fw/ngen.exe", u"ngen.install AssemblyPath=a.dll", u"[install][@a.dll]"},
      {u"fw/ngen.exe", u"ngen.install AssemblyPath=\"%TestFolder%/a b.dll\" Queued=true Debug=true",
       u"[install][@a b.dll][/Debug][/queue:3]"},
      {u"fw/ngen.exe",
       u"ngen.uninstall UseAssemblyName=true \"AssemblyName=Lib, Version=2.1.0\" Queued=true UseExecConfig=true "
       u"ExeConfigPath=a.exe UseAppBase=true AppBasePath=base",
       u"[uninstall][Lib, Version=2.1.0][/ExeConfig:@a.exe][/AppBase:@base][/queue]"},
      {u"fw/ngen.exe", u"ngen.update Queued=true Verbose=true", u"[update][/queue][/verbose]"},
  };
  for (const TCase& row : cases) {
    // "[@a.dll]" becomes the full path of a.dll in the test's folder. Regular arguments must
    // therefore not contain an "@".
    EXPECT_EQ(ArgumentsOf(row.Tool, row.Outline), ToUtf8(ReplaceAll(row.Arguments, u"@", TestFolder() + u"/")))
        << ToUtf8(row.Outline);
  }
}

/// A tool whose usage text offers the class switches gets them; it is asked once, and again once it has changed.
TEST_F(StandInTools, ResGenPassesTheSwitchesThatTheToolOffers) {
  // Called without arguments, the script adds a line to the file "asked" before it prints its
  // usage. The number of lines thus tells how often the action asked for the usage text.
  const std::string usage = "[ $# -eq 0 ] && echo asked >> '" + ToUtf8(TestPath(u"asked")) + "'\n" +
                            PrintsUsage(
                                "Usage: /str:<language>[,<namespace>[,<class name>[,<file name>]]] "
                                "/publicClass /r:<assembly>");
  WriteStandIn(u"sdk/resgen.exe", usage);
  // A language, a class and a file are given but no namespace. Its field in /str: stays empty, as
  // in "C#,,Res,gen/my res.cs", because the tool tells the fields apart by position.
  const StringView outline =
      u"resgen.run InputFiles=Strings.resx OutputFile=\"out/my strings.resources\" CreateClassFile=true "
      u"ClassLanguage=C# StrongClassName=Res \"ClassFileName=gen/my res.cs\" IsPublicClass=true "
      u"TypeAssemblyFileName=lib/types.dll";
  Succeeds(outline);
  EXPECT_EQ(ReadTestFile(u"args"),
            "[/str:C#,,Res,gen/my res.cs][/publicClass][/r:lib/types.dll][Strings.resx][out/my "
            "strings.resources]");
  EXPECT_TRUE(TestPathExists(u"gen"));
  // The same tool, unchanged, is not asked a second time: still one line in "asked".
  Succeeds(outline);
  EXPECT_EQ(ReadTestFile(u"asked"), "asked\n");

  // More usage text makes it a different file, so what was remembered about the tool no longer
  // counts. The switch is still in the first part of the text, and the run succeeds.
  WriteStandIn(u"sdk/resgen.exe", usage + PrintsUsage("resgen source.ext [dest.ext]"));
  Succeeds(u"resgen.run InputFiles=Strings.resx IsPublicClass=true");
  EXPECT_EQ(ReadTestFile(u"asked"), "asked\nasked\n");
}

TEST_F(StandInTools, ResGenCompilesSeveralInputsInOneRun) {
  WriteStandIn(u"sdk/resgen.exe");
  Succeeds(u"resgen.run InputFiles=\"a.txt\\nb c.txt\" OutputFile=x.resources");
  // Two inputs bring in /compile, and the OutputFile given does not reach the command line, since
  // one name cannot serve two results.
  EXPECT_EQ(ReadTestFile(u"args"), "[/compile][a.txt][b c.txt]");
  // An input that expands to nothing stops the run; it is not skipped like a blank line.
  EXPECT_THAT(Fails(u"var Empty\nresgen.run InputFiles=\"a.txt\\n%Empty%\""), ElementsAre(u"InputFiles is empty"));
}

TEST_F(StandInTools, MageHidesItsPassword) {
  WriteStandIn(u"sdk/mage.exe");
  // Logging the properties as well gives the password a second way into the log, which the search
  // for hunter2 below covers too.
  const String outline =
      u"mage.run ProjectPath=%TestFolder% ProjectName=App ManifestType=mmUpdate UpdateTarget=a.manifest "
      u"Certificate=c.pfx CertPassword=hunter2 LogActionProperties=true";
  const std::vector<String> log = Succeeds(outline);
  // The tool itself must get the real password; only the logged command line shows asterisks in
  // its place.
  EXPECT_EQ(ReadTestFile(u"args"), "[-Update][a.manifest][-Name][App][-CertFile][c.pfx][-Password][hunter2]");
  EXPECT_THAT(log, Contains(HasText(u"Parameters: -Update \"a.manifest\" -Name \"App\" -CertFile \"c.pfx\" "
                                    u"-Password \"****\"")));
  EXPECT_THAT(log, Not(Contains(HasText(u"hunter2"))));

  // The file holds it enciphered, and a file that holds it plain still loads.
  const Ref<ICZProject> project = ProjectFromOutline(outline);
  const String file = TestPath(u"p.czp8");
  TProjectWriterFactory::CreateWriter(file)->WriteToFile(*project, OwnPath(file));
  EXPECT_THAT(ReadTestFile(u"p.czp8"), Not(HasSubstr("hunter2")));
  const Ref<ICZProject> loaded = TProjectReaderFactory::CreateReader(file)->LoadFromFile(file);
  // The outline has a single step, so child 0 of the root is the mage action.
  TCZAction& action =
      dynamic_cast<TCZAction&>(*loaded->GetActionLists()->GetStartActionList()->GetRootAction()->GetChildAction(0));
  // After loading, the property does not give the plain text either.
  EXPECT_EQ(action.ClassType().FindProperty(u"CertPassword")->GetValue(action).AsString().find(u"hunter2"),
            String::npos);
  // A password written plainly in the outline goes to the tool unchanged.
  Succeeds(
      u"mage.run ProjectPath=%TestFolder% ProjectName=App ManifestType=mmUpdate UpdateTarget=a "
      u"Certificate=c.pfx CertPassword=plain");
  EXPECT_THAT(ReadTestFile(u"args"), HasSubstr("[-Password][plain]"));
}

TEST_F(StandInTools, MageFailsOnAnArgumentThatItDoesNotKnow) {
  WriteStandIn(u"sdk/mage.exe", "echo 'Unrecognized command line argument -Bad'");
  EXPECT_FALSE(Fails(u"mage.run ProjectPath=%TestFolder% ProjectName=App ApplicationFilesPath=x").empty());
  // An update needs a manifest to work on. The error calls it TargetManifest, although the
  // property is UpdateTarget.
  EXPECT_THAT(Fails(u"mage.run ProjectPath=%TestFolder% ProjectName=App ManifestType=mmUpdate"),
              ElementsAre(u"TargetManifest is empty"));
}

TEST_F(StandInTools, NGenStartsInTheAssemblysFolder) {
  // Records the working folder instead of looking at the arguments.
  WriteStandIn(u"fw/ngen.exe", "pwd > '" + ToUtf8(TestPath(u"cwd")) + "'");
  Shell("mkdir 'My Apps'");
  Succeeds(u"ngen.install AssemblyPath=\"My Apps/a.dll\"");
  // The outline names no start folder, so the action took it from the assembly's path, space
  // included. The line end comes from pwd.
  EXPECT_EQ(ReadTestFile(u"cwd"), ToUtf8(TestPath(u"My Apps")) + "\n");
  // With an empty path there is no folder to start in, and the action reports the path rather than
  // starting elsewhere.
  EXPECT_THAT(Fails(u"var Empty\nngen.install AssemblyPath=%Empty%"),
              Contains(u"Assembly Path could not be expanded."));
}

TEST_F(StandInTools, IISRegistrationJudgesWhatTheToolPrints) {
  Shell("mkdir web");
  // The good case comes first: plain output on the standard stream is a success, which gives the
  // failures below something to differ from.
  WriteStandIn(u"fw/Aspnet_regiis.exe", "echo registered");
  Succeeds(u"aspnetregiis.run Options=\"-i\\n-enable\" StartDir=web");
  EXPECT_EQ(ReadTestFile(u"args"), "[-i][-enable]");
  // The scripts differ only in what they print and where. The usage heading and the complaint
  // about arguments fail by their text, the harmless word by arriving on the error stream.
  for (const char* output : {"echo 'ASP.NET REGISTRATION OPTIONS'", "echo careful >&2", "echo 'Invalid arguments'"}) {
    WriteStandIn(u"fw/Aspnet_regiis.exe", output);
    EXPECT_FALSE(Fails(u"aspnetregiis.run Options=-x StartDir=web").empty()) << output;
  }
}

using ResGen = TPackageTest;

TEST_F(ResGen, CompilesEachInput) {
  WriteTestFile(u"my strings.txt", "a=1\n");
  WriteTestFile(u"two.txt", "b=2\n");
  // Without an OutputFile each input gets its result beside it, under the same name with the
  // extension .resources.
  Succeeds(u"resgen.run InputFiles=\"my strings.txt\\ntwo.txt\"");
  // The listing is compared as a whole, so a leftover file would be noticed too.
  EXPECT_EQ(Tree(), "my strings.resources my strings.txt two.resources two.txt ");
  Succeeds(u"resgen.run InputFiles=two.txt OutputFile=other.resources");
  EXPECT_THAT(Tree(), HasSubstr("other.resources"));

  // Names that the tool would take for a switch, alone and among several.
  WriteTestFile(u"-s.txt", "c=3\n");
  // Handed over as it stands, "-s.txt" could be read as an option, so the action has to pass both
  // names in a form the tool takes for files.
  Succeeds(u"resgen.run InputFiles=-s.txt OutputFile=-s.resources");
  EXPECT_TRUE(TestPathExists(u"-s.resources"));
  // Removed so that the check below proves the second run and not the first. The "./" keeps rm
  // from reading the name as options.
  Sh("rm ./-s.resources");
  Succeeds(u"resgen.run InputFiles=\"two.txt\\n-s.txt\"");
  EXPECT_THAT(Tree(), HasSubstr("-s.resources -s.txt"));
}

/// Mono's tool knows none of the class switches, and takes one with a folder in it for its input, and then the input
/// for the output, which it deletes.
TEST_F(ResGen, RefusesAnOptionThatTheToolDoesNotOffer) {
  // Options is appended to the outline, while Option and Switch are the caption and the switch
  // that the error has to name.
  struct TRow {
    StringView Options;
    StringView Option;
    StringView Switch;
  };
  const TRow rows[] = {
      {u"CreateClassFile=true ClassLanguage=C# StrongClassName=Res ClassFileName=gen/Res.cs",
       u"Create a strongly-typed resource class file", u"/str:"},
      {u"TypeAssemblyFileName=lib/types.dll", u"Type assembly", u"/r:"},
      {u"IsPublicClass=true", u"Public Class", u"/publicClass"},
  };
  const std::string resx = "a=1\n";
  WriteTestFile(u"Strings.txt", resx);
  for (const TRow& row : rows) {
    // Once with an output in a folder that does not exist and once without any, since the refusal
    // has to come before a folder is made in either case.
    for (const StringView inputs : {u"InputFiles=Strings.txt OutputFile=out/s.resources", u"InputFiles=Strings.txt"}) {
      EXPECT_THAT(Fails(u"resgen.run " + inputs + u" " + row.Options),
                  ElementsAre(u"The option \"" + row.Option + u"\" passes " + row.Switch + u", which the tool found, " +
                              BinaryPath(u"DotNet/v4.0/resgen.exe") + u", does not offer; nothing was started"))
          << ToUtf8(row.Options);
      // Neither out nor gen may appear, and the input must still be there.
      EXPECT_EQ(Tree(), "Strings.txt ") << ToUtf8(row.Options);
    }
  }
  // The input has to keep its content as well as its name after all the refused runs.
  EXPECT_EQ(ReadTestFile(u"Strings.txt"), resx);
}

/// The tool makes no folder, and says only that it "Could not find a part of the path".
TEST_F(ResGen, MakesTheFolderOfEachFileThatItWrites) {
  WriteTestFile(u"s.txt", "a=1\n");
  WriteTestFile(u"t.txt", "b=2\n");
  Sh("mkdir sub");
  // Two levels are missing here, out and deep, and both have to be made.
  Succeeds(u"resgen.run InputFiles=s.txt OutputFile=out/deep/s.resources");
  // A comma in a line separates an input from its own output: t.txt goes to more/t.resources,
  // while s.txt, without one, gets its result beside it.
  Succeeds(u"resgen.run \"InputFiles=s.txt\\nt.txt,more/t.resources\"");
  // A relative output is the tool's, below its working folder.
  Succeeds(u"resgen.run InputFiles=../s.txt OutputFile=built/s.resources WorkingDirectory=sub");
  EXPECT_EQ(Tree(),
            "more more/t.resources out out/deep out/deep/s.resources s.resources s.txt sub sub/built "
            "sub/built/s.resources t.txt ");
  // A file already has the name of the folder wanted, so it cannot be made. Only the start of the
  // message is compared, as the system's reason follows it.
  EXPECT_THAT(Fails(u"resgen.run InputFiles=s.txt OutputFile=s.txt/x.resources"),
              ElementsAre(HasText(u"Failed to create directory \"s.txt\": ")));
}

/// The tool takes a relative path after its working folder, so that is where what it writes by one is judged, and the
/// tool is handed the path that was judged: an output, the output of an input pair, the file beside an input and the
/// class file. In a throw-away root, with `cur` a link to "/" in the test's folder and an empty %Out%, each is refused
/// before the tool starts and /etc stays as it was.
TEST_F(ResGen, JudgesARelativePathInItsWorkingFolder) {
  WriteTestFile(u"s.txt", "a=1\n");
  WriteTestFile(u"t.txt", "b=2\n");
  InThrowAwayRoot([] {
    // The file in /etc serves as an input reached through the link: its result, written beside it,
    // would land in /etc.
    Shell("ln -s / cur && printf 'a=1\\n' > /etc/zz.txt");
    const auto state = [] { return ThrowAwayChangesOutsideTheSandbox(); };
    // Taken after the link and the file were made, so that the preparation does not count as a
    // change.
    const std::string before = state();
    const String here = u"WorkingDirectory=%TestFolder%";
    // Each row pairs options with a text the refusal must contain. In the first,
    // "%Out%etc/zz.resources" is joined to the working folder "/" and, with %Out% empty, means
    // /etc/zz.resources; the message quotes the path before expansion, as "/%Out%". The rows that
    // go through the link are refused with its name, "cur", instead.
    const std::pair<String, String> cases[] = {
        {u"InputFiles=s.txt OutputFile=%Out%etc/zz.resources WorkingDirectory=/", u"starts with /%Out%"},
        {u"InputFiles=s.txt OutputFile=cur/etc/zz.resources " + here, u"\"cur\""},
        {u"InputFiles=s.txt OutputFile=%Out%cur/etc/zz.resources " + here, u"\"cur\""},
        {u"InputFiles=%Out%cur/etc/zz.txt " + here, u"\"cur\""},
        {u"\"InputFiles=%TestFolder%/s.txt\\n%TestFolder%/t.txt,%Out%etc/zz.resources\" WorkingDirectory=/",
         u"starts with /%Out%"},
        {u"InputFiles=s.txt CreateClassFile=true ClassLanguage=C# ClassFileName=%Out%etc/zz.cs WorkingDirectory=/",
         u"starts with /%Out%"},
    };
    for (const auto& [options, refusal] : cases) {
      // Both texts have to be in the same error, so a refusal for some other reason does not pass.
      EXPECT_THAT(Fails(u"var Out\nresgen.run " + options),
                  Contains(AllOf(HasText(refusal), HasText(u"Operation not permitted"))))
          << ToUtf8(options);
    }
    // Compared once after all the rows, so a change made by one of them is found even if its error
    // was right.
    EXPECT_EQ(state(), before);
  });
  // The same shapes where they name folders of the build's: a relative path goes below the working folder, through a
  // link there, and an empty %Out% before a relative word leaves that word.
  Sh("mkdir -p sub/in deep/target && ln -s ../deep/target sub/lnk && cp t.txt sub/in/");
  Succeeds(u"var Out\nresgen.run InputFiles=../s.txt OutputFile=%Out%built/s.resources WorkingDirectory=sub");
  // The link leads from sub to deep/target, so the result belongs there and not in sub.
  Succeeds(u"var Out\nresgen.run InputFiles=../s.txt OutputFile=lnk/s.resources WorkingDirectory=%TestFolder%/sub");
  Succeeds(u"var Out\nresgen.run InputFiles=%Out%in/t.txt WorkingDirectory=sub");
  Succeeds(u"var Out\nresgen.run \"InputFiles=../s.txt\\n../t.txt,%Out%more/t.resources\" WorkingDirectory=sub");
  // The link is listed without what lies behind it. The result of ../s.txt in the last run goes
  // beside its input, above sub, and so is not in this listing.
  EXPECT_EQ(Tree("sub"), "built built/s.resources in in/t.resources in/t.txt lnk more more/t.resources ");
  // Shows that the write through the link arrived at its target.
  EXPECT_EQ(Tree("deep"), "target target/s.resources ");
}

}  // namespace
}  // namespace Norvik::DotNetFrameWork
