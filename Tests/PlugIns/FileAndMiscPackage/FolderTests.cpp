/*
 * Runs the folder actions on small trees that shell commands build, then compares the messages and
 * what is left on disk. Succeeds and Fails run the script text and hand back its messages, while
 * Tree() gives the remaining entries, so an empty string means that nothing stayed. Links,
 * read-only entries and existing targets are the cases in which an action could destroy more than
 * it was told to.
 */
#include "Fixture.h"
#include "Support/ChildProcess.h"
#include "Support/TestClock.h"

namespace Norvik::FilePackage {
namespace {

class FolderActions : public TPackageTest {
  const TTestClock FClock{TTestClock::TMode::Jumping};
};

TEST_F(FolderActions, CreateNeedsForceForMissingParents) {
  EXPECT_THAT(Fails(u"directory.create FileOrDirectory=a/b"),
              ElementsAre(u"Unable to create directory: a/b", u"No such file or directory"));
  // The first line makes `a\b` with its parent and the second finds it as `a/b`, so both
  // separators must lead to the same folder.
  EXPECT_THAT(Succeeds(u"directory.create FileOrDirectory=a\\b Force=true\ndirectory.create FileOrDirectory=a/b"),
              Contains(u"Directory already exists: a/b"));
}

TEST_F(FolderActions, DeletingNeverFollowsALink) {
  // `sub/dir` leads to `out`, `loop` to its own folder and `dangling` nowhere. Following the first
  // would delete `out/f`.
  const std::string tree =
      "mkdir -p out t/sub; touch out/f t/sub/f; cd t; ln -s ../out/f file; ln -s ../../out sub/dir; ln -s no dangling; "
      "ln -s . loop";
  Sh(tree);
  Succeeds(u"directory.clean Directory=t");
  EXPECT_EQ(Tree(), "out out/f t ");
  // The shell is still inside `t` here, so `../link` lands beside `t` and survives the deletion of
  // `t`. The slash in `link/` below would make the system resolve the link to `out`.
  Sh(tree + "; ln -s out ../link");
  EXPECT_THAT(Succeeds(u"directory.delete FileOrDirectory=t DeleteTree=true LogDeletedFiles=true\ndirectory.delete "
                       u"FileOrDirectory=link/ DeleteTree=true"),
              Contains(u"Deleting t/sub/f..."));
  EXPECT_EQ(Tree(), "out out/f ");
}

TEST_F(FolderActions, WhatStaysFailsTheAction) {
  Sh("mkdir -p t/sub; touch t/sub/r; chmod 444 t/sub/r");
  EXPECT_THAT(Fails(u"directory.delete FileOrDirectory=t"),
              ElementsAre(u"Error deleting directory : [Directory not empty] ", u"Failed to delete directory : t"));
  EXPECT_THAT(Fails(u"directory.delete FileOrDirectory=t DeleteTree=true"),
              Contains(BeginsWith(u"Error deleting file : [t/sub/r]")));
  // Permission bits don't hold back root, so the 555 folders block a deletion only for an ordinary
  // user.
  AsOrdinaryUser([] {
    Sh("chmod 555 t t/sub");
    EXPECT_THAT(Fails(u"directory.clean Directory=t"), Contains(u"Unable to clean directory : t"));
    Succeeds(u"directory.delete FileOrDirectory=t DeleteTree=true DeleteReadOnly=true");
  });
  EXPECT_EQ(Tree(), "");
}

TEST_F(FolderActions, MovesNeverReplaceSilently) {
  Sh("mkdir full empty; echo a >full/a; echo b >full/b");
  // A plain rename on POSIX silently replaces an empty folder, which is why `empty` is the target,
  // even with OverWriteExisting set.
  Fails(u"directory.move Directory=full DestinationDirectory=empty");
  Fails(u"file.rename SourceDirectory=full NewDirName=empty OverWriteExisting=true");
  Fails(u"file.rename RenameDir=false SourceFile=full/a NewDirName=b");
  EXPECT_THAT(Fails(u"file.rename SourceDirectory=full NewDirName=empty/x"),
              Contains(u"Error: New name contains illegal characters"));
  EXPECT_EQ(Tree(), "empty full full/a full/b ");

  // The text of `a` replaces `b`, then the folder goes to `empty/in` and on to `empty/renamed`.
  // One file is left, so `cat` prints a single "a".
  Succeeds(
      uR"(
    file.rename RenameDir=false SourceFile=full/a NewDirName=b OverWriteExisting=true
    directory.move Directory=full DestinationDirectory=empty/in
    file.rename SourceDirectory=empty/in/ NewDirName=renamed)");
  EXPECT_EQ(Sh("cat empty/renamed/*"), "a\n");
}

}  // namespace
}  // namespace Norvik::FilePackage
