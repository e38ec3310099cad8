#include "Fixture.h"
#include "Platform/Rtl/Format.h"
#include "Support/ChildProcess.h"
#include "Support/ThrowAwayRoot.h"

namespace Norvik::FilePackage {
namespace {

using FileActions = TPackageTest;

/// Defines the set "S" of all files below "src".
const String DefineSet =
    uR"(
fileset.define FileSetName=S
  fileset BaseDirectory=src
    fileset.patterns Name=PATTERNLIST
      fileset.pattern Item=* Recurse=true IncludedAttributes=FilesOnly
)";

TEST_F(FileActions, CopyKeepsModesAndTimesAndPassesOverItsTarget) {
  Sh("mkdir -p src/sub src/out; cd src; touch -d 2001-02-03 Makefile run.sh sub/b; chmod 755 run.sh");
  EXPECT_THAT(Succeeds(u"file.copy FileSpec=src/*.* Target=src/out Recurse=true Force=true"),
              Contains(u"3 files copied"));
  EXPECT_EQ(Tree("src/out"), "Makefile run.sh sub sub/b ");
  EXPECT_EQ(Sh("cd src/out; stat -c '%a %y' run.sh sub/b"), Sh("cd src; stat -c '%a %y' run.sh sub/b"));
}

/// The tree of a deploy: a library's chain of links, a link to a folder, one that leads nowhere and one out of the
/// tree, modes (set-id bits, and a folder that only its owner may enter), a hidden file, a pipe and names that a shell
/// must quote.
constexpr std::string_view DeployedTree =
    R"(mkdir -p src/sub; cd src; echo lib >libx.so.1.0; ln -s libx.so.1.0 libx.so.1
  ln -s libx.so.1 libx.so; ln -s sub folder; ln -s gone dangling; ln -s ../../outside sub/out; echo r >sub/read-only
  printf '#!/bin/sh\n' >run.sh; chmod 6755 run.sh; echo h >.hidden; echo b >'with blank'; echo n >'line
break'; mkfifo pipe; find . -exec touch -h -d '2001-02-03 04:05:06.5' {} +; chmod 444 sub/read-only; chmod 700 sub)";

/// All that `diff -r` leaves out of a tree: each entry's kind, mode and link text, and the time of all but a folder.
std::string Described(const std::string& folder) {
  return Shell("cd '" + folder +
               "' && find . -mindepth 1 -printf '%y %m %P -> %l\\0' | sort -z | tr '\\0' '\\n' &&"
               "find . -mindepth 1 ! -type d -printf '%T@ %P\\0' | sort -z | tr '\\0' '\\n'")
      .Output;
}

/// Each action that copies or moves a tree makes of it what `cp -a` makes, less what it names as left out; the moves go
/// to another file system, where they copy too.
TEST_F(FileActions, ACopiedTreeIsTheTreeThatCpMakes) {
  const String& set = DefineTree;
  const struct {
    String Action;
    /// What the copy lacks of `cp -a`'s, and what stays in the source; nothing for a copy, which leaves it as it was.
    std::string Gone;
    std::optional<std::string> Left;
    String Summary;
  } cases[] = {
      {u"file.copy FileSpec=src/* Target=disk/out Recurse=true Force=true", "pipe", {}, u"11 files copied"},
      {set + u"fileset.copy FileSetName=T DestinationFolder=disk/out",
       "pipe",
       {},
       u"Finished Copying files in FileSet T"},
      {set + u"fileset.copy FileSetName=T DestinationFolder=disk/out Move=true", "pipe", "pipe",
       u"Finished Moving files in FileSet T"},
      {u"directory.move Directory=src DestinationDirectory=disk/out", "pipe", "pipe",
       u"Directory : src moved to : disk/out"},
      // Without recursion a move takes what the mask finds, a link to a folder as a link, and passes over a folder.
      {u"file.move FileSpec=src/* Target=disk/out Force=true", "pipe sub", "pipe sub sub/out sub/read-only",
       u"9 files moved"},
  };
  WithSecondFileSystem("disk", [&] {
    for (const auto& [action, gone, left, summary] : cases) {
      Sh("rm -rf src disk/*; " + std::string(DeployedTree));
      const std::string before = Described("src");
      Sh("cp -a src disk/cp && cd disk/cp && rm -r " + gone);
      TTestRun run(action);
      EXPECT_TRUE(run.Build()) << run;
      EXPECT_THAT(run.Log(), Contains(summary)) << run;
      EXPECT_THAT(run.Warnings(), Contains(testing::AllOf(HasText(u"src/pipe"), HasText(u"pipe, socket or device"))))
          << run;
      EXPECT_EQ(Sh("diff -r --no-dereference disk/cp disk/out && echo same"), "same\n") << run;
      EXPECT_EQ(Described("disk/out"), Described("disk/cp")) << run;
      if (left) {
        EXPECT_EQ(Sh("cd src && find . -mindepth 1 -printf '%P\\n' | LC_ALL=C sort | xargs"), *left + "\n") << run;
      } else {
        EXPECT_EQ(Described("src"), before) << run;
      }
    }
  });
}

TEST_F(FileActions, OnlyACopyThroughTheTreeKeepsLinks) {
  Sh("mkdir -p src/sub out; echo f >src/file; ln -s file src/link; ln -s sub src/folder; touch src/sub/x; mkfifo "
     "src/pipe;"
     "echo kept >kept; ln -s ../kept out/link");
  // Without Recurse a link is followed as `cp` follows it: into a file, or passed over as the folder it leads to.
  EXPECT_THAT(Succeeds(u"file.copy FileSpec=src/* Target=plain Force=true"),
              testing::AllOf(Contains(u"Skipping src/pipe : a pipe, socket or device is not copied"),
                             Contains(u"2 files copied")));
  EXPECT_EQ(Sh("cd plain; ls; cat link; test -L link || echo a file"), "file\nlink\nf\na file\n");
  Sh("ln -s gone src/dangling");
  EXPECT_THAT(
      Fails(u"file.copy FileSpec=src/* Target=plain Force=true"),
      ElementsAre(u"Failed to copy File : src/dangling -> plain/dangling", u"Win32 Error : No such file or directory"));

  // Through the tree a link in the target's place is replaced, and what it led to is left alone.
  EXPECT_THAT(Succeeds(u"file.copy FileSpec=src/* Target=out Recurse=true Force=true"), Contains(u"5 files copied"));
  EXPECT_EQ(Sh("cd out; readlink link folder dangling; cat ../kept"), "file\nsub\ngone\nkept\n");
}

/// A file set whose listings overlap, or that puts its files side by side, could lead a later entry through a link
/// that the copy made: that entry fails, and nothing is written where the link leads.
TEST_F(FileActions, AFileSetCopyNeverWritesThroughALinkThatItMade) {
  Sh("mkdir -p src/a data deep/data; echo safe >victim; ln -s \"$PWD/victim\" src/x; echo new >src/a/x;"
     "ln -s ../data src/folder; echo y >data/y");
  const auto set = [](StringView patterns) {
    String text = u"fileset.define FileSetName=T\n  fileset BaseDirectory=src\n    fileset.patterns Name=PATTERNLIST\n";
    for (const String& item : SplitAt(patterns, u' ')) text += u"      fileset.pattern Item=" + item + u"\n";
    return text;
  };
  const struct {
    String Action;
    String Error;
  } cases[] = {
      {set(u"x a a/x") + u"fileset.copy FileSetName=T DestinationFolder=flat RecreateHierarchy=false "
                         u"OverwriteMode=owReadOnly",
       u"Error : Destination file flat/x is a link that this copy made."},
      {set(u"folder /folder/*") + u"fileset.copy FileSetName=T DestinationFolder=deep/out",
       u"Error : Destination file deep/out/folder/y lies below the link deep/out/folder that this copy made."},
  };
  for (const auto& [action, error] : cases) EXPECT_THAT(Fails(action), ElementsAre(error));
  EXPECT_EQ(Sh("cat victim; ls deep/data; readlink flat/x deep/out/folder"),
            "safe\n" + Sh("readlink src/x") + "../data\n");
}

/// Steps that a build may take after a file set was listed: they put a link to `target` in the place of the listed
/// folder S/sub, and move the folder to S/old.
String SwapSubForALinkTo(StringView target) {
  return u"program.run ProgramName=mv Params=\"S/sub S/old\"\nprogram.run ProgramName=ln Params=\"-s " + target +
         u" S/sub\"\n";
}

/// The set's entries are reached from its base as the listing reached them. A folder that a later step swaps for a link
/// to a system folder, or an anchored pattern's folder that is such a link, leads nowhere, and nothing there is copied
/// or moves; through links to the user's own folders, in the base's way and as an anchored folder, a set still copies
/// and moves.
TEST_F(FileActions, AFileSetIsReachedAsItWasListed) {
  const auto set = [](StringView base, StringView pattern) {
    return u"fileset.define FileSetName=S\n  fileset BaseDirectory=%TestFolder%/" + base +
           u"\n    fileset.patterns Name=PATTERNLIST\n      fileset.pattern Item=" + pattern + u"\n";
  };
  const String swap = SwapSubForALinkTo(u"/etc");
  const String into = u"fileset.copy FileSetName=S DestinationFolder=%TestFolder%/out";
  const StringView files = u"* Recurse=true IncludedAttributes=FilesOnly";
  const struct {
    String Action;
    String Error;
  } attacks[] = {
      {set(u"S", files) + swap + into + u" Move=true", u"S/sub\" on its way was a folder when it was listed"},
      {set(u"S", files) + swap + into, u"S/sub\" on its way was a folder when it was listed"},
      {set(u"S", u"/e/hosts") + into + u" Move=true", u"\"S/e\" on its way is a link to \"/etc\""},
  };
  InThrowAwayRoot([&] {
    // What the runs change stays in the sandbox, below "/tmp".
    const std::string before = ThrowAwayChanges({"/tmp"});
    for (const auto& [action, error] : attacks) {
      Sh("rm -rf S out; mkdir -p S/sub; echo mine >S/sub/hosts; ln -s /etc S/e");
      TTestRun run(action);
      EXPECT_FALSE(run.Build()) << run;
      EXPECT_THAT(run.Errors(), Contains(HasText(error))) << run;
      EXPECT_EQ(ThrowAwayChanges({"/tmp"}), before) << run;
      EXPECT_EQ(Sh("find out -name hosts 2>/dev/null; cat S/old/hosts 2>/dev/null || cat S/sub/hosts"), "mine\n")
          << run;
    }
  });

  // The base through a link, and an anchored folder that is a link, both to folders of the user's.
  Sh("mkdir -p data/S/sub gen; echo a >data/S/sub/a; echo g >gen/g; ln -s data L; ln -s ../../gen data/S/gen");
  for (const StringView move : {u"", u" Move=true"}) {
    Sh("rm -rf out");
    Succeeds(set(u"L/S", u"sub/* Recurse=true") + u"      fileset.pattern Item=/gen/*\n" + into + move);
    EXPECT_EQ(Tree("out"), "gen gen/g sub sub/a ");
  }
  EXPECT_EQ(Tree("data") + Tree("gen"), "S S/gen S/sub ");
}

/// What a copy cannot read it names, with the reason.
TEST_F(FileActions, ACopyNamesWhatItCannotRead) {
  Sh("mkdir src; echo a >src/a; echo s >src/secret; chmod 000 src/secret");
  AsOrdinaryUser([&] {
    EXPECT_THAT(Fails(u"file.copy FileSpec=src/* Target=out Recurse=true Force=true"),
                ElementsAre(u"Failed to copy File : src/secret -> out/secret", u"Win32 Error : Permission denied",
                            u"1 files copied before error occurred"));
    EXPECT_THAT(Fails(DefineSet + u"fileset.copy FileSetName=S DestinationFolder=set"),
                ElementsAre(u"Error : Unable to copy file. Received Permission denied\r\nCannot copy \"src/secret\" to "
                            u"\"set/secret\". Permission denied"));
  });
}

TEST_F(FileActions, CopyRefusesWhatWouldLoseData) {
  Sh("mkdir a b; echo 1 >a/1; echo 2 >a/2; echo old >b/2; chmod 444 b/2; ln -s a link");
  EXPECT_THAT(Fails(u"file.copy FileSpec=a/1 Target=link/1"), Contains(u"Failed to copy File : a/1 -> link/1"));
  EXPECT_THAT(Fails(u"file.copy FileSpec=a/0 Target=b/0"),
              ElementsAre(u"File not found \"a/0\"",
                          u"That is " + TestPath(u"a/0") + u": a relative path starts from the current folder.",
                          u"Failing because zero files copied"));
  EXPECT_THAT(Fails(u"file.copy FileSpec=a/* Target=b"),
              ElementsAre(u"Failed to copy File : a/2 -> b/2", u"File Already Exists and is marked as Read Only",
                          u"1 files copied before error occurred"));
  EXPECT_THAT(Fails(u"file.move FileSpec=a/1 Target=b/1 FailIfExists=true"), Contains(u"File Already Exists!"));
  EXPECT_THAT(Succeeds(u"file.move FileSpec=a/* Target=b Overwrite=false FailIfZeroFiles=false"),
              Contains(u"Skipping existing file b/2"));
  EXPECT_THAT(Succeeds(u"file.move FileSpec=a/1 Target=a/1"), Contains(u"Skipping same file a/1"));
  EXPECT_EQ(Sh("cat a/1 a/2 b/2"), "1\n2\nold\n");
  // A link that leads nowhere is not written through, which would make what it names.
  Sh("ln -s ../made b/new");
  EXPECT_THAT(Fails(u"file.copy FileSpec=a/1 Target=b/new"),
              ElementsAre(u"Failed to copy File : a/1 -> b/new", u"Win32 Error : No such file or directory",
                          u"Cannot copy \"a/1\" to \"b/new\". It is a link that leads nowhere: not writing through "
                          u"dangling symlink"));
  EXPECT_EQ(Sh("ls; readlink b/new"), "a\nb\nlink\n../made\n");
  Sh("rm b/new");

  Sh("chmod 444 a/2");
  EXPECT_THAT(Succeeds(u"file.move FileSpec=a/2 Target=b/2 OverwriteReadOnly=true ClearAttributes=true"),
              Contains(u"1 files moved"));
  EXPECT_EQ(Sh("ls a; cat b/2; stat -c %a b/2"), "1\n2\n644\n");
}

TEST_F(FileActions, DeleteTakesOnlyWhatMatchesAndMayGo) {
  Sh("mkdir d; touch keep.s d/a.s d/b.S 'd/..\\keep.s' d/r d/sys; chmod 444 d/r; ln d/r other");
  EXPECT_THAT(Succeeds(u"file.delete FileSpec=d/*.s"), Contains(u"2 files deleted."));
  EXPECT_THAT(Fails(u"file.delete FileSpec=*.s FailIfNoFile=false"),
              ElementsAre(u"Unable to delete files: *.s", u"File spec must include a path"));
  EXPECT_THAT(Fails(u"file.delete FileSpec=d/r"),
              ElementsAre(u"Error deleting file : d/r", u"Error Reason: Permission denied",
                          u"Failing because 0 files deleted."));
  EXPECT_THAT(Succeeds(u"file.delete FileSpec=d/r DeleteReadOnly=true"), Contains(u"1 file deleted."));
  EXPECT_EQ(Sh("stat -c %a other"), "444\n");
  EXPECT_EQ(Tree(), "d d/b.S d/sys keep.s other ");

  Succeeds(u"file.setattributes FileSpec=d/sys SystemFile=asSet\nfile.delete FileSpec=d/*");
  EXPECT_EQ(Tree("d"), "sys ");
}

TEST_F(FileActions, FileSetMoveFollowsItsOverwriteMode) {
  Sh("mkdir -p src/a out/a; echo new >src/a/f; echo old >out/a/f; chmod 444 out/a/f");
  const String move = DefineSet + u"fileset.copy FileSetName=S DestinationFolder=out Move=true OverwriteMode=";
  EXPECT_THAT(Fails(move + u"owFail"), ElementsAre(u"Error : Destination file out/a/f already exists."));
  EXPECT_THAT(Fails(move + u"owOverwrite"), ElementsAre(u"Error : Destination file out/a/f is read only."));
  EXPECT_THAT(Succeeds(move + u"owIgnore"), Contains(u"(Destination file already exists. Skipping.)"));
  EXPECT_EQ(Sh("cat src/a/f out/a/f"), "new\nold\n");
  Succeeds(move + u"owReadOnly");
  EXPECT_EQ(Sh("ls src/a; cat out/a/f"), "new\n");
}

TEST_F(FileActions, FileSetCopyNeverWritesOutsideItsDestination) {
  Sh("mkdir src src2; touch src/a src2/b");
  EXPECT_THAT(Succeeds(DefineSet +
                       u"      fileset.pattern Item=/../src2/*\nfileset.copy FileSetName=S DestinationFolder=out/deep"),
              Contains(BeginsWith(u"WARNING : File ")));
  EXPECT_EQ(Tree("out"), "deep deep/a deep/b ");
}

TEST_F(FileActions, ReadOnlyComesAndGoesWithoutTheExecuteBits) {
  Sh("mkdir -p src/sub; touch src/sub/run; chmod 755 src/sub/run");
  Succeeds(u"file.setattributes FileSpec=src/run Recurse=true ReadOnly=asSet");
  EXPECT_EQ(Sh("stat -c %a src/sub/run"), "555\n");
  Succeeds(DefineSet + u"file.setattributes UseFileSet=true FileSetName=S ReadOnly=asClear");
  EXPECT_EQ(Sh("stat -c %a src/sub/run"), "755\n");
  EXPECT_THAT(Fails(u"file.setattributes FileSpec=src/run Hidden=asSet"),
              ElementsAre(u"No files were found matching the file spec."));
}

TEST_F(FileActions, TouchChangesOnlyWhatItIsAskedTo) {
  Sh("mkdir src; touch -d '2001-02-03 04:05:06' src/a src/b src/r; chmod 444 src/r");
  const String touch = u"file.touch DateTimeAsString=\"2020-10-11 12:13:15\" ";
  EXPECT_THAT(Succeeds(touch + u"FileSpec=src/* TouchDate=false"), Contains(u"Processed 2 file(s)"));
  Succeeds(touch + u"FileSpec=src/r TouchTime=false TouchReadOnly=true");
  EXPECT_EQ(Sh("for f in a r; do date -r src/$f '+%F %T'; done"), "2001-02-03 12:13:15\n2020-10-11 04:05:06\n");

  Sh("ln -s nowhere dead");
  TTestRun run(DefineSet + u"file.move FileSpec=dead Target=src/a\n" + touch + u"UseFileSet=true FileSetName=S");
  EXPECT_FALSE(run.Build());
  EXPECT_THAT(run.Log(), Contains(u"Processed 1 file(s) before error occurred"));
}

/// Touch reaches each entry of a set as the listing reached it: only what the set listed changes, whatever `Recurse`
/// says, and a folder swapped for a link since leads nowhere.
TEST_F(FileActions, TouchReachesWhatTheSetListed) {
  const auto set = [](StringView pattern) {
    return u"fileset.define FileSetName=S\n  fileset BaseDirectory=S\n    fileset.patterns Name=PATTERNLIST\n"
           u"      fileset.pattern Item=" +
           pattern + u"\n";
  };
  const String touch = u"file.touch DateTimeAsString=\"2020-10-11 12:13:15\" UseFileSet=true FileSetName=S ";
  const std::string old = "touch -d 2001-02-03 S/a S/sub/a S/sub S/r";
  const std::string years = "cd S; for f in a r sub sub/a; do date -r $f +%Y; done | xargs";
  Sh("mkdir -p S/sub; " + old + "; chmod 444 S/r");
  // The set lists S/a, S/r and S/sub, and not S/sub/a.
  const struct {
    String Properties;
    String Count;
    std::string Years;
  } cases[] = {
      {u"Recurse=true", u"1", "2020 2001 2001 2001\n"},
      {u"TouchOperation=toDirs", u"1", "2001 2001 2020 2001\n"},
      {u"TouchOperation=toFilesDirs TouchReadOnly=true", u"3", "2020 2020 2020 2001\n"},
  };
  for (const auto& [properties, count, touched] : cases) {
    Sh(old);
    EXPECT_THAT(Succeeds(set(u"*") + touch + properties), Contains(u"Processed " + count + u" file(s)"))
        << ToUtf8(properties);
    EXPECT_EQ(Sh(years), touched) << ToUtf8(properties);
  }

  // What a step removed since the listing is passed over.
  Sh("mkdir mine; touch -d 2001-02-03 mine/a S/gone " + old);
  TTestRun run(set(u"* Recurse=true IncludedAttributes=FilesOnly") + SwapSubForALinkTo(u"../mine") +
               u"program.run ProgramName=rm Params=S/gone\n" + touch);
  EXPECT_FALSE(run.Build()) << run;
  EXPECT_THAT(run.Errors(), ElementsAre(testing::AllOf(
                                BeginsWith(u"Error touching file: S/sub/a\r\n"),
                                HasText(u"\"S/sub\" on its way was a folder when it was listed and is a link now, "
                                        u"which is not followed"))))
      << run;
  EXPECT_THAT(run.Log(), Contains(u"Processed 1 file(s) before error occurred")) << run;
  EXPECT_EQ(Sh("date -r mine/a +%Y; date -r S/old/a +%Y; date -r S/a +%Y"), "2001\n2001\n2020\n");
}

TEST_F(FileActions, ExistsReportsByItsMode) {
  Sh("mkdir src; touch src/a.c src/b.c");
  const struct {
    StringView Properties;
    bool Succeeds;
    StringView Found, Line;
  } cases[] = {
      {u"FileOrDirectory=src", true, u"True", u"Found directory \"src\""},
      {u"FileOrDirectory=src/*.c FailIfExists=true", false, u"True",
       u"Found a match (b.c) for the File Spec (src/*.c)"},
      {u"FileOrDirectory=src/*.h ExistsMode=feIgnore", true, u"False", u"No match found for File Spec (src/*.h)"},
      {u"UseFileSpec=false FileSet=S", true, u"True", u"Found files from FileSet (S)"},
      {u"UseFileSpec=false FileSet=None", false, u"False", u"Could not find FileSet: None"}};
  for (const auto& each : cases) {
    TTestRun run(u"var Found = ?" + DefineSet + u"file.exists Variable=Found " + each.Properties);
    EXPECT_EQ(run.Build(), each.Succeeds) << run;
    EXPECT_EQ(run[u"Found"], each.Found);
    EXPECT_THAT(run.Log(), Contains(each.Line));
  }
}

/// A link to a folder is listed as the folder that it leads to, and never entered.
TEST_F(FileActions, IteratorsVisitWhatTheirOptionsAllow) {
  Sh("mkdir -p src/.git/x src/sub/deep; touch src/.h.c src/z.c src/sub/a.c src/.git/g.c; ln -s sub src/tosub;"
     "ln -s gone src/dangling");
  const std::pair<StringView, StringView> cases[] = {
      {u"file.iterate FileSpec=src/*.c Recurse=true IncludedAttributes=FilesOnly", u"src/z.c src/sub/a.c"},
      {u"file.iterate FileSpec=src/* IncludeFilePath=false", u".git .h.c dangling sub tosub z.c"},
      {u"file.iterate FileSpec=none/*", u""},
      {u"directory.iterate StartingFolder=src Recurse=true", u"src/sub src/sub/deep src/tosub"},
      {u"directory.iterate StartingFolder=src IncludeHiddenSystem=true IncludeFolderPath=false", u".git sub tosub"}};
  for (const auto& [iterator, expected] : cases) {
    TTestRun run(u"var F = \n" + iterator + u" CZVariable=F\n  log %F%");
    EXPECT_TRUE(run.Build()) << run;
    EXPECT_EQ(run.Trace(), String(expected));
  }
}

/// What references that give nothing or the root found is handed on to no child and no variable: each loop, and each
/// use of the file set whose base they start, fails with the guard's message before anything runs.
TEST_F(FileActions, NothingThatAnEmptyOrRootLeadFindsIsHandedOn) {
  Sh("mkdir src; touch src/a.c");
  const String sets =
      uR"(
fileset.define FileSetName=Etc
  fileset BaseDirectory=%Out%/etc
    fileset.patterns Name=PATTERNLIST
      fileset.pattern Item=*.conf
)";
  const auto refusal = [](StringView written, StringView which, StringView expanded) {
    const bool isEmpty = which.ends_with(u"which is empty");
    return LeadRefusal(
        Format(u"The path \"%s\" starts with %s, so nothing in \"%s\" was handed on.", written, which, expanded),
        which.substr(0, which.find(u',')), expanded, isEmpty ? TLeadRefused::Empty : TLeadRefused::NoFolder);
  };
  const String empty = u"%Out%, which is empty";
  // Each loop has a child, and a line after it that the failure skips.
  const std::pair<StringView, String> cases[] = {
      {u"file.iterate FileSpec=%Out%/etc/*.conf CZVariable=F", refusal(u"%Out%/etc/*.conf", empty, u"/etc/*.conf")},
      {u"file.iterate FileSpec=%Root%/etc/* Recurse=true CZVariable=F",
       refusal(u"%Root%/etc/*", u"%Root%, which gives \"/.\", that is \"/\"", u"/./etc/*")},
      {u"file.iterate UseFileSet=true FileSetName=Etc CZVariable=F", refusal(u"%Out%/etc", empty, u"/etc")},
      {u"file.iterate UseFileSet=true FileSetName=Etc FileSetRefreshBefore=false CZVariable=F",
       refusal(u"%Out%/etc", empty, u"/etc")},
      {u"directory.iterate StartingFolder=%Out%/usr/share/doc CZVariable=F",
       refusal(u"%Out%/usr/share/doc", empty, u"/usr/share/doc")},
      {u"textfile.iterate TextFileName=%Out%/etc/hosts CZVariable=F",
       refusal(u"%Out%/etc/hosts", empty, u"/etc/hosts")},
      {u"ini.iterate IniFilename=%Out%/etc/hosts SectionsVar=F", refusal(u"%Out%/etc/hosts", empty, u"/etc/hosts")},
      {u"fileset.tovariable FileSetName=Etc CZVariable=F", refusal(u"%Out%/etc", empty, u"/etc")},
      {u"variable.set VariableName=F NewValue=%Etc.AllFiles%", refusal(u"%Out%/etc", empty, u"/etc")}};
  for (const auto& [action, message] : cases) {
    const String child = action.find(u".iterate") == StringView::npos ? u"" : u"\n  log %F%";
    TTestRun run(u"var F = unset\nvar Out = \nvar Root = /.\n" + sets + action + child + u"\nlog %F%");
    EXPECT_FALSE(run.Build()) << run;
    EXPECT_EQ(run.Trace(), u"") << run;
    EXPECT_THAT(run.Errors(), Contains(HasText(message))) << run;
    EXPECT_EQ(run[u"F"], u"unset");
  }
  // A lead that names a folder below the root is the user's choice.
  TTestRun run(u"var F = \nvar Here = .\nfile.iterate FileSpec=%Here%/src/*.c CZVariable=F\n  log %F%");
  EXPECT_TRUE(run.Build()) << run;
  EXPECT_EQ(run.Trace(), u"./src/a.c");
}

