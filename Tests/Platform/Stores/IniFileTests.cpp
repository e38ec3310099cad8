#include <thread>

#include "Platform/Stores/IniFile.h"
#include "Support/OwnPath.h"
#include "Support/Test.h"

namespace Norvik::Os {
namespace {

using namespace Testing;

TEST(IniFile, ChangesOnlyWhatItIsAskedTo) {
  TIniFile ini(
      OwnPath(WriteTestFile(u"a.ini", "; caf\xE9\n[ Main ] ; note\r\n Key = 'old' \nkey=2\ne=\n\n[B]\n; stays\nx=1")));
  EXPECT_EQ(ini.ReadString(u"main", u"KEY"), u"old");
  ini.WriteString(u"MAIN", u"KEY", u"new");
  ini.WriteString(u"Main", u"e", u"full");
  ini.WriteString(u"Main", u"added", u"1");
  ini.WriteBool(u"C", u"on", true);
  EXPECT_EQ(ReadTestFile(u"a.ini"),
            "; caf\xE9\n[ Main ] ; note\r\n Key = new \nkey=2\ne=full\nadded=1\n\n[B]\n; stays\nx=1\n[C]\non=1\n");
  ini.DeleteKey(u"Main", u"key");
  ini.EraseSection(u"b");
  EXPECT_EQ(ReadTestFile(u"a.ini"), "; caf\xE9\n[ Main ] ; note\r\ne=full\nadded=1\n\n; stays\n[C]\non=1\n");
}

TEST(IniFile, ErasingAndDeletingTakeEveryCopyInOneEdit) {
  TIniFile ini(
      OwnPath(WriteTestFile(u"a.ini", "[A]\nk=1\nK=2\nbare\n; kept\n[B]\nx=1\n[a]\nk=3\n; also kept\n[A]\ny=4\n")));
  // Only the first section of a name counts, so its copies keep their keys; a key needs its "=".
  EXPECT_TRUE(ini.ValueExists(u" a ", u"K"));
  EXPECT_FALSE(ini.ValueExists(u"A", u"bare"));
  EXPECT_FALSE(ini.ValueExists(u"A", u"y"));
  ini.DeleteKey(u"a", u"k");
  EXPECT_EQ(ReadTestFile(u"a.ini"), "[A]\nbare\n; kept\n[B]\nx=1\n[a]\nk=3\n; also kept\n[A]\ny=4\n");
  EXPECT_FALSE(ini.ValueExists(u"A", u"k"));
  ini.EraseSection(u"a");
  EXPECT_EQ(ReadTestFile(u"a.ini"), "; kept\n[B]\nx=1\n; also kept\n");
  EXPECT_FALSE(ini.ValueExists(u"A", u"y"));
  EXPECT_TRUE(ini.ValueExists(u"b", u"X"));
}

TEST(IniFile, AReplacedSectionComesLastWithItsKeysInOrder) {
  TIniFile ini(OwnPath(WriteTestFile(u"a.ini", "[Keys]\nold=1\n[Other]\nx=1\n[keys]\nolder=2")));
  // A name that comes again gives its first line the value, blanks around the value staying.
  const std::vector<std::pair<String, String>> entries{{u"A", u"1"}, {u"B", u" 2 "}, {u"a", u"3"}, {u"b", u"4"}};
  ini.ReplaceSection(u"Keys", entries);
  EXPECT_EQ(ReadTestFile(u"a.ini"), "[Other]\nx=1\n[Keys]\nA=3\nB= 4 \n");
  ini.ReplaceSection(u"Keys", {});
  EXPECT_EQ(ReadTestFile(u"a.ini"), "[Other]\nx=1\n");
  EXPECT_THROW(ini.ReplaceSection(u"Other", std::vector<std::pair<String, String>>{{u"k", u"1\n[evil]"}}),
               EIniFileException);
  EXPECT_EQ(ReadTestFile(u"a.ini"), "[Other]\nx=1\n");
}

TEST(IniFile, RefusedWritesChangeNothing) {
  TIniFile ini(OwnPath(WriteTestFile(u"a.ini", "[a]\n")));
  EXPECT_THROW(ini.WriteString(u"a", u"k", u"1\n[evil]"), EIniFileException);
  EXPECT_THROW(ini.WriteString(u"a", u"k=", u"1"), EIniFileException);
  EXPECT_THROW(ini.WriteString(u"a]", u"k", u"1"), EIniFileException);
  Shell("chmod 444 a.ini");
  EXPECT_RAISES(EIniFileException, ini.WriteString(u"a", u"k", u"1"), HasText(u"a.ini. Permission denied"));
  EXPECT_FALSE(ini.ValueExists(u"a", u"k"));
  EXPECT_EQ(ReadTestFile(u"a.ini"), "[a]\n");
}

// An ini file that a plain name opens is only read: only one that the guard judged, or the program's own, can be
// written.
static_assert(std::is_constructible_v<TIniReader, StringView> && std::is_constructible_v<TMemIniReader, StringView>);
static_assert(!std::is_constructible_v<TIniFile, StringView> && !std::is_constructible_v<TMemIniFile, StringView>);
static_assert(std::is_constructible_v<TIniFile, TGuardedPath> && std::is_constructible_v<TMemIniFile, TGuardedPath>);
template <typename TPointer>
concept WritesThrough = requires(const TPointer& ini) {
  ini->WriteString(u"a", u"k", u"1");
};
static_assert(WritesThrough<TIniFile*> && !WritesThrough<TIniReader> && !WritesThrough<TMemIniReader>);

TEST(IniFile, GroupedChangesExcludeOtherWriters) {
  const String path = TestPath(u"a.ini");
  const auto count = [&] {
    TIniFile ini(OwnPath(path));
    for (int i = 0; i < 20; ++i)
      ini.GroupChanges([&] { ini.WriteInteger(u"a", u"n", ini.ReadInteger(u"a", u"n", 0) + 1); });
  };
  { const std::jthread first(count), second(count); }
  EXPECT_EQ(ReadTestFile(u"a.ini"), "[a]\r\nn=40\r\n");
}

TEST(IniFile, GroupedChangesLeaveTheTextThatOneAtATimeWould) {
  // The writes of a group wait beside the text until it ends, or until a read needs the text whole.
  const std::vector<std::string> texts{"", "[A]\nk=1 ; x\nbare", "[B]\r\nz = 'q' \r\n[a]\r\n", "; c\n[A]\nk=2\n; tail"};
  const auto edit = [](TIniFile& ini, std::vector<String>& seen) {
    ini.WriteString(u"A", u"k", u" v1 ");
    ini.WriteString(u"New", u"n", u"1");
    ini.WriteString(u" a ", u"added", u"'q'");
    seen.push_back(ini.ReadString(u"a", u"K") + u"|" + ini.ReadString(u"a", u"ADDED") + u"|" +
                   ini.ReadString(u"new", u"N"));
    ini.WriteString(u"a", u"K", u"v2");
    ini.WriteString(u"new", u" N", u"2");
    ini.WriteString(u"B", u"z", u"3");
    ini.WriteString(u"Other", u"o", u"4");
    seen.push_back(String(ini.ValueExists(u"A", u"bare") ? u"bare" : u"no") + u"|" + ini.ReadString(u"New", u"n"));
    seen.push_back(ini.ReadSection(u"a").GetText());
    ini.WriteString(u"A", u"later", u"5");
    ini.DeleteKey(u"b", u"z");
    ini.WriteString(u"b", u"z", u"6");
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    std::vector<String> oneByOne, grouped;
    TIniFile first(OwnPath(WriteTestFile(u"a.ini", text)));
    edit(first, oneByOne);
    const std::string expected = ReadTestFile(u"a.ini");
    TIniFile second(OwnPath(WriteTestFile(u"b.ini", text)));
    second.GroupChanges([&] { edit(second, grouped); });
    EXPECT_EQ(ReadTestFile(u"b.ini"), expected);
    EXPECT_EQ(grouped, oneByOne);
  }
}

TEST(IniFile, OneThatIsOnlyReadReadsItsFileOnce) {
  const String path = WriteTestFile(u"a.ini", "[a]\nk=1\n");
  const TIniReader reader(path);
  TIniFile writer(OwnPath(path));
  EXPECT_EQ(reader->ReadString(u"a", u"k"), u"1");
  writer.WriteString(u"a", u"k", u"2");
  EXPECT_EQ(reader->ReadString(u"a", u"k"), u"1");
  EXPECT_EQ(writer.ReadString(u"a", u"k"), u"2");
  EXPECT_EQ(TIniReader(path)->ReadString(u"a", u"k"), u"2");
}

TEST(MemIniFile, JoinsSectionsAndReadsTypes) {
  const String path =
      WriteTestFile(u"a.ini", "x=0\n[ A ]\n; gone\nhex = 0x1F\n[A\\b]\n[A\\b\\c]\n[a]\nbare\nyes=true\n");
  {
    TMemIniFile ini(OwnPath(path));
    EXPECT_EQ(ini.ReadInteger(u"a", u"HEX", 0), 31);
    EXPECT_FALSE(ini.ReadBool(u"a", u"yes", false));
    EXPECT_EQ(ini.ReadString(u"a", u"bare", u"fallback"), u"fallback");
    EXPECT_EQ(ini.ReadSubSections(u"a"), TStringList{u"b"});
    ini.AutoSave = true;
    ini.EraseSection(u"a\\b\\c");
    ini.WriteFloat(u"a", u"hex", 1.5);
  }
  EXPECT_EQ(ReadTestFile(u"a.ini"), "[A]\r\nhex=1.5\r\nbare\r\nyes=true\r\n\r\n[A\\b]\r\n\r\n");
}

TEST(MemIniFile, LookUpsFollowEveryChange) {
  TMemoryStream stream{TBytes("[A]\nk=1\nbare\n[B]\nx=2\n[a]\nK=3\n")};
  TMemIniFile ini(stream);
  EXPECT_EQ(ini.ReadString(u"a", u"k"), u"1");
  EXPECT_TRUE(ini.ValueExists(u"A", u"BARE"));
  ini.WriteString(u"C", u"n", u"4");
  ini.WriteString(u"a", u"new", u"5");
  ini.DeleteKey(u"A", u"k");
  EXPECT_EQ(ini.ReadString(u"a", u"K", u"gone"), u"gone");
  EXPECT_EQ(ini.ReadString(u"A", u"new"), u"5");
  ini.EraseSection(u"b");
  EXPECT_EQ(ini.ReadString(u"c", u"N"), u"4");
  EXPECT_FALSE(ini.ValueExists(u"B", u"x"));
  ini.CaseSensitive = true;
  EXPECT_EQ(ini.ReadString(u"c", u"n", u"exact"), u"exact");
  EXPECT_EQ(ini.ReadString(u"C", u"n"), u"4");
  ini.WriteString(u"c", u"n", u"6");
  EXPECT_EQ(ini.GetStrings().GetText(), u"[A]\r\nbare\r\nnew=5\r\n\r\n[C]\r\nn=4\r\n\r\n[c]\r\nn=6\r\n\r\n");
}

}  // namespace
}  // namespace Norvik::Os
