// Every file and folder that a tool of the package writes is judged as a destination before the tool starts.

#include "Core/DotNet/FrameWorks.h"
#include "Core/Options/OptionsService.h"
#include "Fixture.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Stores/Registry.h"
#include "Platform/Text/StringUtils.h"
#include "Support/StandIn.h"

namespace Norvik::DotNetFrameWork {
namespace {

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
};

/// A framework v4.0 in "fw" with its SDK in "sdk", where the tools are stand-ins, and the outside tools of the
/// options as stand-ins too.
class ToolOutputs : public TPackageTest {
 protected:
  void SetUp() override {
    TPackageTest::SetUp();
    Os::TRegistry machine(Os::TRootKey::LocalMachine);
    machine.Write(u"Software\\Microsoft\\.NETFramework", u"InstallRoot", Os::TRegistryValue(TestFolder()));
    machine.Write(u"Software\\Test\\SDK", u"Folder", Os::TRegistryValue(TestPath(u"sdk")));
    Shell("mkdir -p fw sdk out");
    DotNetFrameWorkInfoService().Refresh(WriteTestFile(u"frameworks.xml", R"(<Frameworks>
      <Framework version="v4.0" integer="40"><Directory>fw</Directory>
        <SDKInstallPath><Key>Software\Test\SDK</Key><Value>Folder</Value></SDKInstallPath></Framework></Frameworks>)"));
    WriteTestFile(u"a.cs", "class A {}\n");
    WriteTestFile(u"a.resx", "<root/>\n");
    WriteTestFile(u"fx.FxCop", "<FxCopProject/>\n");
    WriteTestFile(u"nant.build", "<project/>\n");
  }

  /// Runs a case with `output` in place of "$": the log of a build that fails, or nothing when it succeeds.
  static std::vector<String> Run(const TOutputCase& row, StringView output, bool fails) {
    const String tool = WriteStandIn(row.Tool);
    if (!row.Category.empty()) SetOption(row.Category, row.Object, row.Property, tool);
    const String outline = u"var Out\nvar A = /.\n" + ReplaceAll(row.Outline, u"$", output);
    return fails ? Fails(outline) : Succeeds(outline);
  }
};

const TOutputCase OutputCases[] = {
    {u"fw/csc.exe", {}, {}, {}, u"csharp.compile ProjectDir=. Files=a.cs OutputFile=$"},
    {u"fw/csc.exe", {}, {}, {}, u"csharp.compile ProjectDir=. Files=a.cs DocFile=$"},
    {u"fw/vbc.exe", {}, {}, {}, u"vbnet.compile ProjectDir=. Files=a.cs OutputFile=$"},
    {u"fw/vjc.exe", {}, {}, {}, u"jsharp.compile ProjectDir=. Files=a.cs OutputFile=$"},
    {u"sdk/resgen.exe", {}, {}, {}, u"resgen.run InputFiles=a.resx OutputFile=$"},
    {u"sdk/resgen.exe", {}, {}, {}, u"resgen.run InputFiles=a.resx CreateClassFile=true ClassFileName=$"},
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
    for (const StringView output : {u"%Out%/etc/hosts", u"%A%/etc/hosts"}) {
      SCOPED_TRACE(ToUtf8(ReplaceAll(row.Outline, u"$", output)));
      Os::TryDeleteFile(Os::TGuardedPath::Own(TestPath(u"args")));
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
    Os::TryDeleteFile(Os::TGuardedPath::Own(response));
  }
}

}  // namespace
}  // namespace Norvik::DotNetFrameWork
