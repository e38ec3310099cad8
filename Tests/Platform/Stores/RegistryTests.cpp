#include "Platform/Stores/MiniReg.h"
#include "Support/ChildProcess.h"
#include "Support/Test.h"

namespace Norvik::Os {
namespace {

using namespace Testing;
using namespace std::string_literals;

constexpr TRootKey User = TRootKey::CurrentUser;

TEST(Registry, ValuesKeepTheirTypeAndReachAnotherProcess) {
  ASSERT_TRUE(RegSetDWORD(User, u"Key\\Number", 0xFFFFFFFF));
  EXPECT_FALSE(RegValueExists(User, u"Key\\Items"));
  InChildProcess([] {
    EXPECT_TRUE(RegSetMultiString(User, u"Key\\Items", u"a\0b"s));
    EXPECT_TRUE(RegSetExpandString(User, u"Key\\", u"%HOME%"));
  });
  EXPECT_EQ(RegGetMultiString(User, u"KEY\\items"), u"a\0b"s);
  EXPECT_EQ(RegGetDWORD(User, u"Key\\Number"), 0xFFFFFFFF);
  EXPECT_EQ(RegGetExpandString(User, u"Key\\"), u"%HOME%");
  EXPECT_EQ(RegGetString(User, u"Key\\"), std::nullopt);
  EXPECT_FALSE(RegValueExists(TRootKey::LocalMachine, u"Key\\Number"));
  EXPECT_FALSE(RegSetString(User, u"NoKey", u""));
}

TEST(Registry, AnyTextIsPlainInNamesAndValues) {
  TRegistry registry(User);
  for (const String& text : {u"\""s, u"../../x"s, u"]\r\n[a"s, u" #1 = \"\"\t\"2"s, u"é😀\0001"s}) {
    registry.Write(text, text, TRegistryValue(text));
    EXPECT_EQ(registry.Find(text, text), TRegistryValue(text));
  }
  EXPECT_EQ(registry.GetKeyNames(u"")->size(), 5u);
}

TEST(Registry, ManyValuesAreWrittenAllOrNone) {
  TRegistry registry(User);
  registry.Write(u"Many", {{u"a", TRegistryValue(u"1")}, {u"b", TRegistryValue(2u)}});
  EXPECT_EQ(registry.GetValueNames(u"MANY"), std::vector<String>({u"a", u"b"}));
  EXPECT_THROW(
      registry.Write(u"Many", {{u"c", TRegistryValue(u"3")}, {u"d", TRegistryValue(u"", TRegistryType::None)}}),
      Exception);
  EXPECT_FALSE(registry.Find(u"Many", u"c"));
  registry.Write(u"None", {});
  EXPECT_TRUE(registry.KeyExists(u"None"));
}

TEST(Registry, KeysFormATree) {
  for (const StringView path : {u"A\\B\\C\\x", u"a\\b\\y", u"A\\B\\z", u"A\\B2\\x", u"A B\\x"})
    RegSetString(User, path, u"");
  EXPECT_EQ(RegEnumKeys(User, u"a"), u"B\r\nB2");
  EXPECT_EQ(RegEnumValues(User, u"A\\B"), u"y\r\nz");
  EXPECT_FALSE(RegKeyExists(User, u"A\\Missing") || RegEnumKeys(User, u"Missing"));
  EXPECT_FALSE(RegDelValue(User, u"Missing\\x") || RegKeyExists(User, u"Missing"));
  EXPECT_FALSE(RegDelKey(User, u"A\\B"));
  EXPECT_FALSE(TRegistry(User).DeleteKey(u"\\", TRegistry::TSubKeys::Delete));
  EXPECT_TRUE(TRegistry(User).DeleteKey(u"A\\B", TRegistry::TSubKeys::Delete));
  EXPECT_EQ(RegEnumKeys(User, u"A"), u"B2");
  EXPECT_TRUE(RegDelKey(User, u"A\\B2"));
}

TEST(Registry, AFileEditedByHandIsReadAndLosesNoLine) {
  const String file = TRegistry(TRootKey::LocalMachine).FileName();
  WriteTestFile(file, R"([Software\Microsoft\Windows\CurrentVersion\App Paths\tool]
; why
"" = STRING "/opt/"#116"ool"
"slip" = string "open
)");
  EXPECT_EQ(GetAppPathForApplication(u"tool"), u"/opt/tool");
  EXPECT_TRUE(RegSetDWORD(TRootKey::LocalMachine, u"Other\\n", 1));
  EXPECT_THAT(ReadTestFile(file), testing::HasSubstr("; why\r\n\"slip\" = string \"open"));

  Shell("chmod 444 '" + ToUtf8(file) + "'");
  EXPECT_FALSE(RegSetDWORD(TRootKey::LocalMachine, u"Other\\n", 2));
  EXPECT_EQ(RegGetDWORD(TRootKey::LocalMachine, u"Other\\n"), 1u);
}

}  // namespace
}  // namespace Norvik::Os
