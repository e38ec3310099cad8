/*
 * Drives the strong name, assembly cache, linker and IL assembler actions against tools that do
 * real work, on small sources written into the test's folder. Each test builds its input with the
 * Mono compiler where it needs one, runs an outline that must succeed or fail, and then looks at
 * the files, the log, the exact errors or the output of the finished program. Steps within a test
 * build on each other, since a key or library made by one is the input of the next.
 */
#include "Fixture.h"
#include "Platform/Files/FileSystem.h"

namespace Norvik::DotNetFrameWork {
namespace {

using testing::Not;

using StrongName = TPackageTest;

TEST_F(StrongName, SignsAndVerifies) {
  Succeeds(u"sn.generatekeypair OutputFile=key.snk");
  EXPECT_TRUE(Os::FileExists(TestPath(u"key.snk")));
  Succeeds(u"sn.extractkey FromKeyFile=key.snk ToKeyFile=pub.snk");
  WriteTestFile(u"A.cs", "public class A {}\n");
  // Delay signing puts the public key into the library but leaves it without a valid signature, so
  // the first verification has something to reject.
  Sh("mcs -nologo -target:library -delaysign+ -keyfile:pub.snk -out:A.dll A.cs");

  // Both readings of FailIfValid are checked on both states: unsigned fails and passes with the
  // flag, and after the resign with the full key pair it is the other way round.
  EXPECT_FALSE(Fails(u"sn.verify Assembly=A.dll Force=true").empty());
  Succeeds(u"sn.verify Assembly=A.dll Force=true FailIfValid=true");
  Succeeds(u"sn.resign Assembly=A.dll KeyFile=key.snk");
  Succeeds(u"sn.verify Assembly=A.dll Force=true");
  EXPECT_FALSE(Fails(u"sn.verify Assembly=A.dll FailIfValid=true").empty());

  // A missing file is an error in either mode; FailIfValid does not turn it into the failure that
  // was hoped for.
  for (const StringView mode : {u"false", u"true"}) {
    EXPECT_THAT(Fails(u"sn.verify Assembly=Missing.dll FailIfValid=" + mode),
                ElementsAre(u"Error - File : " + TestPath(u"Missing.dll") + u" - does not exist!"));
  }
}

TEST_F(StrongName, ExtractsToCSVOnlyFromAKeyFile) {
  Succeeds(u"sn.generatekeypair OutputFile=key.snk");
  Succeeds(u"sn.extractkey FromKeyFile=key.snk ExtractToType=extractToCSV ToCSV=key.csv");
  // The key is new on each run, so only the leading numbers can be compared.
  EXPECT_THAT(ReadTestFile(u"key.csv"), testing::StartsWith("7, 2, 0, 0, 0, 36, 0, 0"));
  EXPECT_THAT(Fails(u"sn.extractkey FromAssembly=A.dll ExtractFromType=extractFromAssembly "
                    u"ExtractToType=extractToCSV ToCSV=a.csv"),
              ElementsAre(u"The options for the infile and outfile are not valid"));
}

TEST_F(StrongName, RefusesWhatItCannotExpand) {
  // A variable declared without a value expands to nothing, so the check has to look at the
  // expanded text: "%Empty%" itself is not empty.
  EXPECT_THAT(Fails(u"var Empty\nsn.resign Assembly=A.dll UseKeyFile=false Container=%Empty%"),
              ElementsAre(u"Container is empty"));
  EXPECT_THAT(Fails(u"sn.installkey KeyFile=key.snk"), ElementsAre(u"Container File is empty"));
  EXPECT_THAT(Fails(u"sn.generatekeypair"), ElementsAre(u"Output File is empty"));
}

TEST_F(StrongName, RunsFreeOptionsInTheNamedFolder) {
  // Each line of the options ends an argument.
  Sh("mkdir keys");
  // The outline holds a backslash and an n, which splits the text into the two arguments -k and
  // new.snk. The bare file name then lands in the start folder, keys.
  Succeeds(u"sn.run Options=\"-k\\nnew.snk\" StartDir=keys");
  EXPECT_TRUE(Os::FileExists(TestPath(u"keys/new.snk")));
}

using Cache = TPackageTest;

TEST_F(Cache, InstallsAndUninstallsByName) {
  Succeeds(u"sn.generatekeypair OutputFile=key.snk");
  WriteTestFile(u"Lib.cs", "public class L {}\n");
  Sh("mcs -nologo -target:library -keyfile:key.snk -out:Lib.dll Lib.cs");
  // Moves the cache into the test's folder. The uninstall needs the same root, or it would look
  // for Lib in another cache.
  const String root = u"ExtraCmdLineParamsAtEnd=\"-root " + TestPath(u"gac") + u"\"";
  const std::vector<String> log = Succeeds(
      u"gac.install AssemblyPath=Lib.dll Force=true ReferenceCount=true "
      u"RefScheme=FILEPATH RefID=x \"RefDescription=a b\" " +
      root);
  EXPECT_THAT(log, Contains(HasText(u"traced references")));
  EXPECT_THAT(Tree("gac"), HasSubstr("/Lib.dll"));
  // Uninstalling goes by the assembly's name, Lib, where installing took the path, Lib.dll.
  Succeeds(u"gac.uninstall AssemblyName=Lib " + root);
  EXPECT_THAT(Tree("gac"), Not(HasSubstr("/Lib.dll")));

  // Scheme and description are given but no RefID, and that is the single error expected.
  TTestRun run(u"gac.install AssemblyPath=Lib.dll ReferenceCount=true RefScheme=FILEPATH RefDescription=d " + root);
  EXPECT_FALSE(run.Build());
  EXPECT_THAT(run.Errors(), ElementsAre(u"ID is empty"));
  EXPECT_THAT(run.Log(), Not(Contains(HasText(u"Parameters"))));
}

using LinkerAndAssembler = TPackageTest;

TEST_F(LinkerAndAssembler, LinksAModule) {
  WriteTestFile(u"C.cs", "public class C { public static string Hi() { return \"linked\"; } }\n");
  WriteTestFile(u"P.cs", "class P { static void Main() { System.Console.WriteLine(C.Hi()); } }\n");
  // A module has no manifest of its own and cannot be referenced as an assembly, so the linker
  // wraps it in Lib.dll, which P.cs is then compiled against.
  Sh("mcs -nologo -target:module -out:C.netmodule C.cs");
  Succeeds(u"al.run Options=\"/out:Lib.dll\\nC.netmodule\" StartDir=%TestFolder%");
  Sh("mcs -nologo -r:Lib.dll P.cs");
  // The code of C stays in the module, so this line appears only if Lib.dll leads the runtime to
  // it.
  EXPECT_EQ(Sh("mono P.exe"), "linked\n");
}

TEST_F(LinkerAndAssembler, AssemblesAProgram) {
  WriteTestFile(u"src/Hello.il", R"(.assembly extern mscorlib {}
.assembly Hello {}
.method static void Main() { .entrypoint ldstr "hi" call void [mscorlib]System.Console::WriteLine(string) ret }
)");
  WriteTestFile(u"src/Empty.il", "");
  Sh("mkdir 'out dir'");
  // The blank line between the two sources must not become an argument. The output folder has a
  // space in its name to show the quoting.
  const std::vector<String> log = Succeeds(
      u"ilasm.run SourceFile=\"src/Hello.il\\n\\nsrc/Empty.il\" OutputFile=\"out dir/Hello.exe\" "
      u"OverrideImageBase=true ImageBase=4194304 OverrideFileAlignment=true FileAlignment=512 Quiet=true");
  // Numbers go to the tool in decimal, as given, and the sources follow the switches in the order
  // of their lines.
  EXPECT_THAT(log, Contains(u"Command line : ilasm /alignment=512 /base=4194304 /exe /quiet /output:\"" +
                            TestPath(u"out dir/Hello.exe") + u"\" " + TestPath(u"src/Hello.il") + u" " +
                            TestPath(u"src/Empty.il")));
  EXPECT_EQ(Sh("mono 'out dir/Hello.exe'"), "hi\n");
  EXPECT_THAT(Fails(u"ilasm.run"), ElementsAre(u"Source file is empty"));

  // A source at the root that bears a switch's name is looked for, not taken as the switch.
  TTestRun run(u"ilasm.run SourceFile=\"src/Hello.il\\n/exe\" OutputFile=Hello.exe");
  // One good source does not save the run. The odd one is looked up as /./exe, which no longer
  // reads as the switch /exe, and no program is written.
  EXPECT_FALSE(run.Build());
  EXPECT_THAT(run.Log(), Contains(HasText(u"File does not exist: /./exe")));
  EXPECT_FALSE(TestPathExists(u"Hello.exe"));
}

}  // namespace
}  // namespace Norvik::DotNetFrameWork
