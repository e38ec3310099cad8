/*
 * Checks the two actions that deal with .NET assembly attributes in source files:
 * assemblyinfo.update, which rewrites or adds them, and assemblyinfo.topropertyset, which reads
 * the version into a property set. A test writes a small source, runs an outline of actions on it
 * and compares the whole file, so that a change outside the wanted values is noticed. One test
 * also compiles the result and reads the version out of the assembly. The property set comes from
 * the outline in VersionSet, which has to stand in front of the actions that refer to the set by
 * name.
 */
#include "Core/Actions/ActionInterfaces.h"
#include "Fixture.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::DotNetFrameWork {
namespace {

using testing::IsSupersetOf;

/// A version set 2.1.0.7 named P, whose file version follows it.
constexpr StringView VersionSet =
    uR"(propertyset.define PropertySetName=P
  propertyset.netassemblynumbers
propertyset.setvalues PropertySetName=P ValuesToSet="MajorVersion=True\nMinorVersion=True\nRevisionVersion=True" SetValuesTo="2\n1\n7"
)";

// Holds what a careless rewrite would damage: a comment line, an é in UTF-8 and a // inside a
// string. Both version attributes have the same value, so WithVersion can derive the expected
// text.
constexpr std::string_view Source =
    "using System.Reflection;\n"
    "// The versions come from the build.\n"
    "[assembly: AssemblyTitle(\"Caf\xC3\xA9\")]\n"
    "[assembly: AssemblyDescription(\"Splits a // b\")]\n"
    "[assembly: AssemblyVersion(\"1.0.0.0\")]\n"
    "[assembly: AssemblyFileVersion(\"1.0.0.0\")]\n";

std::string WithVersion(std::string_view version) {
  std::string text(Source);
  for (size_t at; (at = text.find("1.0.0.0")) != std::string::npos;) text.replace(at, 7, version);
  return text;
}

using AssemblyInfo = TPackageTest;

TEST_F(AssemblyInfo, WritesTheVersionsOfASetAndChangesNothingElse) {
  WriteTestFile(u"AssemblyInfo.cs", std::string(Source));
  const String update =
      String(VersionSet) +
      u"assemblyinfo.update Selection=AssemblyInfo.* PropertySetForVersion=P UpdateAssemblyVersion=true "
      u"UpdateAssemblyFileVersion=true Attributes=AssemblyVersion=9.9";
  // The set gives 2, 1 and 7 for major, minor and revision, and the build number is left at 0,
  // hence 2.1.0.7. The 9.9 asked for in Attributes loses against the set, with a warning.
  EXPECT_THAT(Succeeds(update), IsSupersetOf({u"Updating AssemblyVersion from Property Set \"P\"",
                                              u"Warning: AssemblyVersion is specified as an attribute to update, and "
                                              u"'Update AssemblyVersion from PropertySet' is also enabled. The "
                                              u"attribute value will be ignored",
                                              u"Setting Attribute : [assembly: AssemblyVersion(\"2.1.0.7\")]"}));
  EXPECT_EQ(ReadTestFile(u"AssemblyInfo.cs"), WithVersion("2.1.0.7"));
  // The backup holds the text from before the change.
  EXPECT_EQ(ReadTestFile(u"AssemblyInfo.cs.bak"), Source);

  WriteTestFile(u"Main.cs", "public class C {}\n");
  // A real compiler has to accept the rewritten source, and the disassembler then shows the
  // version that ended up in the assembly.
  Sh("mcs -nologo -target:library -out:Lib.dll AssemblyInfo.cs Main.cs");
  EXPECT_THAT(Sh("ikdasm Lib.dll"), HasSubstr(".ver 2:1:0:7"));

  // The backup of the last run is no source of this one.
  Succeeds(update);
  // The pattern AssemblyInfo.* matches the backup as well. Had the second run treated it as a
  // source, a backup of the backup would appear in this list.
  EXPECT_EQ(Tree(), "AssemblyInfo.cs AssemblyInfo.cs.bak Lib.dll Main.cs ");
}

TEST_F(AssemblyInfo, LeavesAFileThatItCannotBackUp) {
  WriteTestFile(u"AssemblyInfo.cs", std::string(Source));
  // A directory in the place of the backup makes writing it impossible.
  Sh("mkdir AssemblyInfo.cs.bak");
  const std::vector<String> errors = Fails(
      u"assemblyinfo.update Selection=AssemblyInfo.cs "
      u"Attributes=\"AssemblyVersion=\"\"3.0\"\"\"");
  EXPECT_THAT(errors, ElementsAre(BeginsWith(u"Could not back up AssemblyInfo.cs : ")));
  // The source is unchanged, so the backup comes before the rewrite, and its failure keeps the
  // file from being touched.
  EXPECT_EQ(ReadTestFile(u"AssemblyInfo.cs"), Source);
  // A file that is named outright and missing is an error, not an empty selection.
  EXPECT_THAT(Fails(u"assemblyinfo.update Selection=Missing.cs"), ElementsAre(u"File : Missing.cs- does not exist!"));
}

