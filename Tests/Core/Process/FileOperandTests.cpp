#include "Core/Process/SwitchTable.h"
#include "Platform/Os/CommandLine.h"
#include "Support/Test.h"

namespace Norvik::Core {
namespace {

using namespace Testing;

TEST(FileOperand, OnlyNamesThatAToolWouldMisreadChange) {
  struct TCase {
    StringView File;
    StringView Marks;
    StringView Operand;
  };
  const TCase Cases[] = {
      // Ordinary names keep their form, so that ordinary command lines stay as they were.
      {u"a.cs", u"-/", u"a.cs"},
      {u"src/a b.cs", u"-/", u"src/a b.cs"},
      {u"/home/u/a.cs", u"-/", u"/home/u/a.cs"},
      {u"/home/u/out:a.cs", u"-/", u"/home/u/out:a.cs"},
      {u"x@y.cs", u"-/", u"x@y.cs"},
      // A response file or a switch by its first character.
      {u"@evil.rsp", u"-/", u"./@evil.rsp"},
      {u"-out:M10.exe", u"-/", u"./-out:M10.exe"},
      {u"+B.java", u"-+", u"./+B.java"},
      {u"+B.java", u"-/", u"+B.java"},
      // A rooted name that reads as "/switch" or "/switch:value".
      {u"/out:M10.exe", u"-/", u"/./out:M10.exe"},
      {u"/dll", u"-/", u"/./dll"},
      {u"/out:/tmp/M10.exe", u"-/", u"/./out:/tmp/M10.exe"},
      {u"//x/a.cs", u"-/", u"/.//x/a.cs"},
      // Where "/" begins no switch, a rooted name is a path.
      {u"/out:M10.exe", u"-+", u"/out:M10.exe"},
      {u"", u"-/", u""},
  };
  for (const TCase& test : Cases) EXPECT_EQ(FileOperand(test.File, test.Marks), test.Operand) << ToUtf8(test.File);
}

TEST(FileOperand, ReachesTheToolAsOneArgument) {
  TCommandLine commandLine;
  commandLine.AddArgument(u"/out:", u"a.exe", TQuoted::qtNone)->NameSep.clear();
  for (const StringView file : {u"a b.cs", u"x\" /out:evil.exe \"y.cs", u"@e.rsp", u"dir\\ \\"})
    AddFileOperand(commandLine, file, u"-/");
  EXPECT_EQ(Os::SplitCommandLine(commandLine.GetAsString()),
            (std::vector<String>{u"/out:a.exe", u"a b.cs", u"x\" /out:evil.exe \"y.cs", u"./@e.rsp", u"dir\\ \\"}));
}

}  // namespace
}  // namespace Norvik::Core
