#include "Fixture.h"
#include "Platform/Files/FileOperations.h"
#include "Support/ChildProcess.h"

namespace Norvik::FilePackage {
namespace {

using MadeFolders = TPackageTest;

/// A folder that only its owner may enter, folders of other modes and times, and a file too big for a small disk in
/// the folder that comes last.
constexpr std::string_view SourceTree =
    "mkdir -p src/priv src/pub/deep src/zz; echo k >src/priv/key; echo y >src/pub/y; echo x >src/pub/deep/x;"
    "head -c 1M /dev/zero >src/zz/big; chmod 700 src/priv; chmod 750 src/pub/deep;"
    "touch -d '2001-02-03 04:05:06.5' src/priv src/pub/deep src/zz; touch -d '2002-03-04 05:06:07.25' src/pub";

/// A team's folder, whose group passes to what is made in it.
constexpr std::string_view TeamFolder = "mkdir -p %1/team && chgrp 100 %1/team && chmod 2775 %1/team";

/// All that `cp -a` gives the folders below `folder` but their owner and group: each one's mode and modification time.
std::string Folders(const std::string& folder) {
  return Shell("cd '" + folder + "' && find . -mindepth 1 -type d -printf '%m %T@ %P\\n' | LC_ALL=C sort").Output;
}

std::string WithFolder(std::string_view command, const std::string& folder) {
  std::string text(command);
  for (size_t at; (at = text.find("%1")) != std::string::npos;) text.replace(at, 2, folder);
  return text;
}

struct TCase {
  String Action;
  /// Whether each file's move to another file system is heard, while the folders fill.
  bool IsHeard;
};

/// The actions that make folders below their destination, `out`.
std::vector<TCase> Cases(StringView out) {
  return {
      {u"file.copy FileSpec=src/* Target=" + out + u" Recurse=true Force=true", false},
      {DefineTree + u"fileset.copy FileSetName=T DestinationFolder=" + out, false},
      {DefineTree + u"fileset.copy FileSetName=T DestinationFolder=" + out + u" Move=true", true},
      {u"directory.move Directory=src DestinationDirectory=" + out, false},
  };
}

/// Each folder that a copy or a move to another file system makes gets the mode and time that `cp -a` and `mv` give
/// it: a 0700 folder stays 0700, a set-group-ID bit that it took from a team's folder stays, and a move's folders keep
/// their times although their files leave them. While the folders fill, none is open to anybody but its owner.
TEST_F(MadeFolders, TakeTheModeAndTimeThatCpAndMvGive) {
  WithSecondFileSystem("disk", [&] {
    for (const auto& [action, isHeard] : Cases(u"disk/team/out")) {
      Sh("rm -rf src src2 disk/*; " + std::string(SourceTree) + "; " + WithFolder(TeamFolder, "disk"));
      const bool isMove = action.find(u"move") != String::npos;
      Sh(isMove ? "cp -a src src2 && mv src2 disk/team/ref" : "cp -a src disk/team/ref");
      std::string openWhileFilling;
      if (isHeard) {
        Os::ListenToMoves(
            [&](StringView) { openWhileFilling += Shell("find disk/team/out -mindepth 1 -type d -perm /077").Output; });
      }
      TTestRun run(action);
      EXPECT_TRUE(run.Build()) << run;
      Os::ListenToMoves(nullptr);
      EXPECT_THAT(Folders("disk/team/ref"), testing::HasSubstr("2700 981173106.5000000000 priv\n"));
      EXPECT_EQ(Folders("disk/team/out"), Folders("disk/team/ref")) << run;
      EXPECT_EQ(openWhileFilling, "") << run;
    }
  });
}

/// A copy that fails on a full disk still gives the folders that it made the mode and time that `cp -a` gives them
/// after the same failure, so none is left more open than its source, nor closed for good.
TEST_F(MadeFolders, KeepTheirSourcesModesAfterAFailedCopy) {
  WithSecondFileSystem("disk", [&] {
    Sh("mkdir disk/small && mount -t tmpfs -o size=256k none disk/small");
    const std::vector<TCase> cases = Cases(u"disk/small/team/out");
    for (const auto& [action, isHeard] : std::span(cases).first(3)) {
      Sh("rm -rf src disk/small/*; " + std::string(SourceTree) + "; " + WithFolder(TeamFolder, "disk/small"));
      EXPECT_NE(Shell("cp -a src disk/small/team/ref 2>/dev/null").Status, 0);
      const std::string ref = Folders("disk/small/team/ref");
      Sh("rm -r disk/small/team/ref");
      TTestRun run(action);
      EXPECT_FALSE(run.Build()) << run;
      EXPECT_THAT(run.Errors(), Contains(HasText(u"No space left on device"))) << run;
      EXPECT_EQ(Folders("disk/small/team/out"), ref) << run;
    }
  });
}

/// A folder of the destination that is there already is not made again and keeps its mode, also where the copy was
/// told its source's status; a file in a folder's place fails the copy, which names the folder, and stays.
TEST_F(MadeFolders, LeaveWhatIsThereAndStopAtAFileInAFoldersPlace) {
  const std::vector<TCase> cases = Cases(u"out");
  for (const auto& [action, isHeard] : std::span(cases).first(3)) {
    Sh("rm -rf src out; " + std::string(SourceTree) + "; mkdir -p out/pub && chmod 711 out/pub");
    TTestRun copy(action);
    EXPECT_TRUE(copy.Build()) << copy;
    EXPECT_EQ(Shell("stat -c %a out/pub").Output, "711\n") << copy;
    EXPECT_EQ(Shell("cat out/pub/deep/x").Output, "x\n") << copy;

    Sh("rm -rf src out; " + std::string(SourceTree) + "; mkdir out && echo f >out/priv");
    TTestRun blocked(action);
    EXPECT_FALSE(blocked.Build()) << blocked;
    EXPECT_THAT(blocked.Errors(), Contains(HasText(u"out/priv"))) << blocked;
    EXPECT_EQ(Shell("cat out/priv").Output, "f\n") << blocked;
  }
}

}  // namespace
}  // namespace Norvik::FilePackage
