/*
 * Runs the text, ini, date, size and variable actions on small files and variables, and compares
 * the bytes, values and traces that come out. Two rules recur: text from outside, such as a file
 * name or a line, is not expanded again as a reference, and a path that an empty reference leads
 * is refused before it is used. The tables share a pattern, in which a prelude defines the
 * variables, the row adds its actions and a fresh run is built for each row.
 */
#include "Fixture.h"
#include "Support/ThrowAwayRoot.h"

namespace Norvik::FilePackage {
namespace {

using Text = TPackageTest;

const String Find = u"text.find SourcePath=f ReplacementMode=trOriginalFile ";

TEST_F(Text, AnEditedFileChangesOnlyWhereAsked) {
  for (const String& action :
       std::vector<String>{Find + u"SearchString=%%V%% ReplacementText=%V%",
                           u"textfile.replace Filename=f DoReplaceText=true SearchText=%%V%% ReplaceText=%V%",
                           u"variables.replace SourceFile=f"}) {
    const String outline = u"var V = é→\n" + action;
    // f is a link to s, so an action that put a new file in place of f would break the link. s is
    // a script of mode 755 with \n line breaks, and both have to come through as well.
    Sh("rm -f f s; printf '#!/bin/sh\\n\\necho %%V%%\\n' > s; chmod 755 s; ln -s s f");
    Succeeds(outline);
    EXPECT_EQ(Sh("cat s; stat -c %a s; readlink f"), "#!/bin/sh\n\necho é→\n755\ns\n");

    // The same text in UTF-16 with its byte order mark. The length 8 is given because the zero
    // bytes would end a C string. The result has 6 bytes: the mark, E9 00 for é and 92 21 for the
    // arrow.
    WriteTestFile(u"s", {"\xFF\xFE%\0V\0%\0", 8});
    Succeeds(outline);
    EXPECT_EQ(ReadTestFile(u"s"), std::string("\xFF\xFE\xE9\0\x92\x21", 6));

    Sh("printf %%V%% > s; chmod 444 s");
    Fails(outline);
    EXPECT_EQ(ReadTestFile(u"s"), "%V%");
  }
}

TEST_F(Text, Replacements) {
  const String old = u"textfile.replace Filename=f DoReplaceText=true ReplaceText=X ";
  // Some rows need working out. The wildcard f*.txt on "f1.txt" makes $1 the "1" that the star
  // matched, while $0 stays as text. The script row counts its finds from 1 and offsets from 0:
  // "a" + 1 + 0 gives a10, and the second "a", at offset 2, gives a22. DoRepeat=2 stops after two
  // whole words, so the third and fourth "a" stay.
  const std::tuple<const char*, String, const char*> cases[] = {
      {"v=12 w=3", Find + uR"x(MatchRegExpr=true Substitute=true SearchString="(?<=v=)(\d+)" ReplacementText="[$1]")x",
       "v=[12] w=3"},
      {"a", Find + uR"(SearchString=a ReplacementText="echo $0")", "echo $0"},
      {"f1.txt", Find + uR"(SearchString=f*.txt MatchWildcards=true Substitute=true ReplacementText="$1 $0")", "1 $0"},
      {"a a a", Find + u"SearchString=a ReplacementText=X MatchType=mtLastOnly", "a a X"},
      {"a a a", Find + u"SearchString=a ReplacementText=X MatchType=mtFirstOnly", "X a a"},
      {"a\nab\rA\r\n", Find + u"SearchString=a ReplacementText=X WholeLinesOnly=true CaseSensitive=false",
       "X\nab\rX\r\n"},
      {"a a", Find + uR"(SearchString=a OnFindText="ReplaceText = FoundText + Count + Offset")", "a10 a22"},
      {"a ab\n(a) a\na\n", old + u"SearchText=a WholeWordsOnly=true DoRepeat=2", "X ab\n(X) a\na\n"},
      {"a A", old + u"SearchText=a MatchRegularExpression=true", "\uFEFFX X"},
      {"a\nb", u"textfile.write FileName=f NewContent=c", "a\nb\nc"},
      {"a", u"textfile.write FileName=f NewContent=c WriteToPosition=toStart", "c\r\na"},
  };
  // The two rows that write new text join it with the file's own line break, \n in "a\nb", and
  // with \r\n where the file has none.
  for (const auto& [before, outline, after] : cases) {
    WriteTestFile(u"f", before);
    Succeeds(outline);
    EXPECT_EQ(ReadTestFile(u"f"), after) << ToUtf8(outline);
  }
  EXPECT_THAT(Fails(Find + u"MatchRegExpr=true SearchString=("), ElementsAre(BeginsWith(u"A syntax error")));
}

TEST_F(Text, ConcatenatingOntoASource) {
  Sh("printf 12 > a; printf 345 > b");
  // The destination is also the first source. Appending is refused, and overwriting still has to
  // use the 12 that a held before, giving 12345.
  const String action = u"file.concatenate SourceFile1=a SourceFile2=b DestinationFile=a DestExistsAction=";
  EXPECT_THAT(Fails(action + u"AppendIfExists"), Contains(u"Failed to open a"));
  Succeeds(action + u"OverwriteIfExists");
  EXPECT_EQ(ReadTestFile(u"a"), "12345");
}

TEST_F(Text, Iterators) {
  WriteTestFile(u"f", "[s]\na=1=2\n");
  WriteTestFile(u"g", "[t]\nk1=v1\n[s]\nk1=v1\nnoequals\n; remark\nk2=a=b\nk1=again\n[s]\nk3=v3\n");
  // Blank items are dropped unless SkipBlankLines=false keeps them. An entry splits at its first
  // "=", so "a=1=2" has the value "1=2". In g, k3 stands under a second [s], which adds nothing to
  // the trace.
  const std::pair<String, String> cases[] = {
      {u"text.iterate CZVariable=V ListOfItems=a,b,,c ListSeparator=lsCharacter", u"<a> <b> <c>"},
      {u"text.iterate CZVariable=V ListOfItems=a,b,,c ListSeparator=lsCharacter SkipBlankLines=false",
       u"<a> <b> <> <c>"},
      {u"textfile.iterate CZVariable=V TextFileName=f", u"<[s]> <a=1=2>"},
      {u"ini.iterate IniFilename=f SectionsVar=V", u"<s>"},
      {u"ini.iterate IniFilename=f IteratorMode=iiValues SectionName=s ValueVariable=V", u"<1=2>"},
      // A line without "=" is an entry with an empty value; a repeated name or section counts once.
      {u"var N = x\nini.iterate IniFilename=g IteratorMode=iiValues SectionName=S NameVariable=N ValueVariable=V\n"
       u"  log <%N%>",
       u"<k1> <v1> <noequals> <> <k2> <a=b>"},
  };
  for (const auto& [action, trace] : cases) {
    TTestRun run(u"var V = x\n" + action + u"\n  log <%V%>");
    EXPECT_TRUE(run.Build()) << run;
    EXPECT_EQ(run.Trace(), trace);
  }
}

/// Each item is judged as it was written, before any child runs; a child that only logs shows what was handed on.
TEST_F(Text, AListHandsOnNoItemThatEmptyReferencesLead) {
  const String list = u"text.iterate CZVariable=V ListOfItems=";
  const String refused = LeadRefusal(
      u"The path \"%Out%/etc/passwd\" starts with %Out%, which is empty, so nothing in \"/etc/passwd\" was handed on.",
      u"%Out%", u"/etc/passwd");
  struct TCase {
    String Action, Trace, Error;
  };
  // In a failing row the empty trace counts as much as the message: "a" stands before the refused
  // item and yet is not handed on. Pair holds "a\nb", so the one item %Pair% gives two.
  const TCase cases[] = {
      {list + u"\"a\\n%Out%/etc/passwd\"", u"", refused},
      {list + u"\"a,%Out%/etc/passwd\" ListSeparator=lsCharacter", u"", refused},
      {list + u"\"a\t%Root%/etc/passwd\" ListSeparator=lsTab", u"",
       LeadRefusal(u"The path \"%Root%/etc/passwd\" starts with %Root%, which gives \"/.\", that is \"/\", so nothing "
                   u"in \"/./etc/passwd\" was handed on.",
                   u"%Root%", u"/./etc/passwd", TLeadRefused::NoFolder)},
      // An item that is only references is a plain value, and a list in a variable still gives its items.
      {list + u"\"%Out%\\n%Pair%\" SkipBlankLines=false", u"<> <a> <b>", {}},
      {list + u"\"%Sub%/etc/passwd\"", u"<sub/etc/passwd>", {}},
      // A relative word after an empty reference goes on; one that climbs is refused as a path's would be.
      {list + u"\"%Out%alpha\\n%Out%..\"", u"",
       LeadRefusal(u"The path \"%Out%..\" starts with %Out%, which is empty, so nothing in \"..\" was handed on.",
                   u"%Out%", u"..")},
      {list + u"\"%Out%alpha\"", u"<alpha>", {}},
      // A lone reference whose value was written from an empty one is judged by what it was written as.
      {list + u"\"a\\n%D%\"", u"",
       LeadRefusal(u"The path \"%D%\" starts with a value written as \"%Out%/etc\", which starts with %Out%, which is "
                   u"empty, so nothing in \"/etc\" was handed on.",
                   u"%Out%", u"/etc")},
      // A separator inside a reference splits nothing.
      {list + u"\"%H.SubString(1,2)%,c\" ListSeparator=lsCharacter", u"<he> <c>", {}},
  };
  for (const auto& [action, trace, error] : cases) {
    TTestRun run(
        u"var V\nvar Out\nvar Root = /.\nvar Sub = sub\nvar H = hello\nvar Pair = \"a\\nb\"\nvar D = %Out%/etc\n" +
        action + u"\n  log <%V%>");
    EXPECT_EQ(run.Build(), error.empty()) << run;
    EXPECT_EQ(run.Trace(), trace) << ToUtf8(action);
    if (!error.empty()) {
      EXPECT_THAT(run.Errors(), Contains(error)) << ToUtf8(action);
    }
  }
}

/// A text action that hands on what an expansion or a variable gave keeps what it was written with: a path built on
/// its result, or an item of it, written from an empty %Out%, is refused, by the action or where the path is used.
TEST_F(Text, ATextActionHandsOnWhatItsSourceWasWrittenWith) {
  // "%Out%/sub" is "/sub", which only a throw-away root may see written; sorted first, it keeps its record.
  const String use = u"\nsaveproject IgnoreFailure=true SaveAs=true TargetPath=%V%/x.czp8";
  const String cases[] = {
      u"text.sort SourceText=\"z\\n%Out%/sub\" OutVariable=V",
      u"text.getline SourceText=%D% OutVariable=V",
      u"text.find UseVariable=true CZVariable=D SearchString=zzz ReplacementMode=trDestinationVariable "
      u"DestinationVariable=V",
      u"variables.replace SourceType=rfVariable SourceVariable=D DestType=rfVariable DestVariable=V "
      u"WriteBackToSource=false",
      u"datetime.get CZVariable=V DateFormat=\"\\\"%D%\\\"\"",
  };
  // If a refusal failed to come, the project would be written below "/" in /sub, so the builds run
  // in a root that can be thrown away.
  InThrowAwayRoot([&] {
    for (const String& action : cases) {
      TTestRun run(u"var Out\nvar V\nvar D = %Out%/sub\n" + action + use);
      run.Build();
      EXPECT_THAT(run.Errors(), Contains(HasText(u"starts with %Out%, which is empty"))) << run;
      EXPECT_EQ(Shell("ls -d /sub /*/x.czp8 2>/dev/null").Output, "");
    }
  });
}

TEST_F(Text, TextFromOutsideIsNeverReadAsAReference) {
  // Each name would suffer if it were expanded: $$( would shrink to $(, %Pw% would become the
  // password, a lone % would be an error and $(b) would be taken for a reference.
  const StringView names[] = {u"$$(d)", u"%Pw%", u"100% x", u"a$(b) c"};
  for (const StringView name : names)
    Sh("mkdir -p dirs/'" + ToUtf8(name) + "' names; touch names/'" + ToUtf8(name) + "'");
  WriteTestFile(u"lines", ToUtf8(Join(std::vector<String>(std::begin(names), std::end(names)), LineBreak)));
  WriteTestFile(u"a.ini", "[%Pw%]\n100% x=a$(b) c\n");
  const String each = u"<$$(d)> <%Pw%> <100% x> <a$(b) c>";
  // Names that the outline itself gives double their percent signs, as in SectionName=%%Pw%%,
  // since the outline is expanded; what the actions read from disk is expected as it stands there.
  const std::pair<String, String> cases[] = {
      {u"file.iterate FileSpec=names/* IncludeFilePath=false CZVariable=V\n  log <%V%>", each},
      {u"directory.iterate StartingFolder=dirs IncludeFolderPath=false CZVariable=V\n  log <%V%>", each},
      {u"textfile.iterate TextFileName=lines CZVariable=V\n  log <%V%>", each},
      {u"ini.iterate IniFilename=a.ini SectionsVar=V\n  log <%V%>", u"<%Pw%>"},
      {u"ini.iterate IniFilename=a.ini IteratorMode=iiValues SectionName=%%Pw%% NameVariable=N ValueVariable=V\n"
       u"  log <%N%=%V%>",
       u"<100% x=a$(b) c>"},
      {u"ini.read IniFile=./a.ini Section=%%Pw%% ValueName=\"100%% x\" VariableName=V\nlog <%V%>", u"<a$(b) c>"},
      {u"textfile.read FileName=lines CZVariable=V PutContentsInVar=true\nlog <%V%>",
       u"<$$(d)\r\n%Pw%\r\n100% x\r\na$(b) c>"},
      {u"text.getline UseFile=true FileName=lines ExpandVars=false LineToGet=tlLast OutVariable=V\nlog <%V%>",
       u"<a$(b) c>"},
      {u"text.sort UseFile=true FileName=lines OutVariable=V\nlog <%V%>", u"<100% x\r\n$$(d)\r\n%Pw%\r\na$(b) c>"},
      {u"log \"at 100%% $$(x)\"\n  outputmonitor MatchString=100 Behaviour=mbFirstMatchToVariable VariableName=V\n"
       u"log <%V%>",
       u"at 100% $(x) Output Monitor : Matching string for \"100\" written to variable V <at 100% $(x)>"},
  };
  for (const auto& [outline, trace] : cases) {
    TTestRun run(u"var V = x\nvar N = x\npassword Pw = hunter2\n" + outline);
    EXPECT_TRUE(run.Build()) << run;
    EXPECT_EQ(run.Trace(), trace) << ToUtf8(outline);
  }
}

TEST_F(Text, ValuesThatReachAVariable) {
  Sh(R"(mkdir -p d/e; truncate -s 5G d/e/big
    echo '1 VERSIONINFO FILEVERSION 1,2,3,4 { BLOCK "StringFileInfo" { BLOCK "040904E4" { VALUE "CompanyName", "Acme" } }
      BLOCK "VarFileInfo" { VALUE "Translation", 0x409, 1252 } }' > v.rc
    x86_64-w64-mingw32-windres --preprocessor=cat v.rc v.o && x86_64-w64-mingw32-ld --dll -e 0 v.o -o v.dll)");
  // From A to B is one day and ten minutes: 24h 10m, or 1440 + 10 = 1450 minutes. The default form
  // stops at the hours and gives "1 day, 0 hours".
  const String span =
      u"var A = 2024-01-01\nvar B = 2024-01-02 00:10:00\ndatetime.difference StartDateVariableName=A "
      u"EndDateSource=dsVariable EndDateVariableName=B ResultVariableName=V ";
  // The upper bound of number.random is left out, so 7 to 8 can only give 7. January 31 plus one
  // month is held to the end of February, the 29th in 2024. The text 100%% goes into the file as
  // 100% and gets its second percent sign back when it is read into a variable.
  const std::pair<String, String> cases[] = {
      {u"textfile.create NewFileName=n/t FileContents=100%%\ntextfile.read FileName=n/t CZVariable=V "
       u"PutContentsInVar=true",
       u"100%%"},
      {u"file.getsize FileName=d/ FormattedSizeVariable=V", u"5.00 GB"},
      {uR"(text.sort SourceText="file10\nfile2\nfile1" OutVariable=V)", u"file1\r\nfile2\r\nfile10"},
      {u"text.getline SourceText=x,y LineSepType=tlsCustom LineToGet=tlLast OutVariable=V", u"y"},
      {u"number.random Variable=V LowerRange=7 Range=8", u"7"},
      {uR"(file.getversion FileName=v.dll VerInfoList="File Version=V")", u"1.2.3.4"},
      {uR"(file.getversion FileName=v.dll VerInfoList="CompanyName=V")", u"Acme"},
      {u"var D = 2024-01-31\ndatetime.get CZVariable=V DateSource=UseInputVariable InputVariable=D "
       u"ManipulationUnit=Months ManipulationValue=1",
       u"29022024"},
      {span + u"TimeFormat=ShortAbbreviated", u"24h 10m"},
      {span + u"TimeFormat=ShortColonPadded", u"024:10:00.000"},
      {span + u"ResultType=Minutes", u"1450"},
      {span, u"1 day, 0 hours"},
  };
  for (const auto& [outline, value] : cases) {
    TTestRun run(u"var V = x\n" + outline);
    const Ref<TVariableNamespace> variables = run.Action().GetVariableNameSpace();
    // Only the span rows define B; in the others nothing is found and the step is passed over. A
    // keeps the type that its outline line gives it.
    if (const Ref<IVariable> end = variables->ResolveVariable(u"B")) {
      end->SetVariableType(TVariableType::btDateTime);
      end->Reset();
    }
    EXPECT_TRUE(run.Build()) << run;
    EXPECT_EQ(run[u"V"], value);
  }
  EXPECT_THAT(Fails(u"var V = x\nfile.getversion FileName=/bin/sh VerInfoList=\"Comments=V\""),
              Contains(u"Version Information block not in file"));
  Succeeds(u"var V = x\ndisk.getfreespace CZVariable=V");
  EXPECT_THAT(Fails(u"var V = x\ndisk.getfreespace CZVariable=V Drive=D"),
              ElementsAre(u"Error getting drive info : -1"));
}

TEST_F(Text, VariablesSurviveAnIniFileWithoutShowingSecrets) {
  // The first round saves without a key, the second with one. Even without it the password must
  // not stand legibly in the file, yet it has to come back whole on loading.
  for (const StringView key : {u"", u" Cookie=sesame"}) {
    const String common = uR"( INIFile=v.ini LogActionProperties=true Variables="S\nI\nB\nP")" + key;
    const String log =
        Join(Succeeds(u"var S = text\nvar I = 42\nvar B = True\npassword P = hunter2\nvariables.save" + common), u" ");
    TTestRun load(u"var S = x\nvar I = 0\nvar B = False\npassword P = zzz\nvariables.load" + common +
                  uR"( VariableTypes="String\ninteger\nBoolean\nString")");
    EXPECT_TRUE(load.Build()) << load;
    EXPECT_THAT((std::array{load[u"S"], load[u"I"], load[u"B"], load[u"P"]}),
                ElementsAre(u"text", u"42", u"True", u"hunter2"));
    EXPECT_THAT(log + load.LogText() + FromUtf8(ReadTestFile(u"v.ini")),
                testing::Not(testing::AnyOf(HasText(u"hunter2"), HasText(u"sesame"))));
    // With a key even the ordinary variable S is enciphered, so "S=text" stands in the file only
    // in the round without one.
    EXPECT_EQ(ReadTestFile(u"v.ini").find("S=text") != std::string::npos, key.empty());
  }
}

TEST_F(Text, AVariableComesBackFromAnIniFileAsItWasSaved) {
  const String save = u"variables.save INIFile=v.ini Variables=V";
  // V is changed between saving and loading, so a load that does nothing would leave "changed"
  // behind.
  const String load =
      u"\nvariable.set VariableName=V NewValue=changed\nvariables.load INIFile=v.ini Variables=V "
      u"VariableTypes=String";
  const auto setTo = [](StringView value) {
    return u"var V = x\nvariable.set VariableName=V NewValue=\"" + ReplaceAll(value, u"\"", u"\"\"") + u"\"\n";
  };
  // Ini readers commonly strip outer blanks and quotes, and some cut at ";", so such values could
  // come back shortened if they were saved bare.
  for (const StringView value : {u"  padded  ", u"\"quoted\"", u"'single'", u"\"", u"a = b ; c"}) {
    TTestRun run(setTo(value) + save + load);
    EXPECT_TRUE(run.Build()) << run;
    EXPECT_EQ(run[u"V"], value);
  }

  // An ini file cannot hold a line break, but an enciphered value has none.
  EXPECT_THAT(Fails(setTo(uR"(a\nb)") + save),
              ElementsAre(u"Error Opening Ini File : The value of variable \"V\" has a line break, which an ini file "
                          u"cannot hold unless an encryption key enciphers the value"));
  TTestRun run(setTo(uR"(a\nb)") + save + u" Cookie=k" + load + u" Cookie=k");
  EXPECT_TRUE(run.Build()) << run;
  EXPECT_EQ(run[u"V"], u"a\r\nb");
}

TEST_F(Text, SavingAllPassesOverANameThatAnIniFileCannotHold) {
  // A line that starts with "[x]" would read as a section header instead of an entry. The name is
  // passed over with a warning, and A is still saved.
  TTestRun run(u"var [x] = 1\nvar A = 2\nvariables.save INIFile=v.ini SaveAll=true");
  EXPECT_TRUE(run.Build()) << run;
  // The environment may add warnings of its own.
  EXPECT_THAT(run.Warnings(), Contains(u"The name of variable \"[x]\" cannot stand in an ini file. It is not saved"));
  EXPECT_THAT(ReadTestFile(u"v.ini"), testing::HasSubstr("\nA=2"));
}

TEST_F(Text, LoadingMoreVariablesThanTypesNamesTheMissingLine) {
  WriteTestFile(u"v.ini", "[CZVariables]\nA=1\nB=2\n");
  const String outline = u"var A = x\nvar B = x\nvar C = x\nvariables.load INIFile=v.ini VariableTypes=String ";
  EXPECT_THAT(Fails(outline + uR"(Variables="A\nB")"),
              ElementsAre(u"Error setting variable B (VariableTypes has no line 2 to give its type: String, Integer or "
                          u"Boolean)"));
  // A name without a type fails only when there is an entry to read.
  Succeeds(outline + uR"(Variables="A\nC" FailIfVariableNotInIniFile=false)");
}

TEST_F(Text, AnEntryThatALoadCreatesStaysWrittenWhenALaterNameFails) {
  WriteTestFile(u"v.ini", "[CZVariables]\nA=old\n");
  // The load takes its names in order: A is read, B is not in the file and so is created with its
  // current value "new", and then Missing fails. What was written for B is not taken back.
  const String load =
      uR"(variables.load INIFile=v.ini Variables="A\nB\nMissing" VariableTypes="String\nString\nString")";
  EXPECT_THAT(
      Fails(u"var A = x\nvar B = new\n" + load + u" FailIfVariableNotInIniFile=false CreateVarInINIifNotExists=true"),
      ElementsAre(u"Variable not defined: Missing"));
  EXPECT_EQ(ReadTestFile(u"v.ini"), "[CZVariables]\nA=old\nB=new\n");
}

TEST_F(Text, ALineBreakCannotForgeAnIniEntry) {
  // Saved as it stands, the second line of this value would read as an entry Admin=1.
  WriteTestFile(u"f", "a\nAdmin=1");
  EXPECT_THAT(Fails(uR"(
    var A = 1
    var V = x
    textfile.read FileName=f CZVariable=V PutContentsInVar=true
    variables.save INIFile=v.ini Variables="A\nV")"),
              ElementsAre(BeginsWith(u"Error Opening Ini File : ")));
  // A comes before V and is written before V fails. grep keeps only the entries, and tr removes
  // the \r of their line ends.
  EXPECT_EQ(Sh("grep = v.ini | tr -d '\\r'"), "A=1\n");
}

TEST_F(Text, LenientReplacingKeepsUnknownNamesButNeverEmptiesTheFile) {
  const String outline =
      u"var A = 1\nvar Loop = x\ntextfile.read FileName=loop CZVariable=Loop PutContentsInVar=true "
      u"EscapeVariables=false\nvariables.replace SourceFile=f FailOnVariableErrors=false";
  // Read with EscapeVariables=false, this file gives Loop a value that refers to Loop itself, so
  // expanding it cannot come to an end.
  WriteTestFile(u"loop", "%Loop%");
  WriteTestFile(u"f", "%A% %Missing%");
  Succeeds(outline);
  EXPECT_EQ(ReadTestFile(u"f"), "1 %Missing%");
  // FailOnVariableErrors=false lets the unknown %Missing% stay, but does not cover this: the
  // action fails and leaves the file as it was, instead of writing out an expansion that has no
  // result.
  WriteTestFile(u"f", "%Loop%");
  EXPECT_THAT(Fails(outline), Contains(BeginsWith(u"Could not expand variables: ")));
  EXPECT_EQ(ReadTestFile(u"f"), "%Loop%");
}

}  // namespace
}  // namespace Norvik::FilePackage
