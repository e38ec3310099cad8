/*
 * Checks the version resource of Windows files in both directions: as a script generated from a
 * container, and as data read from a library. The tests compile the generated script into a real
 * DLL with the MinGW tools and read it back, once with the code under test and once with Python's
 * pefile as an independent witness.
 */
#include "Core/ProjectObjects/Fixture.h"
#include "Core/ProjectObjects/PropertySets/VersionInfo.h"
#include "Platform/Rtl/Version.h"

namespace Norvik::Core {
namespace {

using namespace Testing;

class VersionInfo : public TProjectObjectTest {
 protected:
  VersionInfo() {
    std::tie(Info.MajorVersion, Info.MinorVersion, Info.ReleaseVersion, Info.BuildVersion) = std::tuple(1, 2, 3, 4);
  }

  String Script() {
    TStringList lines;
    EXPECT_TRUE(TVersionInfo::GenerateVersionInfoRC(Info, lines, u"App", TVersionHeader::Add));
    return Join(lines.Lines(), u"\n");
  }

  // The script needs no macros, so cat takes the preprocessor's place, and the entry address 0
  // lets a library without code be linked. Returns the path of the library.
  String BuildLibrary() {
    WriteTestFile(u"v.rc", ToUtf8(Script()) + "\n");
    const TShellResult result = Shell(
        "x86_64-w64-mingw32-windres --preprocessor=cat v.rc v.o &&"
        "x86_64-w64-mingw32-ld --dll -e0 -s v.o -o v.dll");
    EXPECT_EQ(result.Status, 0) << result.Output;
    return TestPath(u"v.dll");
  }

  TVersionInfoContainer Info{[](StringView, StringView value) { return String(value); }};
};

TEST_F(VersionInfo, TheScriptHasItsExactForm) {
  Info.SetVersionInfoKey(u"Comments", u"test");
  // A key whose value is blank gets no line in the script, while ProductVersion is written even
  // when it is empty.
  Info.SetVersionInfoKey(u"Blank", u" ");
  EXPECT_EQ(ToUtf8(Script()), R"(1 VERSIONINFO
FILEVERSION 1,2,3,4
PRODUCTVERSION 1,2,3,4
FILEFLAGSMASK 0x3FL
FILEFLAGS 0x00L
FILEOS 0x40004L
FILETYPE 0x1L
FILESUBTYPE 0x00L
BEGIN
    BLOCK "StringFileInfo"
    BEGIN
         BLOCK "040904E4"
         BEGIN
              VALUE "Comments", "test\0"
              VALUE "FileVersion", "1.2.3.4\0"
              VALUE "ProductVersion", "\0"
         END
    END
    BLOCK "VarFileInfo"
    BEGIN
         VALUE "Translation", 0x0409, 1252
    END
END)");
}

TEST_F(VersionInfo, EachVersionStandsInForTheOther) {
  Info.LinkFileAndProductVersion = false;
  Info.ProductVersion = u"V2";
  // The product numbers come from the file version here, although the product text is V2.
  EXPECT_THAT(Script(), HasText(u"PRODUCTVERSION 1,2,3,4\n"));
  Info.MajorVersion = Info.MinorVersion = Info.ReleaseVersion = Info.BuildVersion = 0;
  // With the file numbers all 0, both versions come from this text. Its parts are read as v5 = 5,
  // 06 = 6, the empty part = 0 and 8 beta = 8.
  Info.ProductVersion = u"v5.06..8 beta";
  EXPECT_THAT(Script(), HasText(u"FILEVERSION 5,6,0,8\nPRODUCTVERSION 5,6,0,8\n"));
}

TEST_F(VersionInfo, ACompiledScriptReadsBack) {
  Info.SetVersionInfoKey(u"Comments", u"say \"hi\"");
  // The quote that is already doubled reads back as one, just like the single quotes in Comments,
  // and the line feed reads back as CR LF.
  Info.SetVersionInfoKey(u"LegalTrademarks", u"$(modulename)\n\"\"TM");
  const String library = BuildLibrary();

  const TVersionRec version = TVersionInfo::GetVersion(library);
  EXPECT_EQ(version.FileVersion + u" " + version.Signature + u" " + version.Comments, u"1.2.3.4 FEEF04BD say \"hi\"");
  EXPECT_EQ(version.LegalTrademarks, u"App\r\n\"TM");
  EXPECT_EQ(TVersionInfo::GetCustomValue(library, u"fileversion"), u"1.2.3.4");
  WriteTestFile(u"read.py", R"(import pefile
pe = pefile.PE("v.dll")
fixed = pe.VS_FIXEDFILEINFO[0]
comments = pe.FileInfo[0][0].StringTable[0].entries[b"Comments"].decode()
print("%08X %08X %08X" % (fixed.FileVersionMS, fixed.FileVersionLS, fixed.Signature), comments)
)");
  // Each half of the version packs two 16-bit numbers, so 1.2 prints as 00010002 and 3.4 as
  // 00030004.
  EXPECT_EQ(Shell("/usr/bin/python3 read.py").Output, "00010002 00030004 FEEF04BD say \"hi\"\n");
}

TEST_F(VersionInfo, DamagedAndForeignFilesAreNoError) {
  const std::string whole = ReadTestFile(BuildLibrary());
  for (size_t at = 0; at < whole.size(); ++at) {
    const TVersionRec cut = TVersionInfo::GetVersion(WriteTestFile(u"cut.dll", whole.substr(0, at)));
    // A cut file may still load, but then it must give the full version and never a part of it.
    EXPECT_EQ(cut.FileVersion, cut.Loaded ? u"1.2.3.4" : u"") << at;
    // The result is not compared, because the changed byte may belong to the version itself; the
    // call only has to return.
    TVersionInfo::GetVersion(WriteTestFile(u"bad.dll", std::string(whole).replace(at, 1, "\xFF")));
  }
  EXPECT_FALSE(TVersionInfo::GetVersion(u"/bin/sh", &Action).Loaded);
  EXPECT_EQ(Context->Entries().back(), u"Information: Version Information block not in file");
  EXPECT_FALSE(TVersionInfo::GetVersion(TestPath(u"missing")).Loaded);
  EXPECT_EQ(TVersionInfo::GetVersion(u"").FileVersion, ProductVersion());
}

}  // namespace
}  // namespace Norvik::Core
