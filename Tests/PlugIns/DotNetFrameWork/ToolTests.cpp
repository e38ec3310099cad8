#include "Fixture.h"

namespace Norvik::DotNetFrameWork {
namespace {

using Tools = TPackageTest;

TEST_F(Tools, TheCompilerReportsOnStandardOutput) {
  WriteTestFile(u"Good.cs", "class P { static void Main() { System.Console.WriteLine(\"ran\"); } }\n");
  Sh(Tool(u"csc.exe") + " -nologo -out:Good.exe Good.cs");
  EXPECT_EQ(Sh("mono Good.exe"), "ran\n");
  WriteTestFile(u"Bad.cs", "class P { int }\n");
  const TShellResult result = Shell(Tool(u"csc.exe") + " Bad.cs 2>/dev/null");
  EXPECT_NE(result.Status, 0);
  EXPECT_THAT(result.Output, HasSubstr("Bad.cs(1,15): error CS1519"));
}

TEST_F(Tools, TheBuilderIgnoresWhatStopsItAndKeepsAValueWhole) {
  WriteTestFile(u"Show.proj",
                R"(<Project xmlns="http://schemas.microsoft.com/developer/msbuild/2003" DefaultTargets="Show">
  <Target Name="Show"><Message Importance="high" Text="[$(V)]" /></Target>
</Project>
)");
  const std::string output = Sh(Tool(u"msbuild.exe") + " /nologo /nr:false /m /m:2 '/p:V=a;b c' Show.proj");
  EXPECT_THAT(output, HasSubstr("[a;b c]"));
}

TEST_F(Tools, EveryLauncherStartsItsProgram) {
  for (const StringView name : {u"resgen.exe", u"lc.exe", u"sn.exe", u"gacutil.exe", u"al.exe", u"ilasm.exe"}) {
    const TShellResult result = Shell(Tool(name) + " -? < /dev/null");
    EXPECT_NE(result.Status, 127) << ToUtf8(name) << result.Output;
    EXPECT_FALSE(result.Output.empty()) << ToUtf8(name);
  }
}

}  // namespace
}  // namespace Norvik::DotNetFrameWork