TEST_F(AssemblyInfo, RewritesOnlyTheValuesOfEachLanguage) {
  // Attributes holds one Name=Value per line with plain quotes, and the loop below escapes it for
  // the outline. After is the complete file expected.
  struct TCase {
    StringView File;
    std::string_view Before;
    StringView Attributes;
    std::string_view After;
  };
  // A value that replaces another takes over the quoting found there, even the @ of a verbatim
  // string. An attribute that the file lacks is added as given: AssemblyCompany="N" becomes ("N")
  // but AssemblyTrademark=T becomes (T). Additions go to the end of the file, except in Pascal,
  // where they go before implementation in a unit and before the final end in a package.
  const TCase cases[] = {
      // A rewritten line loses its comment; a wildcard version keeps its quotes.
      {u"a.cs", "[assembly: AssemblyVersion(\"1.0.*\")] // auto\n", u"AssemblyVersion=2.0",
       "[assembly: AssemblyVersion(\"2.0\")]\n"},
      {u"a.cs", "[assembly: AssemblyTitle(@\"C:\\x\")]\n[assembly: AssemblyCompany(\"c\")]\n",
       u"AssemblyTitle=C:\\y\nAssemblyCompany=d",
       "[assembly: AssemblyTitle(@\"C:\\y\")]\n[assembly: AssemblyCompany(\"d\")]\n"},
      {u"a.cs", "[assembly: AssemblyVersionAttribute(\"1.0\")]\n", u"AssemblyVersion=2.0",
       "[assembly: AssemblyVersionAttribute(\"2.0\")]\n"},
      // Brackets and comment marks inside strings, and a second attribute on the line.
      {u"a.cs", "  [assembly: AssemblyTitle(\"x (y) // z\")] [assembly: AssemblyCompany(\"c\")]  // note\n",
       u"AssemblyCompany=\"d\"", "[assembly: AssemblyTitle(\"x (y) // z\")] [assembly: AssemblyCompany(\"d\")]\n"},
      {u"a.cs", "[assembly: AssemblyVersion(\"1.0\")]\r\n", u"AssemblyVersion=1.0",
       "[assembly: AssemblyVersion(\"1.0\")]\r\n"},
      {u"a.cs", "using System;\n", u"AssemblyCompany=\"N\"\nAssemblyTrademark=T",
       "using System;\n#region Assembly Information Added By Corzelle\n[assembly: AssemblyCompany(\"N\")]\n"
       "[assembly: AssemblyTrademark(T)]\n#endregion\n\n"},
      {u"a.vb", "<Assembly: AssemblyDescription(\"it's\")> ' note\n", u"AssemblyDescription=new",
       "<Assembly: AssemblyDescription(\"new\")>\n"},
      {u"a.vb", "Imports System\n", u"AssemblyCompany=\"N\"",
       "Imports System\n#region \"Assembly Information Added By Corzelle\"\n<assembly: AssemblyCompany(\"N\")>\n"
       "#end region\n\n"},
      {u"a.pas", "unit A;\ninterface\nimplementation\nend.\n", u"AssemblyTitle='T'",
       "unit A;\ninterface\n{$REGION 'Program/Assembly Information Added By Corzelle'}\n"
       "[assembly: AssemblyTitle('T')]\n{$ENDREGION}\n\nimplementation\nend.\n"},
      {u"a.dpk", "package A;\nend.\n", u"AssemblyTitle='T'",
       "package A;\n{$REGION 'Program/Assembly Information Added By Corzelle'}\n[assembly: AssemblyTitle('T')]\n"
       "{$ENDREGION}\n\nend.\n"},
      {u"a.jsl", "/** @assembly AssemblyVersion(\"1.0\") */\n", u"AssemblyVersion=2.0",
       "/** @assembly AssemblyVersion(\"2.0\") */\n"},
      {u"a.cpp", "#include <x>\n", u"AssemblyTitle=\"T\"",
       "#include <x>\n// Assembly Information Added By Corzelle\n[assembly:AssemblyTitle(\"T\")];\n"
       "// End Assembly Information Added By Corzelle\n\n"},
      {u"a.il", "x\n", u"AssemblyTitle=\"T\"",
       "x\n// Assembly Information Added By Corzelle\n[assembly: AssemblyTitle(\"T\")]\n"
       "// End Assembly Information Added By Corzelle\n\n"},
  };
  for (const TCase& c : cases) {
    WriteTestFile(c.File, std::string(c.Before));
    // The attributes stand inside a quoted option on a single line. Quotes are therefore doubled,
    // so that "N" becomes ""N"", and a line break becomes a backslash and an n.
    Succeeds(Format(u"assemblyinfo.update Selection=%s BackupFiles=false Attributes=\"%s\"", c.File,
                    ReplaceAll(ReplaceAll(c.Attributes, u"\"", u"\"\""), u"\n", u"\\n")));
    EXPECT_EQ(ReadTestFile(c.File), c.After) << c.Before;
  }
  WriteTestFile(u"b.cs", "x\n");
  // The file has no such attribute. UpdateOnly prevents the added block that the cases above show.
  Succeeds(u"assemblyinfo.update Selection=b.cs UpdateOnly=true Attributes=\"AssemblyTitle=T\"");
  EXPECT_EQ(ReadTestFile(u"b.cs"), "x\n");
}

