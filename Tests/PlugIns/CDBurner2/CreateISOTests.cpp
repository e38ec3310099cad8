/*
 * Builds ISO images from file selections and file sets and examines them with 7-Zip, isoinfo and
 * xorriso instead of the code under test. Most tests follow one path: write source files, set
 * FileListStr on the action, build, then compare warnings or errors and the unpacked tree.
 * Unpacked empties and refills the folder "unpacked", so checks on that folder must come after the
 * call that fills it.
 */
#include "Fixture.h"

namespace Norvik::CDBurner2 {
namespace {

using CreateISO = TDiscTest;
using testing::ElementsAre;

TEST_F(CreateISO, WritesTheTxtFilesOfAFolderTreeWithJolietNamesAndTheLabel) {
  WriteTree();
  TTestRun run(u"iso.create ISOFile=out.iso VolumeLabel=Release_1");
  Set(run.Action(), u"FileListStr", Folder(u"src", u"*.txt"));
  ASSERT_TRUE(run.Build()) << run;
  EXPECT_THAT(run.Log(), Contains(u"ISO file writtten."));

  // Percent signs in file names must survive as they are, not be expanded as variables. The empty
  // folder is kept, while c.bin fails the mask.
  EXPECT_EQ(Unpacked("out.iso"),
            "%X%.txt 100%.txt A long name with blanks.txt empty "
            "sub sub/b.txt sub/deeper sub/deeper/d.txt ");
  // With c.bin gone, the source should equal the unpacked tree, so this compares the contents
  // where the list above compares only names.
  Sh("cd src && rm sub/c.bin && diff -r . ../unpacked");
  const std::string info = Sh("isoinfo -d -i out.iso");
  EXPECT_THAT(info, HasSubstr("Volume id: Release_1"));
  EXPECT_THAT(info, HasSubstr("Joliet with UCS level 3 found"));
}

TEST_F(CreateISO, AnOutputBehindEmptyReferencesIsRefusedBeforeTheImageIsBuilt) {
  WriteTree();
  WriteTestFile(u"out.iso", "older");
  // The variable Out is declared without a value, so the path shrinks to "../test/out.iso", a
  // place the user did not mean.
  TTestRun run(u"var Out\niso.create ISOFile=%Out%../test/out.iso");
  Set(run.Action(), u"FileListStr", Folder(u"src", u"*.txt"));
  EXPECT_FALSE(run.Build());
  EXPECT_THAT(run.Errors(),
              ElementsAre(LeadRefusal(u"The path \"%Out%../test/out.iso\" starts with %Out%, which is empty, so "
                                      u"nothing was written to \"../test/out.iso\".",
                                      u"%Out%", u"../test/out.iso")));
  // The earlier content shows that the refusal came before the output was opened for writing.
  EXPECT_EQ(ReadTestFile(u"out.iso"), "older");
}

TEST_F(CreateISO, AFileSetKeepsItsFoldersBelowTheBase) {
  WriteTree();
  // Unlike the folder selection in the first test, this one takes files only, so src/empty is not
  // in the image. The folders sub and sub/deeper appear because files lie in them.
  TTestRun run(
      uR"(
fileset.define FileSetName=S
  fileset BaseDirectory=%TestFolder%/src
    fileset.patterns Name=PATTERNLIST
      fileset.pattern Item=*.txt Recurse=true IncludedAttributes=FilesOnly
iso.create ISOFile=out.iso UseFileSet=true FileSetName=S
)");
  ASSERT_TRUE(run.Build()) << run;
  EXPECT_EQ(Unpacked("out.iso"),
            "%X%.txt 100%.txt A long name with blanks.txt sub sub/b.txt sub/deeper sub/deeper/d.txt ");
}

TEST_F(CreateISO, UdfAndABootImageComeFromGenisoimage) {
  WriteTree();
  WriteTestFile(u"boot.bin", std::string(2048, 'x'));
  TTestRun run(u"iso.create ISOFile=out.iso VolumeLabel=Boot UDFFS=true BootImage=boot.bin");
  Set(run.Action(), u"FileListStr", Folder(u"src", u"*.txt"));
  ASSERT_TRUE(run.Build()) << run;
  // Two tools are needed because each looks at a different structure: 7-Zip reports the UDF file
  // system and xorriso the boot record.
  EXPECT_THAT(Sh("7z l out.iso"), HasSubstr("Type = Udf"));
  EXPECT_THAT(Sh("xorriso -indev out.iso -report_el_torito plain 2>&1"), HasSubstr("El Torito boot img"));
  EXPECT_EQ(Unpacked("out.iso"),
            "%X%.txt 100%.txt A long name with blanks.txt empty "
            "sub sub/b.txt sub/deeper sub/deeper/d.txt ");
}

TEST_F(CreateISO, ABootImageOfLibisofsIsNoFileOfTheImage) {
  WriteTree();
  WriteTestFile(u"boot.bin", std::string(2048, 'x'));
  TTestRun run(u"iso.create ISOFile=out.iso BootImage=boot.bin");
  // The destination is the root, so b.txt loses its source folders src/sub. No boot.bin may appear
  // in the list below.
  Set(run.Action(), u"FileListStr", File(u"src/sub/b.txt"));
  ASSERT_TRUE(run.Build()) << run;
  EXPECT_THAT(Sh("xorriso -indev out.iso -report_el_torito plain 2>&1"), HasSubstr("El Torito boot img"));
  EXPECT_EQ(Unpacked("out.iso"), "[BOOT] [BOOT]/Boot-NoEmul.img b.txt ");  // how 7-Zip shows a boot record
}

TEST_F(CreateISO, ARegularExpressionPutsItsFilesSideBySideAndASecondNameIsLeftOut) {
  WriteTestFile(u"src/one/a.log", "first");
  WriteTestFile(u"src/two/a.log", "second");
  WriteTestFile(u"src/two/b.LOG", "b");
  WriteTestFile(u"src/two/c.txt", "c");
  TTestRun run(u"iso.create ISOFile=out.iso");
  // The line is spelled out because Folder always ends it with NO, and here the last field must be
  // YES for the mask to count as a regular expression. The match ignores case, so b.LOG is taken
  // too.
  Set(run.Action(), u"FileListStr", uR"("FOLDER","","src","\.log$","YES","\logs","YES")");
  ASSERT_TRUE(run.Build()) << run;
  // Both a.log files would land in /logs under one name. The first stays, and the second costs a
  // warning but not the build.
  EXPECT_THAT(run.Warnings(), ElementsAre(HasText(u"Error adding file : src/two/a.log to : /logs")));
  EXPECT_EQ(Unpacked("out.iso"), "logs logs/a.log logs/b.LOG ");
  EXPECT_EQ(ReadTestFile(u"unpacked/logs/a.log"), "first");
}

TEST_F(CreateISO, HiddenFilesAndFoldersStayOutWhenAsked) {
  WriteTestFile(u"src/a.txt", "a");
  WriteTestFile(u"src/.b.txt", "b");
  WriteTestFile(u"src/.git/c.txt", "c");
  // A leading dot marks a file or folder as hidden. Leaving out .git also leaves out c.txt, whose
  // own name is not hidden.
  for (const auto& [include, tree] : {std::pair{u"true", ".b.txt .git .git/c.txt a.txt "}, {u"false", "a.txt "}}) {
    TTestRun run(u"iso.create ISOFile=out.iso IncludeHiddenFiles=" + String(include));
    Set(run.Action(), u"FileListStr", Folder(u"src", u"*.txt"));
    ASSERT_TRUE(run.Build()) << run;
    EXPECT_EQ(Unpacked("out.iso"), tree);
  }
}

TEST_F(CreateISO, AnImageOverItsLimitFailsAndLeavesTheOldFile) {
  // The file alone has 3 MB against a limit of 1 MB, so the size check must fail whatever the
  // image adds.
  WriteTestFile(u"big.bin", std::string(3 << 20, 'b'));
  WriteTestFile(u"out.iso", "old");
  TTestRun run(u"iso.create ISOFile=out.iso FailIfBigImage=true MaxImageSize=1");
  Set(run.Action(), u"FileListStr", File(u"big.bin"));
  EXPECT_FALSE(run.Build());
  EXPECT_EQ(run.Errors(),
            (std::vector<String>{u"Image Size is too big : 3MB - Max set at 1MB", u"Failed to create ISO."}));
  EXPECT_EQ(ReadTestFile(u"out.iso"), "old");
}

TEST_F(CreateISO, AMissingFileFailsOrWarns) {
  WriteTestFile(u"a.txt", "a");
  // When a missing file is fatal, the build stops at gone.txt and never mentions the folder.
  // Otherwise it warns of both and still packs a.txt.
  for (const bool fails : {true, false}) {
    TTestRun run(u"iso.create ISOFile=out.iso FailIfFilesMissing=" + String(fails ? u"true" : u"false"));
    Set(run.Action(), u"FileListStr",
        File(u"a.txt") + LineBreak + File(u"gone.txt") + LineBreak + Folder(u"nowhere", u"*"));
    EXPECT_EQ(run.Build(), !fails) << run;
    if (fails) {
      EXPECT_EQ(run.Errors(), (std::vector<String>{u"Error: gone.txt does not exist", u"Failed to create ISO."}));
    } else {
      EXPECT_EQ(run.Warnings(),
                (std::vector<String>{u"Warning: gone.txt does not exist", u"Warning: nowhere does not exist"}));
      EXPECT_EQ(Unpacked("out.iso"), "a.txt ");
    }
  }
}

TEST_F(CreateISO, LeavesOutAFifoAndADeviceWithAWarning) {
  // Nobody writes to the FIFOs, so an image that read one would never be done.
  Sh("mkdir -p src/sub && echo a > src/a.txt && mkfifo src/fifo src/sub/fifo fifo.txt && mknod src/null c 1 3");
  // The two lists reach the special files in different ways, by walking a folder and by naming a
  // file. Lists and warnings are paired by index, so their order must match. The files in
  // subfolders are reported before those of the folder itself.
  const String lists[] = {Folder(u"src", u"*"), File(u"fifo.txt") + LineBreak + File(u"src/a.txt")};
  const std::vector<String> warnings[] = {
      {u"Warning: src/sub/fifo is a FIFO, not a regular file, and is left out",
       u"Warning: src/fifo is a FIFO, not a regular file, and is left out",
       u"Warning: src/null is a character device, not a regular file, and is left out"},
      {u"Warning: fifo.txt is a FIFO, not a regular file, and is left out"},
  };
  for (size_t index = 0; index < std::size(lists); ++index) {
    TTestRun run(u"iso.create ISOFile=out.iso");
    Set(run.Action(), u"FileListStr", lists[index]);
    ASSERT_TRUE(run.Build()) << run;
    EXPECT_EQ(run.Warnings(), warnings[index]) << run;
    // The folder sub stays although its only entry was left out.
    EXPECT_EQ(Unpacked("out.iso"), index == 0 ? "a.txt sub " : "a.txt ");
  }
}

TEST_F(CreateISO, ALinkedFolderIsFollowedUnlessItLeadsBackToAFolderAboveIt) {
  WriteTestFile(u"src/a.txt", "a");
  WriteTestFile(u"shared/s.txt", "s");
  // The link "linked" leads to a folder beside src and can be followed. The link "up" leads back
  // to src, and following it would never end.
  Sh("ln -s ../shared src/linked && mkdir src/sub && ln -s .. src/sub/up");
  TTestRun run(u"iso.create ISOFile=out.iso");
  Set(run.Action(), u"FileListStr", Folder(u"src", u"*.txt"));
  ASSERT_TRUE(run.Build()) << run;
  EXPECT_THAT(run.Log(TStatusTag::Information), Contains(u"Following linked folder: src/linked"));
  EXPECT_THAT(run.Warnings(), ElementsAre(u"Linked folder left out: src/sub/up leads back to src"));
  // The linked file is stored as a real entry below /linked, and /sub is there without "up".
  EXPECT_EQ(Sh("xorriso -indev out.iso -find / 2>/dev/null"), "'/'\n'/a.txt'\n'/linked'\n'/linked/s.txt'\n'/sub'\n");
}

TEST_F(CreateISO, AFileThatCannotBeOpenedIsReportedByItsSelection) {
  WriteTestFile(u"a.txt", "a");
  // Root reads any file, but no one opens a socket.
  Sh("python3 -c \"import socket; socket.socket(socket.AF_UNIX).bind('sock')\"");
  // The warning appears either way, and the build succeeds. The flag only adds an information
  // line, which is why the count, 0 or 1, is compared with it.
  for (const bool report : {false, true}) {
    TTestRun run(u"iso.create ISOFile=out.iso ReportFilesAdded=" + String(report ? u"true" : u"false"));
    Set(run.Action(), u"FileListStr", File(u"sock") + LineBreak + File(u"a.txt"));
    ASSERT_TRUE(run.Build()) << run;
    EXPECT_THAT(run.Warnings(), ElementsAre(u"Failed to add File: sock to : /"));
    EXPECT_EQ(std::ranges::count(run.Log(TStatusTag::Information), String(u"Failed to Add: sock to : /")), report);
    EXPECT_EQ(Unpacked("out.iso"), "a.txt ");
  }
}

}  // namespace
}  // namespace Norvik::CDBurner2
