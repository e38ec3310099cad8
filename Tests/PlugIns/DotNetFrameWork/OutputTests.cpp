// Every file and folder that a tool of the package writes is judged as a destination before the tool starts.

#include "Core/DotNet/FrameWorks.h"
#include "Core/Options/OptionsService.h"
#include "Core/Project/Formats/ProjectFile.h"
#include "Fixture.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Stores/Registry.h"
#include "Platform/Text/StringUtils.h"
#include "Support/OwnPath.h"
#include "Support/StandIn.h"
#include "Support/ThrowAwayRoot.h"

namespace Norvik::DotNetFrameWork {
namespace {

using testing::AnyOf;

void SetOption(StringView category, StringView object, StringView property, StringView value) {
  const Ref<TCZOptionsObject> options = OptionsService().GetOptionsObject(category, object);
  options->ClassType().GetProperty(property).SetValue(*options, Variant(value));
}

struct TOutputCase {
  /// The stand-in, below the test's folder.
  StringView Tool;
  /// Where the options name the tool; empty for a tool of the framework or the SDK.
  StringView Category, Object, Property;
  /// With "$" where the output goes.
  StringView Outline;
  /// What the stand-in prints when it is asked what it takes.
  std::string_view Usage{};
};

/// The tools of the framework, and the outside tools of the options, are stand-ins.
class ToolOutputs : public TStandInFrameworkTest {
 protected:
  void SetUp() override {
    TStandInFrameworkTest::SetUp();
    Shell("mkdir -p out");
    WriteTestFile(u"a.cs", "class A {}\n");
    WriteTestFile(u"a.resx", "<root/>\n");
    WriteTestFile(u"fx.FxCop", "<FxCopProject/>\n");
    WriteTestFile(u"nant.build", "<project/>\n");
  }

