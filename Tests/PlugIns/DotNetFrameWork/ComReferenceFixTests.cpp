#include "Fixture.h"
#include "Platform/Stores/Registry.h"

namespace Norvik::DotNetFrameWork {
namespace {

// As the IDE writes them, with blanks around "=" and a tag over several lines: a changed file keeps all of that.
constexpr std::string_view Project2003 =
    "<VisualStudioProject>\r\n    <CSHARP\r\n        ProjectType = \"Local\"\r\n    >\r\n        <Build>\r\n"
    "            <References>\r\n"
    "                <Reference Name = \"Other\" Guid = \"{X}\" VersionMajor = \"1\" VersionMinor = \"0\" "
    "WrapperTool = \"tlbimp\" />\r\n"
    "                <Reference\r\n                    Name = \"Word\"\r\n                    Guid = \"{G}\"\r\n"
    "                    VersionMajor = \"1\"\r\n                    VersionMinor = \"0\"\r\n"
    "                    WrapperTool = \"tlbimp\"\r\n                />\r\n"
    "            </References>\r\n        </Build>\r\n    </CSHARP>\r\n</VisualStudioProject>\r\n";

constexpr std::string_view ProjectMSBuild =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<Project xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\" ToolsVersion=\"4.0\">\n"
    "  <ItemGroup>\n    <COMReference Include=\"Word\">\n      <Guid>{G}</Guid>\n"
    "      <VersionMajor>1</VersionMajor>\n      <VersionMinor>0</VersionMinor>\n"
    "      <WrapperTool>tlbimp</WrapperTool>\n    </COMReference>\n  </ItemGroup>\n</Project>\n";

class ComReferenceFix : public TPackageTest {
 protected:
  void SetUp() override {
    TPackageTest::SetUp();
    Os::TRegistry classes(Os::TRootKey::ClassesRoot);
    classes.Write(u"Word.Document\\Clsid", {}, Os::TRegistryValue(u"{C}"));
    classes.Write(u"CLSID\\{C}\\TypeLib", {}, Os::TRegistryValue(u"{G}"));
    for (const StringView version : {u"1.9", u"1.a", u"x"}) classes.CreateKey(u"TypeLib\\{G}\\" + version);
  }
};

TEST_F(ComReferenceFix, WritesTheNewestVersionAndNothingElse) {
  for (const auto& [name, text] : {std::pair{u"App.csproj", Project2003}, {u"App.CSPROJ", ProjectMSBuild}}) {
    WriteTestFile(name, std::string(text));
    const std::vector<String> log =
        Succeeds(u"comreference.fix ProgID=Word.Document ReferenceName=Word ProjectFile=" + String(name));
    EXPECT_THAT(log, Contains(u"Found current version : 1.a"));
    std::string expected(text);
    const size_t minor = expected.rfind(text == Project2003 ? "VersionMinor = \"0\"" : "<VersionMinor>0");
    expected.replace(expected.find('0', minor), 1, "10");
    EXPECT_EQ(ReadTestFile(name), expected);
  }
}

TEST_F(ComReferenceFix, SaysWhyItLeavesTheFileAlone) {
  WriteTestFile(u"App.csproj", std::string(Project2003));
  Shell("chmod 0444 App.csproj");
  EXPECT_THAT(Fails(u"comreference.fix ProgID=Word.Document ReferenceName=Word ProjectFile=App.csproj"),
              ElementsAre(u"Cannot update project file, file is read only"));
  Shell("chmod 0644 App.csproj");
  EXPECT_THAT(Fails(u"comreference.fix ProgID=Word.Document ReferenceName=\"Wo'rd\" ProjectFile=App.csproj"),
              ElementsAre(u"Unable to locate reference in project file!"));
  EXPECT_THAT(Fails(u"comreference.fix ProgID=Excel.Sheet ReferenceName=Word ProjectFile=App.csproj"),
              ElementsAre(u"Unable to find ProgID : Excel.Sheet in Registry."));
  Os::TRegistry(Os::TRootKey::ClassesRoot).Write(u"CLSID\\{C}\\TypeLib", {}, Os::TRegistryValue(u"{None}"));
  EXPECT_THAT(Fails(u"comreference.fix ProgID=Word.Document ReferenceName=Word ProjectFile=App.csproj"),
              Contains(u"Unable to update reference!"));
  EXPECT_THAT(Fails(u"comreference.fix ProgID=Word.Document ReferenceName=Word ProjectFile=App.txt"),
              ElementsAre(u"Project type is not supported by this action!"));
  EXPECT_EQ(ReadTestFile(u"App.csproj"), Project2003);
}

}  // namespace
}  // namespace Norvik::DotNetFrameWork
