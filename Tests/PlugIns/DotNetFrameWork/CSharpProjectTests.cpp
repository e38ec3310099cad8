#include "Fixture.h"
#include "Support/StandIn.h"

namespace Norvik::DotNetFrameWork {
namespace {

using testing::Not;

constexpr std::string_view Resx = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <resheader name="resmimetype"><value>text/microsoft-resx</value></resheader>
  <resheader name="version"><value>2.0</value></resheader>
  <resheader name="reader"><value>System.Resources.ResXResourceReader, System.Windows.Forms, Version=2.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089</value></resheader>
  <resheader name="writer"><value>System.Resources.ResXResourceWriter, System.Windows.Forms, Version=2.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089</value></resheader>
  <data name="Greeting"><value>hello</value></data>
</root>
)";

/// A Visual Studio 2003 project of the language element `language`, with a bare "&" and "\" in its paths.
std::string Project(std::string_view language) {
  return "<VisualStudioProject>\n  <" + std::string(language) +
         R"( ProjectType="Local" SchemaVersion="2.0" Note="R & D">
    <Build>
      <Settings AssemblyName="App" OutputType="Exe" RootNamespace="Root">
        <Config Name="Debug" OutputPath="bin\Debug\" DebugSymbols="true" DefineConstants="DEBUG&#59;TRACE" WarningLevel="3" />
      </Settings>
      <References>
        <Reference Name="System" AssemblyName="System" />
      </References>
    </Build>
    <Files>
      <Include>
        <File RelPath="Sub\A.cs" BuildAction="Compile" />
        <File RelPath="Form1.cs" BuildAction="Compile" />
        <File RelPath="Form1.resx" DependentUpon="Form1.cs" BuildAction="EmbeddedResource" />
      </Include>
    </Files>
  </)" + std::string(language) +
         ">\n</VisualStudioProject>\n";
}

void WriteSources() {
  WriteTestFile(u"p/Sub/A.cs", "namespace App { class A { public const string Name = \"a\"; } }\n");
  WriteTestFile(u"p/Form1.cs", R"(// namespace Wrong
namespace App{
  public class Form1{
    static void Main() {
      foreach (string name in typeof(Form1).Assembly.GetManifestResourceNames()) System.Console.WriteLine(name);
    }
  }
}
)");
  WriteTestFile(u"p/Form1.resx", Resx);
  WriteTestFile(u"p/app.config", "<configuration />\n");
}

using CSharpProject = TPackageTest;

TEST_F(CSharpProject, BuildsAVisualStudioProjectTheSameOnEachRun) {
  WriteTestFile(u"p/App.csproj", Project("CSHARP"));
  WriteSources();
  TTestRun run(u"csproj.compile ProjectFile=p/App.csproj ConfigName=Debug|.NET CopyConfigFiles=true");
  ASSERT_TRUE(run.Build()) << run;
  const std::string first = ReadTestFile(u"p/czresp.rsp");
  ASSERT_TRUE(run.Build()) << run;
  EXPECT_EQ(ReadTestFile(u"p/czresp.rsp"), first);
  EXPECT_THAT(first, HasSubstr(ToUtf8(TestPath(u"p/Sub/A.cs"))));
  EXPECT_THAT(first, HasSubstr("/define:DEBUG;TRACE\r\n"));
  EXPECT_TRUE(TestPathExists(u"p/obj/Debug/App.Form1.resources"));
  EXPECT_EQ(Sh("mono p/bin/Debug/App.exe"), "App.Form1.resources\n");
  EXPECT_EQ(ReadTestFile(u"p/bin/Debug/App.exe.config"), "<configuration />\n");
  EXPECT_THAT(run.Log(), Contains(u"Adding Reference : System.dll"));

  TCZAction& action = run.Action();
  for (const auto& [name, value] : {std::pair<StringView, StringView>{u"ProjectFile", u"p/App.csproj"},
                                    {u"ConfigName", u"Debug|.NET"},
                                    {u"CopyConfigFiles", u"True"}})
    EXPECT_EQ(action.ClassType().FindProperty(name)->GetValue(action).AsString(), value) << ToUtf8(name);
}

TEST_F(CSharpProject, RunsTheCompactFrameworkResourceCompiler) {
  WriteTestFile(u"p/App.csdproj", Project("ECSHARP"));
  WriteSources();
  const String resgen = WriteStandIn(u"cfresgen", "touch " + ToUtf8(TestPath(u"p/obj/Debug/App.Form1.resources")));
  TTestRun run(u"csproj.compile ProjectFile=p/App.csdproj ConfigName=Debug LogProcessParameters=true CFResGen=" +
               resgen);
  run.Build();
  EXPECT_EQ(ReadTestFile(u"args"), "[" + ToUtf8(TestPath(u"p/Form1.resx")) + "][" +
                                       ToUtf8(TestPath(u"p/obj/Debug/App.Form1.resources")) + "]");
  EXPECT_THAT(ToUtf8(run.LogText()), HasSubstr(ToUtf8(u"/noconfig /nostdlib @\"" + TestPath(u"p/czresp.rsp"))));
  EXPECT_THAT(ReadTestFile(u"p/czresp.rsp"), Not(HasSubstr("/nostdlib")));
}

TEST_F(CSharpProject, RefusesWhatItCannotRead) {
  WriteTestFile(u"New.csproj", R"(<Project xmlns="http://schemas.microsoft.com/developer/msbuild/2003" />)");
  EXPECT_THAT(Fails(u"csproj.compile ProjectFile=New.csproj ConfigName=Debug"),
              ElementsAre(TestPath(u"New.csproj") + u" is a Visual Studio 2005 project file (MSBuild.) It needs to be "
                                                    u"compiled with the MSBuild action."));
  WriteTestFile(u"Broken.csproj", "<VisualStudioProject>\n<CSHARP>\n");
  EXPECT_THAT(Fails(u"csproj.compile ProjectFile=Broken.csproj ConfigName=Debug"),
              ElementsAre(BeginsWith(u"Error Loading Project File : " + TestPath(u"Broken.csproj"))));
  WriteTestFile(u"p/App.csproj", Project("CSHARP"));
  WriteSources();
  EXPECT_THAT(Fails(u"csproj.compile ProjectFile=p/App.csproj ConfigName=Release"),
              ElementsAre(u"Configuration : Release - not found in project file"));
}

}  // namespace
}  // namespace Norvik::DotNetFrameWork
