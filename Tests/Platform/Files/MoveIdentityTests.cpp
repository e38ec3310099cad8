#include "Platform/Files/FileOperations.h"
#include "Support/ChildProcess.h"
#include "Support/OwnPath.h"
#include "Support/Test.h"

namespace Norvik::Os {
namespace {

using namespace Testing;

/// Each part of a copied file's status alone tells a change, to the nanosecond: a status-change time moves with every
/// write that a modification time set back hides. A folder and a link are judged by their identity alone.
TEST(MoveIdentity, EachPartOfTheStatusAloneTellsAChange) {
  const TFileStatus copied{.Size = 5, .Device = 1, .Inode = 2, .Modified = {100, 500}, .Changed = {100, 600}};
  const struct {
    const char* Change;
    std::function<void(TFileStatus&)> Apply;
    bool IsAsCopied;
  } cases[] = {
      {"size", [](TFileStatus& now) { ++now.Size; }, false},
      {"modification time", [](TFileStatus& now) { ++now.Modified.Seconds; }, false},
      {"modification time's nanoseconds", [](TFileStatus& now) { ++now.Modified.NanoSeconds; }, false},
      {"status-change time", [](TFileStatus& now) { ++now.Changed.Seconds; }, false},
      {"status-change time's nanoseconds", [](TFileStatus& now) { ++now.Changed.NanoSeconds; }, false},
      {"inode", [](TFileStatus& now) { ++now.Inode; }, false},
      {"device", [](TFileStatus& now) { ++now.Device; }, false},
      {"kind", [](TFileStatus& now) { now.Kind = TFileKind::Link; }, false},
      {"access time", [](TFileStatus& now) { ++now.Accessed.Seconds; }, true},
      {"nothing", [](TFileStatus&) {}, true},
  };
  for (const auto& [change, apply, isAsCopied] : cases) {
    TFileStatus now = copied;
    apply(now);
    EXPECT_EQ(now.IsAsCopied(copied), isAsCopied) << change;
  }
  for (const TFileKind kind : {TFileKind::Folder, TFileKind::Link}) {
    TFileStatus before = copied, now = copied;
    before.Kind = now.Kind = kind;
    now.Changed.Seconds = now.Modified.Seconds = 999;
    EXPECT_TRUE(now.IsAsCopied(before));
  }
}

/// A file written again at the same size, whose modification time is then set back to the nanosecond, stays where it
/// was and fails the move, in a tree and alone; the target holds what was copied.
TEST(MoveIdentity, ARewriteWhoseTimeIsSetBackStays) {
  WithSecondFileSystem("disk", [] {
    const std::string rewrite = "touch -r src/b stamp && printf 'B\\n' >src/b && touch -m -r stamp src/b";
    const struct {
      String Source;
      std::string Stays;
    } cases[] = {{u"src", "src src/b"}, {u"src/b", "src src/a src/b src/sub src/sub/c"}};
    for (const auto& [source, stays] : cases) {
      Shell("rm -rf src disk/*; mkdir -p src/sub; echo a >src/a; echo b >src/b; echo c >src/sub/c");
      ListenToMoves([&](StringView) { Shell(rewrite); });
      const String target = u"disk/" + ExtractFileName(source);
      try {
        MovePath(OwnPath(source), OwnPath(target), TOverwrite::Never, {}, [](const EOSError&) {});
        ADD_FAILURE() << "moved";
      } catch (const EOSError& error) {
        EXPECT_EQ(error.Code(), ESTALE);
      }
      ListenToMoves(nullptr);
      EXPECT_EQ(Shell("cat src/b; find src | LC_ALL=C sort | xargs").Output, "B\n" + stays + "\n");
      EXPECT_EQ(ReadTestFile(source == u"src" ? u"disk/src/b" : u"disk/b"), "b\n");
    }
  });
}

/// The names that share one file each go: deleting one of them moves the status-change time of the others, which is no
/// change of theirs.
TEST(MoveIdentity, NamesThatShareAFileAllGo) {
  WithSecondFileSystem("disk", [] {
    Shell("mkdir -p src/sub; echo a >src/a; ln src/a src/sub/a; ln src/a src/z");
    MovePath(OwnPath(u"src"), OwnPath(u"disk/src"));
    EXPECT_EQ(Shell("test -e src || echo gone; cd disk/src && cat a sub/a z").Output, "gone\na\na\na\n");
  });
}

}  // namespace
}  // namespace Norvik::Os
