#include "Core/Options/OptionsService.h"
#include "Core/Utils/ValidationErrors.h"
#include "Fixture.h"
#include "Support/StandIn.h"

namespace Norvik::DotNetFrameWork {
namespace {

void SetNDoc(StringView name, StringView path) {
  const Ref<TCZOptionsObject> options = OptionsService().GetOptionsObject(u"Help Compilers", u"NDoc");
  options->ClassType().GetProperty(name).SetValue(*options, Variant(path));
}

class NDoc : public TPackageTest {
 protected:
  void SetUp() override {
    TPackageTest::SetUp();
    SetNDoc(u"NDocLocation", u"");
    SetNDoc(u"NDoc13Location", u"");
  }
};

TEST_F(NDoc, PassesAssembliesAndTheDocumentersProperties) {
  SetNDoc(u"NDoc13Location", WriteStandIn(u"ndoc13/NDocConsole.exe"));
  // "a.dll=a.xml" becomes one argument with a comma, while "b.dll=" has no second part and passes
  // the assembly alone. "Title=" has no value, so no switch is made for it.
  Succeeds(
      u"ndoc.run NDocVersion=NDoc13 NDocMode=ndocAssemblies Assemblies=\"bin/a.dll=bin/a.xml\\nb.dll=\" "
      u"Documenter=docMSDN MSDNProps=\"OutputDirectory=my doc\\nTitle=\" Verbose=true NamespaceSummFile=ns.txt");
  EXPECT_EQ(ReadTestFile(u"args"),
            ToUtf8(u"[" + TestPath(u"bin/a.dll") + u"," + TestPath(u"bin/a.xml") + u"][" + TestPath(u"b.dll") +
                   u"][-documenter=MSDN][-OutputDirectory=my doc][-verbose][-namespacesummaries=" +
                   TestPath(u"ns.txt") + u"]"));

  // A project file takes neither properties nor summaries; the default documenter passes nothing of its own.
  SetNDoc(u"NDocLocation", WriteStandIn(u"ndoc12/NDocConsole.exe"));
  Succeeds(u"ndoc.run ProjectFile=doc.ndoc Documenter=docXML XMLProps=\"OutputFile=x.xml\" NamespaceSummFile=ns.txt");
  EXPECT_EQ(ReadTestFile(u"args"), ToUtf8(u"[-documenter=XML][-project=" + TestPath(u"doc.ndoc") + u"]"));
  Sh("mkdir -p src");
  // The closing slash of "src/" is dropped before the depth is added, which gives "src,2".
  Succeeds(u"ndoc.run NDocMode=ndocFindAssemblies FindDirectory=src/ MaximumDepth=2 XMLProps=\"OutputFile=x.xml\"");
  EXPECT_EQ(ReadTestFile(u"args"), ToUtf8(u"[-recurse=" + TestPath(u"src") + u",2]"));
}

TEST_F(NDoc, ANewActionListsEachDocumentersProperties) {
  TTestRun run(u"ndoc.run LaTeXProps=\"Title=Mine\"");
  const Variant latex = run.Action().ClassType().GetProperty(u"LaTeXProps").GetValue(run.Action());
  const String text = latex.AsString();
  // The line given keeps its value and place; the names that it lacks follow, empty.
  EXPECT_EQ(text.substr(0, text.find(u'\n')), u"Title=Mine\r") << ToUtf8(text);
  EXPECT_NE(text.find(u"OutputDirectory=\r\n"), String::npos);
  // A second, empty Title would show that the list was appended without a look at the names
  // already given.
  EXPECT_EQ(text.find(u"Title=\r\n"), String::npos);
}

TEST_F(NDoc, ValidationNamesWhatIsMissing) {
  TTestRun run(u"ndoc.run NDocMode=ndocFindAssemblies");
  const auto errors = New<TCZActionValidateErrorList>();
  ASSERT_FALSE(run.Action().InternalValidate(nullptr, *errors, TChildActions{}));
  EXPECT_THAT(
      errors->GetValidationErrors(0)->GetErrors().Lines(),
      ElementsAre(u"NDoc Options=Path to NDocConsole.exe not defined", u"Directory=Search directory has not been set"));
}

}  // namespace
}  // namespace Norvik::DotNetFrameWork