TEST_F(FileActions, TheFileIteratorFollowsAChangingSet) {
  Sh("mkdir src; touch src/a src/b src/c");
  TTestRun run(
      u"var F = " + DefineSet +
      uR"(file.iterate CZVariable=F UseFileSet=true FileSetName=S FileSetRefreshAfterEach=true IncludeRelativePath=true Recurse=true
  log %F%
  file.move FileSpec=src/b Target=src/d FailIfZeroFiles=false)");
  EXPECT_TRUE(run.Build()) << run;
  EXPECT_EQ(run.Trace(), u"./a ./c ./d");
}

TEST_F(FileActions, ChecksumsAgreeWithOtherTools) {
  Sh("printf 123456789 >nine; printf 1 >one");
  Succeeds(
      u"file.crc FileName=nine FailIfDiffToCRC=true CompareToCRC=$CBF43926\nfile.crc FileName=nine UseDecimal=true "
      u"FailIfDiffToCRC=true CompareToCRC=3421780262");
  EXPECT_THAT(Fails(u"file.crc FileName=nine FailIfDiffToFile=true CompareToFile=one"),
              ElementsAre(u"CRC don't match", u"File 2 CRC: $83DCEFB7"));
  for (const int size : {0, 55, 56, 64, 600'001}) {
    const std::string sum = Sh("seq 200000 | head -c " + std::to_string(size) + " >f; md5sum f").substr(0, 32);
    Succeeds(u"file.md5 FileName=f FailIfDiffToMD5=true CompareToMD5=" + FromUtf8(sum));
  }
  EXPECT_THAT(
      Fails(u"variable.define CZVariable=N BasicType=btInteger DefaultValue=1\nfile.md5 FileName=one CZVariable=N"),
      ElementsAre(u"Couldn't compute MD5:", BeginsWith(u"Variable N Is of Type Integer")));
  // A file that cannot be read is named, the second apart from the first.
  Sh("mkfifo pipe");
  EXPECT_THAT(Fails(u"file.crc FileName=pipe"), ElementsAre(BeginsWith(u"Error getting crc32 : ")));
  EXPECT_THAT(Fails(u"file.crc FileName=one FailIfDiffToFile=true CompareToFile=pipe"),
              ElementsAre(BeginsWith(u"Error getting crc32 for file 2 : ")));
  EXPECT_THAT(Fails(u"file.md5 FileName=pipe"), ElementsAre(u"Hash of file pipe failed"));
}

TEST_F(FileActions, CompareDecidesTheResultOrTheChildren) {
  Sh("echo 1 >a; echo 1 >same; echo 2 >other");
  for (const bool differs : {false, true}) {
    for (const bool inverted : {false, true}) {
      const String compare = Format(u"file.compare FileA=a FileB=%s CompareSize=true Inverted=%s",
                                    differs ? u"other" : u"same", inverted ? u"true" : u"false");
      EXPECT_EQ(TTestRun(compare + u" Fail=true").Build(), differs != inverted);
      TTestRun run(compare + u"\n  log child\nlog next");
      EXPECT_TRUE(run.Build());
      EXPECT_EQ(run.Trace(), differs != inverted ? u"child next" : u"next");
    }
  }
}

}  // namespace
}  // namespace Norvik::FilePackage
