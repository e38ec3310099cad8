#include "Core/Options/OptionsService.h"
#include "Core/Utils/ValidationErrors.h"
#include "Fixture.h"
#include "Support/StandIn.h"

namespace Norvik::DotNetFrameWork {
namespace {

// The property is looked up by name at run time, so a misspelt name is not noticed by the
// compiler.
void SetTool(StringView name, StringView path) {
  const Ref<TCZOptionsObject> options = OptionsService().GetOptionsObject(u".Net Tools", u"SandCastle");
  options->ClassType().GetProperty(name).SetValue(*options, Variant(path));
}

class SandCastle : public TPackageTest {
 protected:
  void SetUp() override {
    TPackageTest::SetUp();
    // Clears all three paths after the base set-up, so a test sees only the tools it sets itself
    // and does not depend on what was configured before.
    for (const StringView name : {u"MRefBuilderPath", u"BuildAssemblerPath", u"XslTransformPath"}) SetTool(name, u"");
  }
};

TEST_F(SandCastle, MRefBuilderTakesAssembliesFromLinesOrFileSets) {
  SetTool(u"MRefBuilderPath", WriteStandIn(u"MRefBuilder.exe"));
  // Writing a file there is what creates the folder for the output.
  WriteTestFile(u"out/keep", "");
  Succeeds(u"sandcastle.mrefbuilder Assemblies=\"a.dll\\nmy b.dll\" DependencyAssemblies=dep.dll OutputFile=out/r.xml");
  // Relative names arrive as full paths, a name with a space stays one argument, and the switch
  // for internals is passed even when it is off, as /internal-.
  EXPECT_EQ(ReadTestFile(u"args"),
            ToUtf8(u"[" + TestPath(u"a.dll") + u"][" + TestPath(u"my b.dll") + u"][/dep:" + TestPath(u"dep.dll") +
                   u"][/out:" + TestPath(u"out/r.xml") + u"][/internal-]"));

  // The file set below matches files on disk, so the library has to exist, unlike a.dll above,
  // which is only named.
  WriteTestFile(u"lib/one.dll", "");
  Succeeds(
      uR"(
fileset.define FileSetName=Libs
  fileset BaseDirectory=%TestFolder%/lib
    fileset.patterns Name=PATTERNLIST
      fileset.pattern Item=*.dll IncludedAttributes=FilesOnly
sandcastle.mrefbuilder UseInputFileSet=true InputFileSetName=Libs OutputFile=r.xml IncludeInternal=true
)");
  // The record holds the latest run alone, so nothing of the first command line is left in it.
  EXPECT_EQ(ReadTestFile(u"args"),
            ToUtf8(u"[" + TestPath(u"lib/one.dll") + u"][/out:" + TestPath(u"r.xml") + u"][/internal+]"));
  // An unknown file set is an error, not an empty list of assemblies.
  EXPECT_THAT(Fails(u"sandcastle.mrefbuilder UseInputFileSet=true InputFileSetName=None OutputFile=r.xml"),
              Contains(u"File set object not found: None"));
  // A dependency that does not expand fails rather than being left out.
  EXPECT_FALSE(
      Fails(u"sandcastle.mrefbuilder Assemblies=a.dll DependencyAssemblies=%Nowhere% OutputFile=r.xml").empty());
}

TEST_F(SandCastle, XslTransformAndBuildAssemblerPassTheirFiles) {
  SetTool(u"XslTransformPath", WriteStandIn(u"XslTransform.exe"));
  Succeeds(
      u"sandcastle.xsltransform TransformFiles=\"a.xsl\\nb c.xsl\" InputFile=in.xml OutputFile=out.xml "
      u"Arguments=\"name=a b\\nother=1\"");
  // Each line of TransformFiles gets its own /xsl: and each line of Arguments its own /arg:, so
  // "name=a b" stays whole. The input stands between the two groups, without a switch.
  EXPECT_EQ(ReadTestFile(u"args"),
            ToUtf8(u"[/xsl:" + TestPath(u"a.xsl") + u"][/xsl:" + TestPath(u"b c.xsl") + u"][" + TestPath(u"in.xml") +
                   u"][/arg:name=a b][/arg:other=1][/out:" + TestPath(u"out.xml") + u"]"));

  SetTool(u"BuildAssemblerPath", WriteStandIn(u"BuildAssembler.exe"));
  WriteTestFile(u"cfg/s.config", "<configuration />");
  Succeeds(u"sandcastle.buildassembler ManifestFile=m.xml ConfigFile=cfg/s.config");
  EXPECT_EQ(ReadTestFile(u"args"),
            ToUtf8(u"[" + TestPath(u"m.xml") + u"][/config:" + TestPath(u"cfg/s.config") + u"]"));
}

TEST_F(SandCastle, ValidationNamesWhatIsMissing) {
  // Each row pairs an incomplete outline with its messages, written as property caption, "=" and
  // text. With UseInputFileSet=true the demand for assemblies gives way to one for the file set,
  // and the output, being given, is not complained about.
  for (const auto& [outline, expected] : std::vector<std::pair<StringView, std::vector<String>>>{
           {u"sandcastle.mrefbuilder",
            {u"Assemblies=One or more input assemblies must be specified",
             u"Output File=An output file must be specified"}},
           {u"sandcastle.mrefbuilder UseInputFileSet=true OutputFile=r.xml",
            {u"Input File Set=The file set to retrieve the input assemblies from must be specified"}},
           {u"sandcastle.xsltransform",
            {u"Output File=An output file must be specified", u"Input File=An input file must be specified",
             u"Transform Files=One or more transform files need to be specified"}},
           {u"sandcastle.buildassembler",
            {u"Manifest=The Manifest file must be specified",
             u"Configuration=The Configuration file must be specified"}},
       }) {
    TTestRun run(outline);
    const auto errors = New<TCZActionValidateErrorList>();
    // Asserted, because the next line reads entry 0 of the list, which a successful validation
    // need not have filled.
    ASSERT_FALSE(run.Action().InternalValidate(nullptr, *errors, TChildActions{})) << ToUtf8(outline);
    // Compares whole lists, so an additional message or another order fails too.
    EXPECT_EQ(errors->GetValidationErrors(0)->GetErrors().Lines(), expected) << ToUtf8(outline);
  }
}

}  // namespace
}  // namespace Norvik::DotNetFrameWork
