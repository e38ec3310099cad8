/*
 * Checks the xcopy and robocopy actions without the real tools: SetUp puts scripts of those names
 * into a folder that serves as the system directory. A run leaves the arguments that its script
 * got in the file "args", which Arguments reads back as bracketed text. The tests compare switches
 * and their order, and also use the absence of "args" as proof that a refused action never started
 * its tool. The remaining tests cover exit codes, a missing tool and the exclusion file.
 */
#include "Core/Options/OptionsService.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Rtl/Format.h"
#include "Programs.h"

namespace Norvik::FilePackage {
namespace {

class CopyTools : public TPackageTest {
 protected:
  void SetUp() override {
    TPackageTest::SetUp();
    // The exit code comes from the environment variable CODE, and is 0 when that is unset or
    // empty.
    WriteStandIn(u"bin/robocopy.exe", "exit ${CODE:-0}");
    // Copies the exclusion file and notes its path while the tool runs, since the action removes
    // the file afterwards. The script looks only at the fifth argument, after source, destination,
    // /Y and /I, so a new switch before /EXCLUDE would make it miss the file.
    WriteStandIn(u"bin/xcopy", "case $5 in /EXCLUDE:*) cp \"${5#*:}\" excluded; echo \"${5#*:}\" > name; esac");
    Os::TPathUtils::SetSysDirectory(TestPath(u"bin"));
    // The reset must follow the change of directory, so that the options look for the tools in the
    // new folder.
    OptionsService().ResetRegisteredOptionsList();
  }
  // The directory is set through a static call and would otherwise outlast this test.
  void TearDown() override { Os::TPathUtils::SetSysDirectory({}); }

