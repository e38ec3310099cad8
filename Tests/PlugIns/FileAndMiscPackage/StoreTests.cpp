/*
 * Drives the actions that read and write ini files and the registry, and the one that asks whether
 * a COM class is registered. Several tests walk a table of settings, build one outline for each
 * row and compare the messages, the variable or the trace with that row. For the reading test, a
 * build in another process sets the registry values first, so finding them shows that they outlive
 * it.
 */
#include "Platform/Automation/ProgIDTable.h"
#include "Platform/Stores/Registry.h"
#include "Programs.h"

namespace Norvik::FilePackage {
namespace {

using IniActions = TPackageTest;

TEST_F(IniActions, WriteAndEraseTouchNothingElse) {
  WriteTestFile(u"a.ini", "; head\n[Main]\n# why\nold = 1\nname=x\n\n[Other]\nk=v\n");
  // The blanks around "Main" and the line break at the end of the new value do not reach the file.
  Succeeds(uR"(ini.write IniFile=./a.ini Section=" Main " ValueName=name NewValue="new\n")");
  EXPECT_EQ(ReadTestFile(u"a.ini"), "; head\n[Main]\n# why\nold = 1\nname=new\n\n[Other]\nk=v\n");
  // With no NewValue, DeleteIfBlank takes the entry "old" out. TRUE as vtBool is stored as 1, $10
  // is hexadecimal and so becomes 16, and "other" finds [Other] in spite of its case.
  Succeeds(
      uR"(
    ini.write IniFile=./a.ini Section=Main ValueName=old DeleteIfBlank=true
    ini.write IniFile=./a.ini Section=Main ValueName=name ValueType=vtBool NewValue=TRUE
    ini.erasesection IniFile=./a.ini Section=other
    ini.write IniFile=./b.ini Section=S ValueName=n ValueType=vtInteger NewValue=$10 AllowCreate=true)");
  // grep . leaves out blank lines, so the check does not depend on how many of them the erased
  // section leaves.
  EXPECT_EQ(Sh("grep . a.ini"), "; head\n[Main]\n# why\nname=1\n");
  EXPECT_THAT(ReadTestFile(u"b.ini"), testing::HasSubstr("n=16"));
}

TEST_F(IniActions, ReadByTypeWithADefault) {
  WriteTestFile(u"a.ini", "[S]\ntext=%Other%\nword=True\nzero=0\nnumber=-7\n");
  const std::pair<StringView, StringView> cases[] = {
      {u"ValueName=text", u"%%Other%%"},  // stored so that %V% gives the text as the file has it
      {u"ValueName=text ExpandVariablesInValue=true", u"expanded"},
      {u"ValueName=none DefaultValue=%Other%", u"expanded"},
      {u"ValueName=word ValueType=vtBool DefaultValue=false", u"True"},
      {u"ValueName=zero ValueType=vtBool DefaultValue=true", u"False"},
      {u"ValueName=number ValueType=vtInteger DefaultValue=3", u"-7"},
      {u"ValueName=number ValueType=vtInteger DefaultValue=3 IniFile=./none.ini", u"3"}};
  // The settings follow a fixed IniFile, so the last row's ./none.ini takes its place; with no
  // such file, the default 3 comes back.
  for (const auto& [settings, expected] : cases) {
    TTestRun run(u"var V\nvar Other = expanded\nini.read IniFile=./a.ini Section=S VariableName=V " + settings);
    EXPECT_TRUE(run.Build()) << run;
    EXPECT_EQ(run[u"V"], expected);
  }
}

TEST_F(IniActions, AFailureChangesNothing) {
  WriteTestFile(u"a.ini", "[S]\nk=v\n");
  Sh("cp a.ini locked.ini; chmod 444 locked.ini");
  // A line break inside a value or a name would start a new line in the file, so "a\nforged=1"
  // would add an entry of its own; both are refused.
  const std::pair<StringView, StringView> cases[] = {
      {u"ini.write IniFile=./a.ini ValueName=k NewValue=\"a\\nforged=1\"", u"Unable to Write to Ini File : ./a.ini"},
      {u"ini.write IniFile=./a.ini ValueName=\"a\\nb\"", u"Unable to Write to Ini File : ./a.ini"},
      {u"ini.write IniFile=./a.ini ValueName=k ValueType=vtBool NewValue=maybe",
       u"Unable to Write to Ini File : ./a.ini"},
      {u"ini.write IniFile=./a.ini ValueName=k ValueType=vtInteger NewValue=x", u"New Value is not an integer : x"},
      {u"ini.write IniFile=./a.ini ValueName=k NewValue=%Unknown%", u"Unable to Write Value to Ini File : %Unknown%"},
      {u"ini.write IniFile=a.ini ValueName=k", u"No path to the Ini File specified!"},
      {u"ini.write IniFile=./none.ini ValueName=k", u"File does not Exist!"},
      {u"ini.erasesection IniFile=./none.ini", u"File does not Exist!"},
      {u"ini.erasesection IniFile=./locked.ini", u"File : ./locked.ini is marked as Read Only!"},
      {u"ini.read IniFile=./a.ini ValueName=k VariableName=V ValueType=vtBool",
       u"Default Value is not True or False and the Value Type is Boolean"}};
  for (const auto& [action, error] : cases) EXPECT_THAT(Fails(action + u" Section=S"), Contains(error));
  EXPECT_EQ(Sh("cat *.ini"), "[S]\nk=v\n[S]\nk=v\n");
}

using RegistryActions = TPackageTest;

TEST_F(RegistryActions, ReadWhatAnotherProcessHasSet) {
  Sh(BuildCommand(u"set",
                  uR"(
    registry.set RegKey=Soft\../A RegValueName=n RegValType=rtDWord RegValue=4294967295 AllowCreateKey=true
    registry.set RegKey=Soft\../A RegValueName=s RegValType=rtExpandString RegValue=text)"));
  // The bits of 4294967295 are all ones, which rtInteger reads as the signed -1 and rtDWord as the
  // number itself; as a Boolean, not being zero, it is True. The key was set as "Soft\../A" and is
  // found in lower case.
  const std::pair<StringView, StringView> cases[] = {
      {u"RegValueName=n RegValType=rtInteger", u"Read Value : -1"},
      {u"RegValueName=n RegValType=rtDWord", u"Read Value : 4294967295"},
      {u"RegValueName=n RegValType=rtBoolean", u"Read Value : True"},
      {u"RegValueName=s", u"Read Value : text"},
      {u"RegValueName=s RegValType=rtDWord", u"Invalid data type for 's'"},
      {u"RegValueName=x", u"Failed to get data for 'x'"},
      {u"CZVariable=W", u"Variable : W is not defined"},
      {u"RegRoot=2147483649", u"Key does not exist : [soft\\../a]"},
      {u"RegRoot=7", u"Key does not exist : [soft\\../a]"}};
  for (const auto& [settings, message] : cases) {
    TTestRun run(u"var V\nregistry.read RegKey=soft\\../a CZVariable=V " + settings);
    const bool succeeded = run.Build();
    EXPECT_THAT(run.Log(), ElementsAre(message));
    // The + binds tighter than ==, so this asks whether V holds the value that the message
    // reports, which must be so exactly when the build succeeds.
    EXPECT_EQ(u"Read Value : " + run[u"V"] == message, succeeded);
  }
}

TEST_F(RegistryActions, DeleteOnlyWhatIsNamed) {
  Os::TRegistry registry(Os::TRootKey::LocalMachine);
  registry.Write(u"A\\B", u"v", Os::TRegistryValue(1));
  // If an empty key or a lone "\" were taken for the root itself, a recursive delete would remove
  // everything under it.
  EXPECT_THAT(Fails(u"var Empty\nregistry.delete RegKey=%Empty% DeleteKey=true Recursive=true"),
              ElementsAre(u"Key does not exist : []"));
  EXPECT_THAT(Fails(u"registry.delete RegKey=\\ DeleteKey=true Recursive=true"),
              ElementsAre(u"Key does not exist : [\\]"));
  EXPECT_THAT(Fails(u"registry.delete RegKey=A DeleteKey=true"), ElementsAre(HasText(u"contains subkeys")));
  EXPECT_THAT(Fails(u"registry.set RegKey=New RegValue=x"), ElementsAre(u"Key does not exist : [New]"));
  EXPECT_THAT(Succeeds(u"registry.delete RegKey=A\\B RegValueName=v"), ElementsAre(u"Deleted Value v"));
  EXPECT_THAT(Fails(u"registry.delete RegKey=A\\B RegValueName=v"),
              ElementsAre(u"Error Deleting Value v - Value does not exist"));
  Succeeds(u"registry.delete RegKey=A DeleteKey=true Recursive=true");
  EXPECT_FALSE(registry.KeyExists(u"A"));
}

using IfCOMClassRegistered = TPackageTest;

TEST_F(IfCOMClassRegistered, RunsItsChildrenWhenTheTestPasses) {
  RegisterObjectFactory(u"Test.Known", u"{0000000A-0000-0000-0000-000000000001}", [] { return New<TPersistent>(); });
  const std::pair<StringView, StringView> cases[] = {
      {u"ProgID=test.known", u"child next"},
      {u"UseProgID=false CLSID=0000000a-0000-0000-0000-000000000001", u"child next"},
      {u"ProgID=Test.Unknown", u"next"},
      {u"ProgID=Test.Unknown Invert=true", u"child next"},
      {u"ProgID=Test.Unknown FailIfNotRegistered=true", u""},
      {u"UseProgID=false CLSID={0000000A-0000-0000-0000-000000000001", u""}};
  // An empty trace stands for a failed build, in which "log next" is not reached. "next" alone
  // means that the test did not pass but the build went on. The last class id lacks its closing
  // brace, and that fails the build rather than counting as not registered.
  for (const auto& [settings, trace] : cases) {
    TTestRun run(u"com.ifregistered " + settings + u"\n  log child\nlog next");
    EXPECT_EQ(run.Build(), !trace.empty()) << run;
    EXPECT_EQ(run.Trace(), trace);
  }
}

}  // namespace
}  // namespace Norvik::FilePackage