  /// Runs a case with `output` in place of "$": the log of a build that fails, or nothing when it succeeds.
  static std::vector<String> Run(const TOutputCase& row, StringView output, bool fails) {
    const String tool = WriteStandIn(row.Tool, row.Usage.empty() ? std::string() : PrintsUsage(row.Usage));
    if (!row.Category.empty()) SetOption(row.Category, row.Object, row.Property, tool);
    // Long names "/" only as a whole, once its 4,095 separators and "tmp/.." are tidied.
    const String outline = u"var Out\nvar A = /.\nvar Long = /" + String(4'094, u'/') +
                           u"tmp/..\nvar Name = OutputFile\n" + ReplaceAll(row.Outline, u"$", output);
    return fails ? Fails(outline) : Succeeds(outline);
  }
};

const TOutputCase OutputCases[] = {
    {u"fw/csc.exe", {}, {}, {}, u"csharp.compile ProjectDir=. Files=a.cs OutputFile=$"},
    {u"fw/csc.exe", {}, {}, {}, u"csharp.compile ProjectDir=. Files=a.cs DocFile=$"},
    {u"fw/vbc.exe", {}, {}, {}, u"vbnet.compile ProjectDir=. Files=a.cs OutputFile=$"},
    {u"fw/vjc.exe", {}, {}, {}, u"jsharp.compile ProjectDir=. Files=a.cs OutputFile=$"},
    {u"sdk/resgen.exe", {}, {}, {}, u"resgen.run InputFiles=a.resx OutputFile=$"},
    {u"sdk/resgen.exe", {}, {}, {}, u"resgen.run InputFiles=a.resx CreateClassFile=true ClassFileName=$", "/str:"},
    {u"sdk/resgen.exe", {}, {}, {}, u"resgen.run \"InputFiles=a.resx\\nb.resx,$\""},
    {u"fw/ilasm.exe", {}, {}, {}, u"ilasm.run SourceFile=a.il OutputFile=$"},
    {u"sdk/sn.exe", {}, {}, {}, u"sn.generatekeypair OutputFile=$"},
    {u"sdk/sn.exe", {}, {}, {}, u"sn.extractkey FromKeyFile=k.snk ToKeyFile=$"},
    {u"sdk/sn.exe", {}, {}, {}, u"sn.extractkey FromKeyFile=k.snk ExtractToType=extractToCSV ToCSV=$"},
    {u"sdk/sn.exe", {}, {}, {}, u"sn.resign KeyFile=k.snk Assembly=$"},
    {u"sdk/TLBExp.exe", {}, {}, {}, u"tlb.export AssemblyName=a.dll OutputFile=$"},
    {u"sdk/TLBImp.exe", {}, {}, {}, u"tlb.import TypeLibraryName=a.tlb AssemblyOutFile=$"},
    {u"fw/Regasm.exe", {}, {}, {}, u"regasm.run RegAsmMode=asmGenerateRegFile AssemblyPath=a.dll GenRegFile=$"},
    {u"fw/Regasm.exe", {}, {}, {}, u"regasm.run RegAsmMode=asmGenAndRegTLB AssemblyPath=a.dll ExportToTLB=$"},
    {u"fw/regsvcs.exe", {}, {}, {}, u"regsvcs.run AssemblyFile=a.dll TlbFileName=$"},
    {u"sdk/mage.exe", {}, {}, {}, u"mage.run ProjectPath=. ProjectName=A ApplicationFilesPath=. AppToFile=$"},
    {u"sdk/mage.exe", {}, {}, {}, u"mage.run ProjectPath=. ProjectName=A ManifestType=mmUpdate UpdateTarget=$"},
    {u"fw/aspnet_compiler.exe", {}, {}, {}, u"aspnet.compile UseTargetDir=true TargetDirPath=$"},
    {u"fx", u".Net Tools", u"FxCop", u"FxCopExe", u"fxcop.run Targets=a.dll OutputFilename=$"},
    {u"fx", u".Net Tools", u"FxCop", u"FxCopExe", u"fxcop.run Targets=a.dll UpdateProjectFile=true ProjectFile=$"},
    {u"nant", u"Build Tools", u"NAnt", u"NAntLocation", u"nant.run BuildFile=nant.build OutputToLog=true LogFile=$"},
    {u"ndoc", u"Help Compilers", u"NDoc", u"NDocLocation",
     u"ndoc.run NDocMode=ndocAssemblies Assemblies=a.dll= Documenter=docMSDN \"MSDNProps=OutputDirectory=$\""},
    {u"ndoc", u"Help Compilers", u"NDoc", u"NDocLocation",
     u"ndoc.run NDocMode=ndocAssemblies Assemblies=a.dll= Documenter=docXML \"XMLProps=%Name%=$\""},
    {u"mref", u".Net Tools", u"SandCastle", u"MRefBuilderPath",
     u"sandcastle.mrefbuilder Assemblies=a.dll OutputFile=$"},
    {u"xsl", u".Net Tools", u"SandCastle", u"XslTransformPath",
     u"sandcastle.xsltransform InputFile=a.xml TransformFiles=t.xsl OutputFile=$"},
    {u"demeanor", u".Net Tools", u"Demeanor", u"DemeanorExe", u"demeanor.run AssemblyName=a.dll OutputFolder=$"},
    {u"demeanor", u".Net Tools", u"Demeanor", u"DemeanorExe", u"demeanor.run AssemblyName=a.dll ReportFile=$"},
    {u"xc.exe", u".Net Tools", u"XenoCode", u"XenoCode2007Exe",
     u"xenocode.run XenoCodeVersion=XenoCode2007 ConfigFile=fx.FxCop OutputFolder=$"},
    {u"xc.exe", u".Net Tools", u"XenoCode", u"XenoCode2007Exe",
     u"xenocode.run XenoCodeVersion=XenoCode2007 ConfigFile=fx.FxCop MapFile=$"},
};

TEST_F(ToolOutputs, AnOutputThatAnEmptyLeadAimsAtTheSystemStartsNoTool) {
  for (const TOutputCase& row : OutputCases) {
    for (const StringView output : {u"%Out%/etc/hosts", u"%A%/etc/hosts", u"%Long%/etc/hosts"}) {
      SCOPED_TRACE(ToUtf8(ReplaceAll(row.Outline, u"$", output)));
      Os::TryDeleteFile(Os::TGuardedPath::Own(Os::FixtureFile(TestPath(u"args"))));
      EXPECT_THAT(Run(row, output, true), Contains(HasText(u"Operation not permitted")));
      EXPECT_FALSE(Os::FileExists(TestPath(u"args")));
    }
  }
}

TEST_F(ToolOutputs, APlainOutputReachesTheToolAsWritten) {
  for (const TOutputCase& row : OutputCases) {
    SCOPED_TRACE(ToUtf8(row.Outline));
    Run(row, u"out/x", false);
    // A compiler gets it in its response file.
    const String response = TestPath(u"czresp.rsp");
    EXPECT_THAT(ReadTestFile(u"args") + (Os::FileExists(response) ? ReadTestFile(response) : ""), HasSubstr("out/x"));
    Os::TryDeleteFile(Os::TGuardedPath::Own(Os::FixtureFile(response)));
  }
}

TEST_F(ToolOutputs, AProjectFileThatAnEmptyLeadAimsAtTheSystemIsNotRead) {
  // Its folders receive the response file, the compiled resources, the assembly and the copies of its .config files.
  WriteStandIn(u"fw/csc.exe");
  for (const StringView action : {u"csproj", u"vbproj", u"vjsproj", u"bdsproj"}) {
    SCOPED_TRACE(ToUtf8(action));
    EXPECT_THAT(
        Fails(u"var Out\n" + String(action) + u".compile ProjectFile=%Out%/etc/x." + action + u" ConfigName=Debug"),
        Contains(HasText(u"Operation not permitted")));
  }
  EXPECT_FALSE(Os::FileExists(TestPath(u"args")));
}

TEST_F(ToolOutputs, AResponseFileTakesNoLineBreakThatWouldAddASwitch) {
  WriteStandIn(u"fw/csc.exe");
  EXPECT_THAT(Fails(u"csharp.compile ProjectDir=. Files=a.cs \"OutputFile=a.dll\\n/out:/etc/hosts\""),
              ElementsAre(u"A line of the response file cannot hold a line break: /out:a.dll\\r\\n/out:/etc/hosts"));
  EXPECT_FALSE(Os::FileExists(TestPath(u"args")));
  EXPECT_FALSE(Os::FileExists(TestPath(u"czresp.rsp")));
}

TEST_F(ToolOutputs, AnOutputIsJudgedAsTheToolReadsIt) {
  // A compiler takes the quotes off a word of its response file, and ResGen reads what follows a comma in an input as
  // the output: neither may hide an empty lead.
  const TOutputCase cases[] = {
      {u"fw/csc.exe", {}, {}, {}, u"csharp.compile ProjectDir=. Files=a.cs \"OutputFile=\"\"$\"\"\""},
      {u"fw/csc.exe", {}, {}, {}, u"csharp.compile ProjectDir=. Files=a.cs \"DocFile= \"\"$\"\" \""},
      {u"fw/vbc.exe", {}, {}, {}, u"vbnet.compile ProjectDir=. Files=a.cs \"OutputFile=\"\"$\"\"\""},
      {u"fw/vjc.exe", {}, {}, {}, u"jsharp.compile ProjectDir=. Files=a.cs \"OutputFile=\"\"$\"\"\""},
      {u"sdk/resgen.exe", {}, {}, {}, u"var X = a.resx,$\nresgen.run \"InputFiles=%X%\\nb.resx\""},
  };
  for (const TOutputCase& row : cases) {
    SCOPED_TRACE(ToUtf8(row.Outline));
    Os::TryDeleteFile(Os::TGuardedPath::Own(Os::FixtureFile(TestPath(u"args"))));
    EXPECT_THAT(Run(row, u"%Out%/etc/hosts", true),
                Contains(AnyOf(HasText(u"Operation not permitted"), HasText(u"which would make the rest of it"))));
    EXPECT_FALSE(Os::FileExists(TestPath(u"args")));
  }
  // In quotes, a plain output with a blank still reaches the compiler whole.
  Run({u"fw/csc.exe",
       {},
       {},
       {},
       u"csharp.compile ProjectDir=. Files=a.cs KeepResponseFile=true \"OutputFile=\"\"$\"\"\""},
      u"out/a b.dll", false);
  EXPECT_THAT(ReadTestFile(u"czresp.rsp"), HasSubstr("/out:\"out/a b.dll\"\r\n"));
}

/// The real tools, through czcmd, in a throw-away root: the cases that replaced "/etc/hosts", with the lead from a
/// variable, the environment, "--var", a target's parameter and an included project's parameter.
using ToolOutputsThroughCzcmd = TPackageTest;

TEST_F(ToolOutputsThroughCzcmd, AreRefusedWhateverGivesTheLead) {
  InThrowAwayRoot([] {
    WriteTestFile(u"a.cs", "public class A {}\n");
    WriteTestFile(u"a.resx", "<root/>\n");
    WriteTestFile(u"a.il", ".assembly A {}\n");
    Shell("mkdir out");
    const auto actions = [](StringView lead, StringView indent) {
      String lines;
      for (const StringView action :
           {u"csharp.compile ProjectDir=%CZPROJECTDIR% Files=a.cs OutputFile=$",
            u"csharp.compile ProjectDir=%CZPROJECTDIR% Files=a.cs OutputFile=out/a.dll DocFile=$",
            u"resgen.run InputFiles=%CZPROJECTDIR%/a.resx OutputFile=$", u"ilasm.run SourceFile=a.il OutputFile=$",
            u"sn.generatekeypair OutputFile=$"})
        lines += String(indent) + ReplaceAll(action, u"$", String(lead) + u"/etc/hosts") + u" IgnoreFailure=true\n";
      return lines;
    };
    const auto save = [](StringView name, StringView outline) {
      const String file = TestPath(name);
      TProjectWriterFactory::CreateWriter(file)->WriteToFile(*ProjectFromOutline(outline), OwnPath(file));
      return ToUtf8(file);
    };
    save(u"inc.czp8", u"var L\n" + actions(u"%L%", {}));
    const std::string project = save(
        u"p.czp8", u"var Out\nvar A = /.\nvar V\n" + actions(u"%Out%", {}) + actions(u"%A%", {}) +
                       actions(u"%DESTDIR%", {}) + actions(u"%V%", {}) +
                       u"call Build L=/.\nproject.include ProjectFile=inc.czp8 \"Parameters=L=/.\"\n"
                       u"sn.generatekeypair OutputFile=/usr/local/bin/x.snk\n"
                       u"csharp.compile ProjectDir=%CZPROJECTDIR% Files=a.cs OutputFile=out/a.dll DocFile=out/a.xml\n"
                       u"target Build\n  param L\n" +
                       actions(u"%L%", u"  "));
    // The plain destination takes x.snk, which is looked at below.
    const auto state = [] { return ThrowAwayChangesOutsideTheSandbox({"/usr/local/bin/x.snk"}); };
    const std::string before = state();
    const TShellResult result = Shell("DESTDIR=/. '" + ToUtf8(BinaryPath(u"czcmd")) + "' --var=V=/. '" + project + "'");
    EXPECT_EQ(result.Status, 0) << result.Output;
    EXPECT_EQ(state(), before);
    // Each of the 30 was refused before its tool started; the plain destinations took what the tools wrote.
    size_t refusals = 0;
    for (size_t at = result.Output.find("Operation not permitted"); at != std::string::npos;
         at = result.Output.find("Operation not permitted", at + 1))
      ++refusals;
    EXPECT_EQ(refusals, 30u) << result.Output;
    EXPECT_EQ(Shell("ls /usr/local/bin/x.snk out/a.dll out/a.xml").Status, 0) << result.Output;
  });
}

/// The tools that write beside their input when no output is named, and ResGen's working folder, which receives the
/// output of a relative input, through czcmd in a throw-away root: an input led at
/// "/etc" by an empty or root lead from a variable, the environment, "--var" and a target's parameter is refused before
/// the tool starts, while the same written out as a plain path stays the user's.
TEST_F(ToolOutputsThroughCzcmd, DerivedOutputsAreRefusedWhateverGivesTheLead) {
  InThrowAwayRoot([] {
    WriteTestFile(u"a.resx", "<root/>\n");
    Shell(
        "printf 'a=1\\n' | tee /etc/zz.txt > /usr/local/bin/zz.txt && echo '.assembly A {}' > /etc/zz.il && "
        "echo 'public class A {}' > /etc/zz.cs");
    const auto actions = [](StringView lead, StringView indent) {
      String lines;
      for (const StringView action :
           {u"resgen.run InputFiles=$/etc/zz.txt", u"resgen.run \"InputFiles=%CZPROJECTDIR%/a.resx\\n$/etc/zz.txt\"",
            u"resgen.run InputFiles=zz.txt WorkingDirectory=$/etc", u"ilasm.run SourceFile=$/etc/zz.il",
            u"csharp.compile ProjectDir=. Files=$/etc/zz.cs", u"csharp.compile ProjectDir=. RecurseFiles=$/etc/*.cs",
            u"csharp.compile ProjectDir=. RecurseDir=$/etc RecurseFiles=*.cs",
            // A later line or file than the first.
            u"ilasm.run \"SourceFile=%CZPROJECTDIR%/a.il\\n$/etc/zz.il\"",
            u"csharp.compile ProjectDir=. \"Files=%CZPROJECTDIR%/a.cs;$/etc/zz.cs\""})
        lines += String(indent) + ReplaceAll(action, u"$", lead) + u" IgnoreFailure=true\n";
      return lines;
    };
    const String file = TestPath(u"p.czp8");
    TProjectWriterFactory::CreateWriter(file)->WriteToFile(
        *ProjectFromOutline(u"var Out\nvar V\n" + actions(u"%Out%", {}) + actions(u"%DESTDIR%", {}) +
                            actions(u"%V%", {}) +
                            u"call Build L=/.\n"
                            u"resgen.run InputFiles=/usr/local/bin/zz.txt\n"
                            u"target Build\n  param L\n" +
                            actions(u"%L%", u"  ")),
        OwnPath(file));
    // The plain input's output, which is looked at below.
    const auto state = [] { return ThrowAwayChangesOutsideTheSandbox({"/usr/local/bin/zz.resources"}); };
    const std::string before = state();
    const TShellResult result =
        Shell("DESTDIR=/. '" + ToUtf8(BinaryPath(u"czcmd")) + "' --var=V=/. '" + ToUtf8(file) + "'");
    EXPECT_EQ(result.Status, 0) << result.Output;
    EXPECT_EQ(state(), before);
    // Each of the 36 was refused before its tool started, and a derived output says what would have been written.
    const auto count = [&](const std::string& text) {
      size_t found = 0;
      for (size_t at = result.Output.find(text); at != std::string::npos; at = result.Output.find(text, at + 1))
        ++found;
      return found;
    };
    EXPECT_EQ(count("Operation not permitted"), 36u) << result.Output;
    EXPECT_EQ(count("The tool would write \"/etc/zz.resources\" beside its input \"/etc/zz.txt\""), 2u);
    EXPECT_EQ(count("The tool would write \"/./etc/zz.exe\" beside its input \"/./etc/zz.il\""), 6u);
    EXPECT_THAT(result.Output,
                HasSubstr("The path \"%L%/etc/zz.cs\" starts with %L%, which gives \"/.\", that is \"/\""));
    EXPECT_EQ(Shell("ls /usr/local/bin/zz.resources").Status, 0) << result.Output;
  });
}

}  // namespace
}  // namespace Norvik::DotNetFrameWork