  /// What the tool got. The Boolean properties in `flags` are switched on.
  static std::string Arguments(StringView action, StringView flags = {}) {
    // Declares Empty without a value, so an action can show what a reference that gives nothing
    // does to its arguments.
    String outline = u"var Empty\n" + action;
    for (const String& flag : SplitAt(flags, u' ')) outline += u" " + flag + u"=true";
    Succeeds(outline);
    return ReadTestFile(u"args");
  }
};

TEST_F(CopyTools, XCopyPassesItsSwitchesInOrder) {
  // An exclusion list that expands to nothing adds no /EXCLUDE, and CopyEmptyDirectories adds no
  // /E without the recursive mode.
  EXPECT_EQ(Arguments(u"xcopy.run Source=*.* Destination=\"o t\\\" ExcludeFiles=%Empty%",
                      u"CopyEmptyDirectories OnlyArchiveFiles"),
            "[*.*][o t/][/Y][/I][/A]");
  // The flags stand in another order than the switches, so the order tested is the action's own.
  // TurnOffArchiveBit turns /A into /M, and the day number 45358 is written as month, day and
  // year: 3-7-2024.
  EXPECT_EQ(
      Arguments(u"xcopy.run Source=a Destination=b XCopyMode=mdRecursive XCopyLogMode=logQuiet ChangedAfterDate=45358",
                u"OnlyArchiveFiles TurnOffArchiveBit CopyHiddenAndSys OverwriteReadOnly CopyAttributes "
                u"OnlyFilesThatAlreadyExist CopyUsingShortNames CopyNetworkedFiles CopyNewerFiles "
                u"CopyFilesChnagedAfter Verify IgnoreErrors CopyOwnershipAndACL CopyFileAuditSettings "
                u"CopyEncryptedIfNotSupportedInDest CopyEmptyDirectories"),
      "[a][b/][/Y][/I][/Q][/S][/E][/M][/H][/R][/K][/U][/Z][/V][/C][/D][/D:3-7-2024][/N][/X][/G][/O]");
}

TEST_F(CopyTools, XCopyLeavesNoExclusionFile) {
  EXPECT_THAT(Succeeds(u"var Empty\nxcopy.run Source=a Destination=b ExcludeFiles=\"*.o\\n%Empty%\\nä\""),
              Contains(HasText(u"contains wildcard characters")));
  // The empty line is dropped, "ä" is written as "?", and the wildcard entry is kept in spite of
  // its warning.
  EXPECT_EQ(ReadTestFile(u"excluded"), "*.o\r\n?\r\n");
  EXPECT_THAT(Fails(u"xcopy.run Source=no/a Destination=b ExcludeFiles=x"),
              ElementsAre(HasText(u"starting directory")));
  // The second run failed before its tool started, so "name" still holds the first run's path. The
  // search of that folder must find neither run's file.
  EXPECT_EQ(Sh("find \"$(dirname \"$(cat name)\")\" -name 'xcp*'"), "");
}

TEST_F(CopyTools, RobocopyPassesItsSwitchesInOrder) {
  const std::string start = "[s][d][/NP][/R:10][/W:30]";
  EXPECT_EQ(Arguments(u"robocopy.copy SourceDir=s DestDir=d"), start + "[/S][/COPY:DAT]");
  // A move has /MOVE where a copy has /S and /COPY:DAT, and ExcludeLargeFiles adds nothing as no
  // size is given.
  EXPECT_EQ(Arguments(u"robocopy.move SourceDir=s DestDir=d", u"IncludeEmptyDirs ExcludeLargeFiles"),
            start + "[/MOVE]");
  // The attributes alone add no /IA, which needs DoIncludeUsingAttrib as well.
  EXPECT_EQ(Arguments(u"robocopy.mirror SourceDir=s DestDir=d IncludeFilesAttrib=[aHidden]"), start + "[/MIR]");
  EXPECT_EQ(Arguments(u"robocopy.job SourceDir=s DestDir=d JobFiles=\"a b\\n%Empty%\\nc\""),
            start + "[/JOB:a b][/JOB:c]");
  // The source and the excluded folder lose their trailing backslash, while the destination keeps
  // its own. Attributes and copy flags come out in a fixed order, not as listed: cfAuditing,cfData
  // gives /COPY:DU. The day number 45296 becomes 20240105.
  EXPECT_EQ(
      Arguments(
          uR"(robocopy.copy SourceDir="a b\" DestDir=d\ IncludeFiles="*.c\nx y" Retries=1 RetryWaitSec=2 )"
          uR"(ExtraCmdLine="/p /q\n%Empty%" LogFile="l g" IncludeFilesAttrib=[aEncrypted,aReadOnly] )"
          uR"(ExcludeFilesAttrib=[aOffline] MaxFileSizeBytes=9 MinFileSizeBytes=8 MaxAgeDate=45296 )"
          uR"(MinLADDays=7 ExcludeFiles="e f\ng" ExcludeDirs="h i\" DelayToFreeUpBandwidth=6 )"
          uR"(CopyFlags=[cfAuditing,cfData] SetAttribInCopiedFiles=[aSystem] TurnOffAttribInCopiedFiles=[aTemporary])",
          u"ReportExtraFiles SuppressFileDirSizes AppendToLogFile IncludeEmptyDirs DoIncludeUsingAttrib "
          u"ExcludeJunctionPoints ExcludeLargeFiles ExcludeSmallFiles ExcludeOldFiles ExcludeLADNewFiles "
          u"UseMinLADDays OnlyListFiles FATFileNames FATFileTimes"),
      "[a b][d\\][*.c][x y][/NP][/R:1][/W:2][/p][/q][/NS][/X][/LOG+:l g][/TEE][/S][/E][/IA:R][/IA:E][/XA:O][/XJ]"
      "[/MAX:9][/MIN:8][/MAXAGE:20240105][/MINLAD:7][/XF][e f][g][/XD][h i][/L][/IPG:6][/COPY:DU][/A+:S][/A-:T]"
      "[/FFT][/FAT]");
}

TEST_F(CopyTools, WhatTheToolChangesBehindEmptyReferencesIsRefusedBeforeItRuns) {
  const String empty = u"starts with %Empty%, which is empty, so ";
  const String root = u"starts with %Root%, which gives \"/.\", that is \"/\", so ";
  // Builds the whole expected message, so a case also fixes which reference is blamed and which
  // path it would have led to. That path keeps its "/./" and is not tidied.
  const auto refused = [](StringView sentence, StringView references, StringView meant,
                          TLeadRefused why = TLeadRefused::Empty) {
    return LeadRefusal(u"The path " + String(sentence), references, meant, why);
  };
  const std::pair<StringView, String> cases[] = {
      // A move takes the files out of its source, which is judged as a removal.
      {u"robocopy.move SourceDir=%Empty%/etc DestDir=d",
       refused(u"\"%Empty%/etc\" " + empty + u"\"/etc\" was not moved.", u"%Empty%", u"/etc")},
      {u"xcopy.run Source=a Destination=%Empty%../b",
       refused(u"\"%Empty%../b\" " + empty + u"nothing was copied to \"../b\".", u"%Empty%", u"../b")},
      {u"robocopy.mirror SourceDir=s DestDir=%Empty%/d",
       refused(u"\"%Empty%/d\" " + empty + u"\"/d\" was not cleaned.", u"%Empty%", u"/d")},
      // Quotes around a destination do not hide its lead.
      {u"robocopy.copy SourceDir=s DestDir=\"\"\"%Empty%/d\"\"\"",
       refused(u"\"%Empty%/d\" " + empty + u"nothing was copied to \"/d\".", u"%Empty%", u"/d")},
      {u"xcopy.run Source=a Destination=\"\"\"%Root%/d\"\"\"",
       refused(u"\"%Root%/d\" " + root + u"nothing was copied to \"/./d\".", u"%Root%", u"/./d",
               TLeadRefused::NoFolder)},
      // The tool writes its log file over what it held.
      {u"robocopy.copy SourceDir=s DestDir=d LogFile=%Empty%/etc/hosts",
       refused(u"\"%Empty%/etc/hosts\" " + empty + u"nothing was written to \"/etc/hosts\".", u"%Empty%",
               u"/etc/hosts")},
      {u"robocopy.job SourceDir=s DestDir=d JobFiles=j AppendToLogFile=true LogFile=\"\"\"%Root%/etc/hosts\"\"\"",
       refused(u"\"%Root%/etc/hosts\" " + root + u"nothing was written to \"/./etc/hosts\".", u"%Root%",
               u"/./etc/hosts", TLeadRefused::NoFolder)}};
  for (const auto& [action, refusal] : cases) {
    EXPECT_THAT(Fails(u"var Empty\nvar Root = /.\n" + action), ElementsAre(refusal));
    // This proves something only while no run in this test has started a tool, so an action that
    // succeeds must not be added before it.
    EXPECT_FALSE(TestPathExists(u"args"));
  }
  // No length lets a lead pass: one that names "/" only as a whole, once tidied, is refused as a destination and as a
  // log file.
  const String longRoot = u"/" + String(4'094, u'/') + u"tmp/..";
  // The value has 1 + 4,094 + 6 = 4,101 characters, more than the 4,096 of Linux's PATH_MAX, and
  // its end goes into tmp and out again. Only tidying the text as a whole shows that it means "/".
  for (const StringView action :
       {u"xcopy.run Source=a Destination=%Long%/etc", u"robocopy.copy SourceDir=s DestDir=%Long%/etc",
        u"robocopy.copy SourceDir=s DestDir=d LogFile=%Long%/etc/hosts"}) {
    EXPECT_THAT(
        Fails(u"var Long = " + longRoot + u"\n" + action),
        ElementsAre(testing::AllOf(HasText(u"starts with %Long%, which gives \"" + longRoot + u"\", that is \"/\""),
                                   HasText(u"Operation not permitted"))))
        << ToUtf8(action);
    EXPECT_FALSE(TestPathExists(u"args"));
  }
  // A mirror empties its destination of what the source lacks: never the home, nor a folder below the root.
  for (const StringView folder : {u"%HOME%", u"/usr", u"\"\"\"%Empty%/etc\"\"\""}) {
    EXPECT_THAT(Fails(u"var Empty\nrobocopy.mirror SourceDir=s DestDir=" + folder),
                ElementsAre(HasText(u"Operation not permitted")))
        << ToUtf8(folder);
    EXPECT_FALSE(TestPathExists(u"args"));
  }
}

TEST_F(CopyTools, PassAPlainLogFileAndDestinationAsTheyStand) {
  // Here names a folder below the root, so the same form of path that is refused with Empty or
  // Root passes, and the destination keeps its backslash.
  EXPECT_EQ(Arguments(u"var Here = /usr/local\nrobocopy.copy SourceDir=s DestDir=\"%Here%/a b\\\" "
                      u"LogFile=%Here%/share/r.log"),
            "[s][/usr/local/a b\\][/NP][/R:10][/W:30][/LOG:/usr/local/share/r.log][/TEE][/S][/COPY:DAT]");
  // Two trailing slashes become one.
  EXPECT_EQ(Arguments(u"xcopy.run Source=a Destination=/usr/local/bin//"), "[a][/usr/local/bin/][/Y][/I]");
}

TEST_F(CopyTools, RobocopyFailsFromCodeFourAndWithoutJobsOrTool) {
  // Codes below 4 succeed. The "Done - " line does not follow the result: 3 succeeds without it,
  // while 4, 8 and 16 fail with it.
  for (const int code : {0, 1, 2, 3, 4, 5, 8, 16}) {
    TTestRun run(Format(u"robocopy.copy SourceDir=s DestDir=d EnvironmentVariables=CODE=%d", code));
    EXPECT_EQ(run.Build(), code < 4) << run;
    EXPECT_EQ(Norvik::Contains(run.LogText(), u"Done - "), code != 3 && code != 5) << run;
  }
  EXPECT_THAT(Fails(u"robocopy.job SourceDir=s DestDir=d"), ElementsAre(HasText(u"No Robocopy jobs")));
  Sh("rm bin/robocopy.exe");
  // Without this reset the options could still hold the path of the tool just removed.
  OptionsService().ResetRegisteredOptionsList();
  EXPECT_THAT(Fails(u"robocopy.copy SourceDir=s DestDir=d"), ElementsAre(u"Target executable not specified."));
}

}  // namespace
}  // namespace Norvik::FilePackage