TEST_F(AssemblyInfo, LetsScriptsChangeTheValues) {
  WriteTestFile(u"a.cs", "[assembly: AssemblyTitle(\"T\")]\n");
  // No Attributes are given, so both changes come from the scripts. OnProcessFile adds an entry
  // that the file lacks, and OnProcessEntry sees the title already in the file and can replace its
  // value.
  Succeeds(
      uR"(assemblyinfo.update Selection=a.cs BackupFiles=false OnProcessFile="AssemblyInfo.AddEntry('AssemblyCompany', 'C', true);" OnProcessEntry="if (EntryName == 'AssemblyTitle') EntryValue = 'T2';")");
  EXPECT_EQ(ReadTestFile(u"a.cs"),
            "[assembly: AssemblyTitle(\"T2\")]\n#region Assembly Information Added By Corzelle\n"
            "[assembly: AssemblyCompany(\"C\")]\n#endregion\n\n");
}

TEST_F(AssemblyInfo, FollowsARenamedVariable) {
  // Three spellings of a reference: %Ver%, $(Ver) and %ver%, the last of which differs in case.
  const Ref<ICZProject> project = ProjectFromOutline(u"assemblyinfo.update Attributes=\"A=%Ver%\\nB=$(Ver) %ver%\"");
  auto& action =
      dynamic_cast<TCZAction&>(*project->GetActionLists()->GetStartActionList()->GetRootAction()->GetChildAction(0));
  // Each item of the list is the old name, an equals sign and the new one. Casting to a reference
  // throws if the action lacks the interface, which fails the test.
  dynamic_cast<IActionRenameVariableReferences&>(action).RenameVariableReference(TStringList({u"Ver=Version"}));
  // Both forms of the reference are renamed, but %ver% stays because the match respects case. The
  // property returns its list as text with a CRLF after each line, the last one included.
  EXPECT_EQ(action.ClassType().FindProperty(u"Attributes")->GetValue(action).AsString(),
            u"A=%Version%\r\nB=$(Version) %ver%\r\n");
}

TEST_F(AssemblyInfo, FillsAPropertySet) {
  WriteTestFile(u"AssemblyInfo.cs", WithVersion("2.1.0.7"));
  // Three steps share the set P: it is defined, filled from the source file, and then two of its
  // values are joined into the variable V.
  TTestRun run(String(VersionSet) +
               uR"(var V
assemblyinfo.topropertyset PropertySetName=P AssemblyInfoPath=AssemblyInfo.cs
propertyset.tovariable PropertySetName=P CZVariable=V ChosenProperties="MajorVersion\nRevisionVersion" Separator=.)");
  ASSERT_TRUE(run.Build()) << run;
  EXPECT_EQ(run[u"V"], u"2.7");
  EXPECT_THAT(run.Log(), Contains(u"Setting RevisionVersion to \"7\""));
  // This action only reads the source.
  EXPECT_EQ(ReadTestFile(u"AssemblyInfo.cs"), WithVersion("2.1.0.7"));

  // A file without the version attribute fails the run instead of leaving the set as it was.
  WriteTestFile(u"Other.cs", "[assembly: AssemblyTitle(\"T\")]\n");
  EXPECT_THAT(Fails(String(VersionSet) + u"assemblyinfo.topropertyset PropertySetName=P AssemblyInfoPath=Other.cs"),
              ElementsAre(u"No AssemblyVersion attribute was found."));
  // The update action accepts a wildcard version, but here each part has to be a number that the
  // set can store, so 1.2.* is refused.
  WriteTestFile(u"Partial.cs", "[assembly: AssemblyVersion(\"1.2.*\")]\n");
  EXPECT_THAT(Fails(String(VersionSet) + u"assemblyinfo.topropertyset PropertySetName=P AssemblyInfoPath=Partial.cs"),
              ElementsAre(u"Failing because AssemblyVersion string is not a complete version number : \"1.2.*\""));
}

}  // namespace
}  // namespace Norvik::DotNetFrameWork
