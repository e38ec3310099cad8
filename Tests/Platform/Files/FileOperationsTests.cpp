#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "Platform/Files/File.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/FileReader.h"
#include "Platform/Files/LockFile.h"
#include "Platform/Files/Native.h"
#include "Platform/Files/ReachedPath.h"
#include "Platform/Files/TextRewriter.h"
#include "Platform/Kernel/Environment.h"
#include "Support/ChildProcess.h"
#include "Support/OwnPath.h"
#include "Support/Swapper.h"
#include "Support/Test.h"
#include "Support/ThrowAwayRoot.h"
#include "Support/WrittenPaths.h"

namespace Norvik::Os {
namespace {

using namespace Testing;
using testing::AllOf;
using testing::ElementsAre;

/// The `errno` that `work` raises, or 0.
int ErrorOf(const std::function<void()>& work) {
  try {
    work();
  } catch (const EOSError& error) {
    return error.Code();
  }
  return 0;
}

std::string Listing() { return Shell("find . -mindepth 1 -printf '%P\\n' | LC_ALL=C sort | tr '\\n' ' '").Output; }

void WithSecondFileSystem(const std::function<void()>& work) { Testing::WithSecondFileSystem("tree/disk", work); }

TEST(Delete, ATreeOfLinksLeavesTheOutsideAlone) {
  const std::string tree = R"(mkdir -p out tree/sub; touch keep out/a 'tree/..\keep' tree/$(printf '\351')
      ln -s ../keep tree/file; ln -s ../../out tree/sub/folder; ln -s loop tree/loop; ln -s gone tree/dangling)";
  Shell(tree + "; ln -s tree link");
  CleanFolder(OwnPath(u"link"));
  EXPECT_EQ(Listing(), "keep link out out/a tree ");

  Shell(tree);
  DeleteTree(OwnPath(u"link/"));
  EXPECT_TRUE(TestPathExists(u"tree/sub/folder"));
  DeleteTree(OwnPath(u"tree/sub/.."));
  EXPECT_EQ(Listing(), "keep out out/a ");
  EXPECT_EQ(ErrorOf([] { DeleteTree(OwnPath(u"tree")); }), ENOENT);
  EXPECT_EQ(ErrorOf([] { DeleteTree(OwnPath(u"keep")); }), ENOTDIR);
}

TEST(Delete, AListedEntryIsReachedFromItsBaseThroughNoLink) {
  Shell("mkdir -p base/sub/deep out && touch base/sub/a base/sub/deep/b out/a && ln -s ../out base/link");
  const TOpenedFolder base(OwnPath(u"base/"), TLinks::Follow, TScope::Matches, u"delete");
  EXPECT_EQ(base.WayTo(TestPath(u"base/sub/a")), u"sub/a");
  EXPECT_EQ(base.WayTo(TestPath(u"base/../out/a")), std::nullopt);
  EXPECT_EQ(base.WayTo(TestPath(u"out/a")), std::nullopt);
  EXPECT_THAT(ErrorOf([&] { base.DeleteBelow(u"link/a"); }), testing::AnyOf(ELOOP, ENOTDIR));
  base.DeleteBelow(u"sub/a");
  base.DeleteBelow(u"link");  // of a link, only the link goes
  EXPECT_EQ(ErrorOf([&] { base.DeleteBelow(u"sub"); }), EISDIR);
  const TOpenedFolder sub = base.OpenBelow(u"sub");
  TDeletionObserver nobody;
  sub.Empty(TDeletion::Plain, {}, nobody);
  EXPECT_EQ(sub.Remove(), 0);
  EXPECT_EQ(Listing(), "base out out/a ");
}

/// Each listing that enters folders records how it reached an entry, and the entry is reached again the same way: when
/// a folder on the way has been swapped for a link since, nothing reads or moves what the link leads to.
TEST(Copy, AListedEntryIsReachedThroughNoLinkThatTookAFoldersPlace) {
  const std::function<TFolderEntry()> listings[] = {
      [] {
        std::optional<TFolderEntry> found;
        WalkFolder(TestPath(u"S"), [&](const TFolderEntry& entry) {
          if (entry.Name == u"f") found = entry;
          return TWalkStep::Continue;
        });
        return found.value();
      },
      [] {
        std::optional<TFolderEntry> found;
        SearchFileSpec(
            TestPath(u"S/f"),
            [&](const TFolderEntry& entry, StringView) {
              found = entry;
              return false;
            },
            AllFolders);
        return found.value();
      },
      [] {
        const TListedFolder base(TestPath(u"S"));
        const TListedFolder sub = base.Enter(base.List(u"sub").at(0));
        return sub.Enter(sub.List(u"deep").at(0)).List(u"f").at(0);
      },
  };
  const String folder = TestPath(u"S");
  const TWrittenPath led = TWrittenPaths::Led(u"%S%", folder, {{0, folder.size(), u"%S%"}});
  for (const auto& listing : listings) {
    Shell("rm -rf S other copy moved; mkdir -p S/sub/deep other/deep; echo a >S/sub/deep/f; echo b >other/deep/f");
    const TFolderEntry entry = listing();
    EXPECT_EQ(entry.Path, TestPath(u"S/sub/deep/f"));
    EXPECT_EQ(FindFileStatus(entry.Found, TLinks::Keep)->Size, 2);
    Shell("mv S/sub S/old; ln -s ../other S/sub");
    EXPECT_EQ(ErrorOf([&] { CopyFound(entry, OwnPath(u"copy"), TCopyScope::Named); }), ELOOP);
    EXPECT_EQ(ErrorOf([&] { FindFileStatus(entry.Found, TLinks::Keep); }), ELOOP);
    for (const TWrittenPath& base : {TWrittenPaths::Plain(folder), led}) {
      const TGuardedPath judged = GuardWalk(base, {}, TGuardedOperation::Move, TDepth::Tree);
      // A path written below the judgment goes through the link, and the folder that it reached so serves no entry
      // that the listing found.
      TFile(judged.Below(u"sub/deep/new"), TWriteMode::Create).Write("n\n");
      EXPECT_RAISES(EOSError, MovePath(judged.Found(entry.Found), OwnPath(u"moved")),
                    HasText(u"sub\" on its way was a folder when it was listed and is a link now"));
    }
    // Nor through a folder judged since below the one that the listing was given, which the listing entered itself.
    const TWrittenPath inner = TWrittenPaths::Led(u"%S%/sub", folder + u"/sub", {{0, folder.size(), u"%S%"}});
    EXPECT_RAISES(
        EOSError,
        MovePath(GuardWalk(inner, {}, TGuardedOperation::Move, TDepth::Tree).Found(entry.Found), OwnPath(u"moved")),
        HasText(u"sub\" on its way was a folder when it was listed and is a link now"));
    EXPECT_EQ(Shell("cat other/deep/f other/deep/new; ls copy moved 2>&1 >/dev/null | wc -l").Output, "b\nn\n2\n");
    // The folder that it was given is found by its name, as the listing found it.
    Shell("mv S/old S/sub2; rm S/sub; mv S/sub2 S/sub; mv S S3; ln -s S3 S");
    CopyFound(entry, OwnPath(u"copy"), TCopyScope::Named);
    EXPECT_EQ(ReadTestFile(u"copy"), "a\n");
    Shell("rm S; mv S3 S");
  }
}

/// The entries of one list that a copy reaches through one judgment share the folders on their way, as `cp` holds the
/// folders that it is in: a folder that is swapped for a link after an entry in it was reached is the folder that was
/// listed for the entries that follow, and never what the link leads to; a new judgment finds the link and stops.
TEST(Copy, TheEntriesOfAListShareTheFoldersOnTheirWayAndNoLinkThatTookTheirPlace) {
  Shell(
      "mkdir -p S/sub/deep S/sub/near other/deep other/near; for f in a b; do echo $f >S/sub/deep/$f; done;"
      "echo c >S/sub/near/c; echo x | tee other/deep/a other/deep/b other/near/c >/dev/null");
  const TListedFolder base(TestPath(u"S"));
  const TListedFolder sub = base.Enter(base.List(u"sub").at(0));
  const std::vector<TFolderEntry> deep = sub.Enter(sub.List(u"deep").at(0)).List();
  const TFolderEntry near = sub.Enter(sub.List(u"near").at(0)).List().at(0);
  const auto copy = [](const TFolderEntry& entry, const TGuardedPath& judged) {
    const std::optional<TFileStatus> own = FindFileStatus(entry.Found, TLinks::Keep, judged);
    CopyFound(entry.Found, own.value(), judged.Below(entry.Name), TCopyScope::Tree);
  };
  const TGuardedPath judged = GuardDestination(TWrittenPaths::Plain(TestPath(u"out")), TGuardedOperation::Copy);
  ForceDirectories(judged);
  copy(deep.at(0), judged);
  Shell("mv S/sub S/old; ln -s ../other S/sub");
  copy(deep.at(1), judged);
  copy(near, judged);
  EXPECT_EQ(Shell("cat out/a out/b out/c").Output, "a\nb\nc\n");
  const TGuardedPath again = GuardDestination(TWrittenPaths::Plain(TestPath(u"again")), TGuardedOperation::Copy);
  EXPECT_RAISES(EOSError, copy(deep.at(0), again),
                HasText(u"sub\" on its way was a folder when it was listed and is a link now"));
}

/// However deep a listing goes, the folders that one judgment holds for the entries that follow stay few, so that a
/// tree deeper than a process may hold descriptors is copied whole, at a cost that follows the number of its entries.
TEST(Copy, ADeepTreeHoldsABoundedNumberOfFoldersOpen) {
  constexpr size_t Depth = 4 * Native::HeldFolders;
  Shell("d=S; mkdir S; for i in $(seq " + std::to_string(Depth) + "); do echo $i >$d/f; mkdir $d/c; d=$d/c; done");
  std::vector<TFolderEntry> entries;
  WalkFolder(TestPath(u"S"), [&](const TFolderEntry& entry) {
    entries.push_back(entry);
    return TWalkStep::Continue;
  });
  const auto openCount = [] { return ListFolder(u"/proc/self/fd").size(); };
  const size_t before = openCount();
  size_t most = before;
  const TGuardedPath judged = GuardDestination(TWrittenPaths::Plain(TestPath(u"out")), TGuardedOperation::Copy);
  ForceDirectories(judged);
  const size_t start = TestPath(u"S/").size();
  // The walk gives the folders first and then the files from the deepest up; turned round, the files go down.
  for (const auto& order : {entries, std::vector(entries.rbegin(), entries.rend())}) {
    for (const TFolderEntry& entry : order) {
      const TGuardedPath target = judged.Below(StringView(entry.Path).substr(start));
      if (entry.IsRealFolder()) {
        ForceDirectories(target);
      } else {
        CopyFound(entry.Found, FindFileStatus(entry.Found, TLinks::Keep, judged).value(), target, TCopyScope::Tree,
                  TOverwrite::Always);
      }
      most = std::max(most, openCount());
    }
  }
  EXPECT_LE(most, before + 2 * Native::HeldFolders);
  String deepest = u"out/";
  for (size_t level = 1; level < Depth; ++level) deepest += u"c/";
  EXPECT_EQ(Shell("find out -name f | wc -l; cat " + ToUtf8(deepest) + "f").Output,
            std::to_string(Depth) + "\n" + std::to_string(Depth) + "\n");
}

/// A folder that the way below a lead entered through a link is held for the paths that follow it, but an entry that a
/// listing found there, when the folder was real, is not reached through it.
TEST(Move, AListedEntryGoesOnFromNoFolderThatTheWayEnteredThroughALink) {
  Shell("mkdir -p S/dir; touch S/dir/g S/dir/h");
  const String folder = TestPath(u"S");
  const TListedFolder base(folder);
  const std::vector<TFolderEntry> listed = base.Enter(base.List(u"dir").at(0)).List();
  Shell("mv S/dir S/real; ln -s real S/dir");
  const TWrittenPath led = TWrittenPaths::Led(u"%S%", folder, {{0, folder.size(), u"%S%"}});
  const TGuardedPath judged = GuardWalk(led, {}, TGuardedOperation::Move, TDepth::Tree);
  MovePath(judged.Below(u"dir/g"), OwnPath(u"g"));
  EXPECT_RAISES(EOSError, MovePath(judged.Found(listed.at(1).Found), OwnPath(u"h")),
                HasText(u"dir\" on its way was a folder when it was listed and is a link now"));
  EXPECT_EQ(Shell("ls S/real; ls g").Output, "h\ng\n");
}

TEST(Delete, OnlyForceRemovesWhatIsReadOnlyAndNoModeChanges) {
  Shell("mkdir -p tree/closed; touch tree/a tree/b tree/closed/c; chmod 444 tree/a; ln tree/a twin");
  EXPECT_EQ(ErrorOf([] { DeleteFile(OwnPath(u"tree/a")); }), EACCES);
  Shell("chmod 0 tree/closed");
  AsOrdinaryUser([] {
    EXPECT_RAISES(EOSError, DeleteTree(OwnPath(u"tree")), HasText(u"Permission denied"));
    EXPECT_TRUE(TestPathExists(u"tree/a") && !TestPathExists(u"tree/b"));
    DeleteTree(OwnPath(u"tree"), TDeletion::Forced);
  });
  EXPECT_EQ(Shell("stat -c '%n %a' *").Output, "twin 444\n");
}

/// The refusals of the deletion guard, each of which would wreck the machine if it failed: they run only in a
/// throw-away root, where the machine's folders are a copy.
TEST(DeletionGuard, RefusesTheRootTheFoldersBelowItAndTheHomeUnderAnyName) {
  InThrowAwayRoot([] {
    ASSERT_EQ(system("mkdir -p /srv/data/sub /srv/admin /data/me && touch /srv/data/a.o /srv/data/sub/b && "
                     "ln -s / /srv/up && ln -s /usr /srv/usr && ln -s /etc /srv/data/etc && "
                     "mkdir /srv/bound && mount --bind /usr /srv/bound && ln -s /srv/bound /srv/tobound && "
                     "sed -i 's|^root:\\([^:]*:[^:]*:[^:]*:[^:]*\\):[^:]*:|root:\\1:/srv/admin:|' /etc/passwd"),
              0);
    SetEnvironmentVariable(u"HOME", u"/data/me/");
    const std::string before = ThrowAwayChanges(), outside = ThrowAwayChanges({"/srv"});
    // What the test made in /srv, and nothing that the machine made there meanwhile.
    const auto made = [](const std::string& folders) {
      return Shell("cd " + ThrowAwayUpperLayer() + " && ls " + folders).Output;
    };

    for (const StringView path :
         {u"/", u"\\usr", u"/usr/", u"/etc", u"/work", u"/srv", u"/bin", u"/usr/bin", u"/tmp/../usr", u"/srv/up/etc",
          u"/srv/data/etc/../usr", u"/srv/bound", u"/data/me", u"/srv/admin/"}) {
      SCOPED_TRACE(ToUtf8(path));
      EXPECT_RAISES(EGuardedPath, CleanFolder(TGuardedPath::Own(Os::FixtureFile(path)), TDeletion::Forced),
                    HasText(u"Operation not permitted"));
      EXPECT_EQ(ErrorOf([&] { DeleteTree(TGuardedPath::Own(Os::FixtureFile(path)), TDeletion::Forced); }), EPERM);
      EXPECT_EQ(ErrorOf([&] { RemoveDir(TGuardedPath::Own(Os::FixtureFile(path))); }), EPERM);
      EXPECT_EQ(ErrorOf([&] { MovePath(TGuardedPath::Own(Os::FixtureFile(path)), OwnPath(u"/srv/moved")); }), EPERM);
      EXPECT_EQ(ErrorOf([&] { GuardPath(TWrittenPaths::Plain(path), TGuardedOperation::Rename); }), EPERM);
    }
    EXPECT_EQ(ErrorOf([] { DeleteFile(OwnPath(u"/bin")); }), EPERM);
    EXPECT_EQ(ErrorOf([] { MovePath(OwnPath(u"/srv/data/a.o"), OwnPath(u"/usr"), TOverwrite::Always); }), EPERM);
    // Cleaning empties what a link leads to, and the system takes ".." after a link from where it leads.
    EXPECT_EQ(ErrorOf([] { CleanFolder(OwnPath(u"/srv/usr")); }), EPERM);
    // A link to a second name of a system folder is known by what it reaches alone, as judged and as opened.
    EXPECT_EQ(
        ErrorOf([] { GuardPath(TWrittenPaths::Plain(u"/srv/tobound"), TGuardedOperation::Clean, TLinks::Follow); }),
        EPERM);
    EXPECT_EQ(ErrorOf([] { CleanFolder(OwnPath(u"/srv/tobound")); }), EPERM);
    EXPECT_EQ(ErrorOf([] { CleanFolder(OwnPath(u"/srv/data/etc/..")); }), EPERM);
    EXPECT_TRUE(IsGuardedFolder(u"/srv/data/etc/..", TLinks::Follow) && !IsGuardedFolder(u"/srv/data/etc/.."));

    // A mask that takes every name cleans its folder, and so does any search that descends.
    for (const StringView mask : {u"*", u"*.*", u"**", u"?*", u"*.?", u""}) {
      for (const StringView folder : {u"/etc/", u"/srv/up/", u"/srv/data/etc/", u"/data/me/"}) {
        SCOPED_TRACE(ToUtf8(folder + mask));
        EXPECT_EQ(ErrorOf([&] {
                    GuardFileSpec(TWrittenPaths::Plain(folder + mask), TGuardedOperation::Delete, TDepth::Folder);
                  }),
                  EPERM);
      }
      EXPECT_EQ(ErrorOf([&] {
                  GuardFileSpec(TWrittenPaths::Plain(u"/srv/data/" + mask), TGuardedOperation::Delete, TDepth::Tree);
                }),
                0);
    }
    EXPECT_EQ(
        ErrorOf([] { GuardFileSpec(TWrittenPaths::Plain(u"/etc/*.conf"), TGuardedOperation::Move, TDepth::Folder); }),
        0);
    EXPECT_EQ(
        ErrorOf([] { GuardFileSpec(TWrittenPaths::Plain(u"/etc/*.conf"), TGuardedOperation::Move, TDepth::Tree); }),
        EPERM);
    // What was opened is checked too: a mask with a literal may touch /etc as the path names it, not through a link.
    EXPECT_EQ(ErrorOf([] { TOpenedFolder(OwnPath(u"/etc/"), TLinks::Follow, TScope::Matches, u"delete"); }), 0);
    EXPECT_EQ(ErrorOf([] { TOpenedFolder(OwnPath(u"/srv/data/etc/"), TLinks::Follow, TScope::Matches, u"delete"); }),
              EPERM);
    const String masks[] = {u"*.conf"};
    EXPECT_EQ(ErrorOf([&] { GuardWalk(TWrittenPaths::Plain(u"/"), masks, TGuardedOperation::Delete, TDepth::Tree); }),
              EPERM);
    EXPECT_EQ(
        ErrorOf([&] { GuardWalk(TWrittenPaths::Plain(u"/srv/data"), masks, TGuardedOperation::Delete, TDepth::Tree); }),
        0);

    // An empty variable before a separator is refused wherever it leads, and the message names both texts.
    EXPECT_RAISES(
        EGuardedPath,
        GuardPath(TWrittenPaths::Led(u"%Out%/usr", u"/usr", {{0, 0, u"%Out%"}}), TGuardedOperation::Delete),
        HasText(LeadRefusal(u"The path \"%Out%/usr\" starts with %Out%, which is empty, so \"/usr\" was not deleted.",
                            u"%Out%", u"/usr")));
    EXPECT_RAISES(
        EGuardedPath,
        GuardFileSpec(TWrittenPaths::Led(u"$(Out.Trim)\\etc\\**", u"\\etc\\**", {{0, 0, u"$(Out.Trim)"}}),
                      TGuardedOperation::Move, TDepth::Folder),
        HasText(u"The path \"$(Out.Trim)\\etc\\**\" starts with $(Out.Trim), which is empty, so \"\\etc\\**\" was not "
                u"moved."));
    EXPECT_EQ(
        ErrorOf([] {
          GuardPath(TWrittenPaths::Led(u"%Out%/srv/data", u"/srv/data", {{0, 0, u"%Out%"}}), TGuardedOperation::Clean);
        }),
        EPERM);
    EXPECT_EQ(ThrowAwayChanges(), before);

    // Of a link, only the link goes, also when "." or ".." follow it.
    DeleteTree(OwnPath(u"/srv/usr/."));
    RemoveDir(OwnPath(u"/srv/data/etc/sub/.."));
    DeleteTree(OwnPath(u"/srv/up/"));
    EXPECT_EQ(made("srv srv/data"), "srv:\nadmin\nbound\ndata\ntobound\n\nsrv/data:\na.o\nsub\n");
    EXPECT_EQ(ThrowAwayChanges({"/srv"}), outside);

    // What lies deeper goes as before, a link in it as the link.
    Shell("ln -s /etc /srv/data/etc");
    DeleteFile(OwnPath(u"/srv/data/a.o"));
    CleanFolder(OwnPath(u"/srv/data"));
    DeleteTree(OwnPath(u"/srv/data"));
    EXPECT_EQ(made("srv"), "admin\nbound\ntobound\n");
    EXPECT_EQ(ThrowAwayChanges({"/srv"}), outside);
  });
}

// What writes over, renames, moves or removes takes only a path that the guard made, or the program's own: each of
// these compiles with one, and none with a plain string.
// clang-format off
template <typename TPath>
constexpr bool Compiles[] = {
    requires(const TPath& path) { DeleteFile(path); },
    requires(const TPath& path) { TryDeleteFile(path); },
    requires(const TPath& path) { RemoveDir(path); },
    requires(const TPath& path) { DeleteTree(path); },
    requires(const TPath& path) { CleanFolder(path); },
    requires(const TPath& path) { TOpenedFolder(path, TLinks::Keep, TScope::Everything, u"delete"); },
    requires(const TPath& path) { CopyFile(u"a", path); },
    requires(const TPath& path) { RenamePath(path, TGuardedPath::Own(Os::FixtureFile(u"b"))); },
    requires(const TPath& path) { MovePath(TGuardedPath::Own(Os::FixtureFile(u"b")), path); },
    requires(const TPath& path) { ReplaceFile(path, TBytesView()); },
    requires(const TPath& path) { TFileReplacement(path); },
    requires(const TPath& path) { TFile(path, TWriteMode::Append); },
    requires(const TPath& path) { TFile(path, TWriteMode::CreatePrivate); },
    requires(const TPath& path) { TTextRewriter(path); },
    requires(const TPath& path) { TFileWriter::SaveToFile(path, u"text"); },
};
// clang-format on
static_assert(std::ranges::all_of(Compiles<TGuardedPath>, std::identity()));
static_assert(std::ranges::none_of(Compiles<String>, std::identity()));
static_assert(std::ranges::none_of(Compiles<StringView>, std::identity()));
static_assert(!std::is_constructible_v<TGuardedPath, String> && !std::is_convertible_v<StringView, TGuardedPath>);
// The program's own paths come only from their makers (OwnPath.h): `Own` takes no text, and no text makes one.
template <typename TPath>
constexpr bool OwnTakes = requires(const TPath& path) {
  TGuardedPath::Own(path);
};
static_assert(OwnTakes<TOwnPath> && !OwnTakes<String> && !OwnTakes<StringView> && !OwnTakes<const char16_t*>);
static_assert(!std::is_constructible_v<TOwnPath, String> && !std::is_convertible_v<StringView, TOwnPath>);
// `Found` leads only to what a listing of the file layer found.
template <typename TEntry>
constexpr bool FoundTakes = requires(const TGuardedPath& folder, const TEntry& entry) {
  folder.Found(entry);
};
static_assert(FoundTakes<TFoundPath> && !FoundTakes<String> && !FoundTakes<StringView>);
// Nor is a listed entry copied by a text, which would reach it by its whole name.
template <typename TSource>
constexpr bool CopyFoundTakes = requires(const TSource& source, const TGuardedPath& target) {
  CopyFound(source, target, TCopyScope::Tree);
}
|| requires(const TSource& source, const TFileStatus& own, const TGuardedPath& target) {
  CopyFound(source, own, target, TCopyScope::Tree);
};
static_assert(CopyFoundTakes<TFolderEntry> && CopyFoundTakes<TFoundPath> && !CopyFoundTakes<String> &&
              !CopyFoundTakes<StringView>);
static_assert(!std::is_constructible_v<TFoundPath, String> && !std::is_default_constructible_v<TFoundPath>);
// Nor is there a written path but the one that the expander or a file set made, with its record.
static_assert(!std::is_constructible_v<TWrittenPath, String, TTracedText> &&
              !std::is_constructible_v<TWrittenPath, StringView> && !std::is_convertible_v<String, TWrittenPath>);

TEST(DeletionGuard, APathBuiltFromAJudgedOneStaysWhereTheLeadWasJudged) {
  const TGuardedPath judged = GuardDestination(TWrittenPaths::Plain(u"out"), TGuardedOperation::Copy);
  EXPECT_EQ(judged.Below(u"/etc/hosts").Path(), u"out//etc/hosts");
  EXPECT_EQ(judged.Below(u"a/b").Path(), u"out/a/b");
  EXPECT_EQ(GuardDestination(TWrittenPaths::Plain({}), TGuardedOperation::Copy).Below(u"etc").Path(), u"etc");
  EXPECT_EQ(TGuardedPath::Own(Os::FixtureFile(u"dir/a.txt")).Beside(u"a.bak").Path(), u"dir/a.bak");
  EXPECT_EQ(TGuardedPath::Own(Os::FixtureFile(u"dir/sub/")).Beside(u"new").Path(), u"dir/new");
  // A name that climbs, or one with a separator in it, would lead out of where the lead was judged.
  EXPECT_EQ(ErrorOf([&] { judged.Below(u"a/../../etc"); }), EPERM);
  EXPECT_EQ(ErrorOf([&] { judged.Below(u".."); }), EPERM);
  EXPECT_EQ(ErrorOf([&] { judged.Below(u"a/b").Beside(u".."); }), EPERM);
  EXPECT_EQ(ErrorOf([&] { judged.Below(u"a/b").Beside(u"c/d"); }), EPERM);
  // What the guard refuses it makes nothing of.
  const TWrittenPath behindEmpty = TWrittenPaths::Led(u"%Out%/etc/hosts", u"/etc/hosts", {{0, 0, u"%Out%"}});
  EXPECT_EQ(ErrorOf([&] { GuardDestination(behindEmpty, TGuardedOperation::Write); }), EPERM);
  EXPECT_EQ(ErrorOf([&] { GuardPath(behindEmpty, TGuardedOperation::Rename); }), EPERM);
}

TEST(DeletionGuard, ALeadsMissingFolderIsMadeWhereItsNamesSayInAnyAlphabet) {
  // Beyond ASCII a character takes more than one byte, so the names of the text and of its bytes are matched by count.
  WriteTestFile(u"there/kept");
  for (const StringView folder : {u"there/new/deeper", u"there/n\u00e9/\u00e9t\u00e9", u"\u65b0/\U0001F600x/y"}) {
    SCOPED_TRACE(ToUtf8(folder));
    const String path = TestPath(folder);
    ForceDirectories(
        GuardDestination(TWrittenPaths::Led(u"%D%", path, {{0, path.size(), u"%D%"}}), TGuardedOperation::Write));
    EXPECT_TRUE(DirectoryExists(path));
  }
  // No name holds a character 0, so a lead that holds one names no folder, not the one that its text names before it.
  const String zero = TestPath(u"there") + String(u"\0x", 2);
  const TWrittenPath led = TWrittenPaths::Led(u"%D%/f", zero + u"/f", {{0, zero.size(), u"%D%"}});
  EXPECT_EQ(ErrorOf([&] { TFile(GuardDestination(led, TGuardedOperation::Write), TWriteMode::Create); }), ENOENT);
  EXPECT_FALSE(TestPathExists(u"there/f"));
  // Only what makes folders makes those missing on its way; a file deleted or written there is not found.
  const String there = TestPath(u"there");
  const TWrittenPath below = TWrittenPaths::Led(u"%D%/gone/f", there + u"/gone/f", {{0, there.size(), u"%D%"}});
  EXPECT_EQ(ErrorOf([&] { DeleteFile(GuardPath(below, TGuardedOperation::Delete)); }), ENOENT);
  EXPECT_EQ(ErrorOf([&] { TFile(GuardDestination(below, TGuardedOperation::Write), TWriteMode::Create); }), ENOENT);
  EXPECT_FALSE(TestPathExists(u"there/gone"));
}

/// While a project runs, its folder and those above it are kept as the system's are, under any name; a search by a
/// mask that descends into them is not a deletion of them.
TEST(DeletionGuard, KeepsTheRunningProjectsFolderAndEveryFolderAboveIt) {
  InThrowAwayRoot([] {
    ASSERT_EQ(system("mkdir -p /srv/a/proj/sub /srv/b && touch /srv/a/proj/p.czp8 /srv/a/proj/sub/x.o && "
                     "ln -s /srv/a /srv/up && mount --bind /srv/a/proj /srv/b"),
              0);
    const std::string before = ThrowAwayChanges();
    {
      const TProtectedProjectFolder running(u"/srv/up/proj/p.czp8");
      const struct {
        StringView Path, Why;
      } cases[] = {{u"/srv/a/proj", u"it is the project's own folder"},
                   {u"/srv/a/proj/sub/..", u"it is the project's own folder"},
                   {u"/srv/up/proj/", u"it is the project's own folder"},
                   {u"/srv/b", u"it is the project's own folder"},
                   {u"/srv/a", u"it holds the project"},
                   {u"/srv/a/proj/..", u"it holds the project"},
                   {u"/srv/a/proj/sub/../..", u"it holds the project"}};
      for (const auto& each : cases) {
        SCOPED_TRACE(ToUtf8(each.Path));
        for (const TGuardedOperation operation : {TGuardedOperation::Delete, TGuardedOperation::Clean}) {
          EXPECT_RAISES(EGuardedPath, GuardPath(TWrittenPaths::Plain(each.Path), operation, TLinks::Follow),
                        HasText(each.Why));
        }
        EXPECT_EQ(ErrorOf([&] { DeleteTree(TGuardedPath::Own(Os::FixtureFile(each.Path)), TDeletion::Forced); }),
                  EPERM);
        EXPECT_EQ(ErrorOf([&] { CleanFolder(TGuardedPath::Own(Os::FixtureFile(each.Path)), TDeletion::Forced); }),
                  EPERM);
        EXPECT_EQ(ErrorOf([&] { MovePath(TGuardedPath::Own(Os::FixtureFile(each.Path)), OwnPath(u"/srv/moved")); }),
                  EPERM);
      }
      EXPECT_RAISES(
          EGuardedPath, GuardPath(TWrittenPaths::Plain(u"/srv/a/proj/."), TGuardedOperation::Delete),
          HasText(u"Cannot delete \"/srv/a/proj/.\": it is the project's own folder. Operation not permitted"));
      // What a walk opened is known by its identity, whatever name led there.
      const auto opened = [](const char* path) { return Native::OpenFolderAt(AT_FDCWD, path, TLinks::Follow); };
      EXPECT_TRUE(IsGuardedFolder(opened("/srv/b")) && IsGuardedFolder(opened("/srv/up")));
      EXPECT_FALSE(IsGuardedFolder(opened("/srv/a/proj/sub")));
      // A mask that takes every name cleans the folder; one that picks names does not, also as it descends.
      const String objects[] = {u"*.o"}, every[] = {u"*"};
      EXPECT_EQ(ErrorOf([] {
                  GuardFileSpec(TWrittenPaths::Plain(u"/srv/a/proj/*.*"), TGuardedOperation::Delete, TDepth::Folder);
                }),
                EPERM);
      EXPECT_EQ(ErrorOf([&] {
                  GuardWalk(TWrittenPaths::Plain(u"/srv/a"), every, TGuardedOperation::Delete, TDepth::Folder);
                }),
                EPERM);
      EXPECT_EQ(ErrorOf([] {
                  GuardFileSpec(TWrittenPaths::Plain(u"/srv/a/proj/*.o"), TGuardedOperation::Delete, TDepth::Tree);
                }),
                0);
      EXPECT_EQ(ErrorOf([&] {
                  GuardWalk(TWrittenPaths::Plain(u"/srv/a"), objects, TGuardedOperation::Delete, TDepth::Tree);
                }),
                0);
      EXPECT_EQ(ThrowAwayChanges(), before);
      // What lies below goes as before.
      DeleteTree(OwnPath(u"/srv/a/proj/sub"));
      EXPECT_EQ(Shell("ls /srv/a/proj").Output, "p.czp8\n");
    }
    CleanFolder(OwnPath(u"/srv/a/proj"));
    DeleteTree(OwnPath(u"/srv/a"));
    EXPECT_EQ(Shell("ls " + ThrowAwayUpperLayer() + "/srv").Output, "b\nup\n");
  });
}

/// Another process swaps the folder being emptied with a link to a guarded folder, again and again, between the guard's
/// look at the path and the deletion. What was opened is checked and deleted in, so each round either empties the
/// folder itself or is refused, and the guarded folder, a filled copy of /etc bound over it, stays whole.
TEST(DeletionGuard, AFolderSwappedForALinkMidwayLeadsNoDeletionOut) {
  InThrowAwayRoot([] {
    ASSERT_EQ(system("mkdir -p /srv/etc/sub /srv/race/folder && cd /srv/etc && touch a b.conf sub/c && "
                     "mount --bind /srv/etc /etc && ln -s /etc /srv/race/link"),
              0);
    const auto state = [] { return Shell("find /etc | LC_ALL=C sort | md5sum").Output; };
    const std::string before = state();
    const THandle folder(open("/srv/race/folder", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(folder);
    const auto refill = [&] {
      for (const char* name : {"a", "b.conf"}) close(openat(folder.Get(), name, O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
    };
    const auto deleteByMask = [](StringView mask) {
      const TOpenedFolder opened(OwnPath(u"/srv/race/folder/"), TLinks::Follow,
                                 TakesEveryName(mask) ? TScope::Everything : TScope::Matches, u"delete");
      for (const TFolderEntry& entry : opened.List(mask)) opened.DeleteFile(entry, TDeletion::Forced);
    };
    // Cleaning; deleting by a mask that takes every name, and by one that /etc would allow if it were named; and
    // deleting listed files from their base, as a file set does.
    const std::function<void()> rounds[] = {
        [] { CleanFolder(OwnPath(u"/srv/race/folder"), TDeletion::Forced); },
        [&] { deleteByMask(u"*.*"); },
        [&] { deleteByMask(u"*.conf"); },
        [] {
          const TOpenedFolder base(OwnPath(u"/srv/race"), TLinks::Follow, TScope::Matches, u"delete");
          for (const StringView way : {u"folder/a", u"folder/b.conf"}) base.DeleteBelow(way);
        },
    };
    int emptied = 0, failed = 0;
    {
      const TSwapper swapper("/srv/race/folder", "/srv/race/link");
      for (int round = 0; round < 300; ++round) {
        refill();
        for (const auto& work : rounds) ErrorOf(work) == 0 ? ++emptied : ++failed;
      }
      EXPECT_GT(swapper.Swaps(), 300);
    }
    EXPECT_EQ(state(), before);
    // Each outcome occurred, so the swaps did meet the deletions.
    EXPECT_GT(emptied, 0);
    EXPECT_GT(failed, 0);
  });
}

/// A path whose lead, A = "/srv/p/L", is a folder when the guard judges it and a link to "/" when the work is done,
/// as another process could swap them: each operation works in the folder that was judged, and the system's files
/// stay as they were. The swap comes between the judgment and the work, so nothing depends on timing.
TEST(DeletionGuard, ALeadSwappedForALinkAfterItsJudgmentLeadsNoOperationOut) {
  InThrowAwayRoot([] {
    const auto state = [] { return ThrowAwayChanges({"/srv/p", ToUtf8(TestFolder())}); };
    const std::string before = state();
    const auto led = [](StringView rest) {
      return TWrittenPaths::Led(u"%A%" + String(rest), u"/srv/p/L" + String(rest), {{0, 8, u"%A%"}});
    };
    const auto path = [&](StringView rest, TGuardedOperation operation, TLinks links = TLinks::Keep) {
      return [=] { return GuardPath(led(rest), operation, links); };
    };
    const auto destination = [&](StringView rest, TGuardedOperation operation) {
      return [=] { return GuardDestination(led(rest), operation); };
    };
    const std::string all = "etc etc/a.conf etc/b.conf etc/hosts usr usr/share usr/share/doc usr/share/doc/x ";
    const struct {
      const char* Operation;
      std::function<TGuardedPath()> Judge;
      std::function<void(const TGuardedPath&)> Work;
      std::string Left;  // what the judged folder holds afterwards
      std::string Hosts;
      std::string Stat{};  // the mode and time of its hosts, where they are the change
    } cases[] = {
        {"delete file", path(u"/etc/hosts", TGuardedOperation::Delete), [](auto& at) { DeleteFile(at); },
         "etc etc/a.conf etc/b.conf usr usr/share usr/share/doc usr/share/doc/x ", ""},
        {"delete tree", path(u"/usr/share/doc", TGuardedOperation::Delete),
         [](auto& at) { DeleteTree(at, TDeletion::Forced); }, "etc etc/a.conf etc/b.conf etc/hosts usr usr/share ",
         "old\n"},
        {"clean", path(u"/usr/share/", TGuardedOperation::Clean, TLinks::Follow), [](auto& at) { CleanFolder(at); },
         "etc etc/a.conf etc/b.conf etc/hosts usr usr/share ", "old\n"},
        {"delete by a mask",
         [&] { return GuardFileSpec(led(u"/etc/*.conf"), TGuardedOperation::Delete, TDepth::Folder); },
         [](auto& at) {
           const TOpenedFolder folder(at.Beside({}), TLinks::Follow, TScope::Matches, u"delete");
           for (const TFolderEntry& entry : folder.List(u"*.conf")) folder.DeleteFile(entry, TDeletion::Forced);
         },
         "etc etc/hosts usr usr/share usr/share/doc usr/share/doc/x ", "old\n"},
        {"move", path(u"/etc/hosts", TGuardedOperation::Move), [](auto& at) { MovePath(at, OwnPath(u"moved")); },
         "etc etc/a.conf etc/b.conf usr usr/share usr/share/doc usr/share/doc/x ", ""},
        {"move onto", destination(u"/etc/hosts", TGuardedOperation::Move),
         [](auto& at) { MovePath(OwnPath(u"new"), at, TOverwrite::Always); }, all, "new\n"},
        {"copy onto", destination(u"/etc/hosts", TGuardedOperation::Copy),
         [](auto& at) { CopyFile(TestPath(u"new"), at, TOverwrite::Always); }, all, "new\n"},
        {"copy anew", destination(u"/etc/new", TGuardedOperation::Copy),
         [](auto& at) { CopyFile(TestPath(u"new"), at); },
         "etc etc/a.conf etc/b.conf etc/hosts etc/new usr usr/share "
         "usr/share/doc usr/share/doc/x ",
         "old\n"},
        {"write", destination(u"/etc/hosts", TGuardedOperation::Write), [](auto& at) { ReplaceFile(at, "new\n"); }, all,
         "new\n"},
        {"write in place", destination(u"/etc/hosts", TGuardedOperation::Write),
         [](auto& at) { TFile(at, TWriteMode::Append).Write("new\n"); }, all, "old\nnew\n"},
        {"write below the way", destination(u"/etc/../etc/./hosts", TGuardedOperation::Write),
         [](auto& at) { TFile(at, TWriteMode::Create).Write("new\n"); }, all, "new\n"},
        {"set the attributes", destination(u"/etc/hosts", TGuardedOperation::Write),
         [](auto& at) { ChangeFileAttributes(at, {TFileAttribute::ReadOnly}, {}); }, all, "old\n", "444 1500000000\n"},
        {"make folders", destination(u"/etc/new/sub", TGuardedOperation::Write), [](auto& at) { ForceDirectories(at); },
         "etc etc/a.conf etc/b.conf etc/hosts etc/new etc/new/sub usr usr/share usr/share/doc usr/share/doc/x ",
         "old\n"},
        {"lock", destination(u"/etc/cz.lock", TGuardedOperation::Write),
         [](auto& at) {
           const std::unique_ptr<TLockFile> lock = TLockFile::TryAcquire(at);
           EXPECT_TRUE(lock && Shell("test -e /srv/p/judged/etc/cz.lock && ! test -e /etc/cz.lock").Status == 0);
         },
         all, "old\n"},
        {"set the time", destination(u"/etc/hosts", TGuardedOperation::Write),
         [](auto& at) {
           SetFileTime(at, TFileTime{1000000000, 0}, {});
         },
         all, "old\n", "644 1000000000\n"},
    };
    for (const auto& each : cases) {
      SCOPED_TRACE(each.Operation);
      ASSERT_EQ(Shell("rm -rf /srv/p && mkdir -p /srv/p/L/etc /srv/p/L/usr/share/doc && cd /srv/p/L && "
                      "touch etc/a.conf etc/b.conf usr/share/doc/x && echo old > etc/hosts && touch -d @1500000000 "
                      "etc/hosts && echo new > " +
                      ToUtf8(TestPath(u"new")))
                    .Status,
                0);
      const TGuardedPath judged = each.Judge();
      ASSERT_EQ(Shell("mv /srv/p/L /srv/p/judged && ln -s / /srv/p/L").Status, 0);
      each.Work(judged);
      EXPECT_EQ(Shell("cd /srv/p/judged && find . -mindepth 1 -printf '%P\\n' | LC_ALL=C sort | tr '\\n' ' '").Output,
                each.Left);
      EXPECT_EQ(Shell("cat /srv/p/judged/etc/hosts 2>/dev/null").Output, each.Hosts);
      if (!each.Stat.empty()) {
        EXPECT_EQ(Shell("stat -c '%a %Y' /srv/p/judged/etc/hosts").Output, each.Stat);
      }
      EXPECT_EQ(state(), before);
    }

    // A folder on the way that turns into a link after the judgment was entered by it: the work stays in what was
    // judged. One that was missing then and turns up as a link is judged as a link found then; a lead that names "/"
    // as it is opened is refused.
    ASSERT_EQ(Shell("rm -rf /srv/p && mkdir -p /srv/p/L/usr/share/doc/d").Status, 0);
    const TGuardedPath judged = GuardPath(led(u"/usr/share/doc"), TGuardedOperation::Delete);
    const TGuardedPath missing = GuardDestination(led(u"/new/share/doc"), TGuardedOperation::Write);
    ASSERT_EQ(Shell("mv /srv/p/L/usr /srv/p/usr && ln -s /usr /srv/p/L/usr && ln -s /usr /srv/p/L/new").Status, 0);
    DeleteTree(judged, TDeletion::Forced);
    EXPECT_EQ(Shell("ls -A /srv/p/usr/share").Output, "");
    EXPECT_RAISES(EGuardedPath, TFile(missing, TWriteMode::Create),
                  HasText(u"\"new\" on its way is a link to \"/usr\", which reaches \"/usr\""));
    EXPECT_RAISES(EGuardedPath, ForceDirectories(missing), HasText(u"\"new\" on its way is a link to \"/usr\""));
    ASSERT_EQ(Shell("rm -rf /srv/p && mkdir /srv/p && ln -s / /srv/p/L").Status, 0);
    EXPECT_RAISES(EGuardedPath, GuardPath(led(u"/usr/share/doc"), TGuardedOperation::Delete),
                  HasText(u"which gives \"/srv/p/L\", that is \"/\""));
    // So is one longer than the system takes as a name, which only what was opened, name by name, shows to be "/".
    String deep = u"/srv/p/L";
    while (deep.size() <= 4096) deep += u"/srv/p/L";
    EXPECT_RAISES(EGuardedPath,
                  GuardPath(TWrittenPaths::Led(u"%A%/etc/hosts", deep + u"/etc/hosts", {{0, deep.size(), u"%A%"}}),
                            TGuardedOperation::Delete),
                  HasText(u"/srv/p/L\", that is \"/\""));
    EXPECT_EQ(state(), before);
  });
}

/// A link on the way below a lead is judged as a value that names what it reaches: one that reaches "/" or one of the
/// system's own folders directly below it, known by identity ("/proc/self/fd/N" of an open "/etc", a bind mount of
/// "/etc", "/usr/libx32" that "/libx32" leads to), refuses every change below it; below any other folder ("/tmp",
/// "/scratch", a home, the project's folder, the one above it) the path is what it is written out: what lies below is
/// the build's, while a change of the folder itself is refused by the first rule.
TEST(DeletionGuard, ALinkOnTheWayIsJudgedAsTheValueThatItReaches) {
  InThrowAwayRoot([] {
    ASSERT_EQ(Shell("mkdir -p /srv/p/real/sub /srv/bound /scratch /usr/libx32 /home/u && rm -rf /libx32 && "
                    "ln -s usr/libx32 /libx32 && mount --bind /etc /srv/bound && cd /srv/p && ln -s / root && "
                    "ln -s /srv/bound bound && ln -s real/sub sub && ln -s /home/u home && ln -s /usr/libx32 lx && "
                    "ln -s /scratch scratch && ln -s /tmp tmp && ln -s . compat && ln -s .. deps && ln -s /etc etc")
                  .Status,
              0);
    SetEnvironmentVariable(u"HOME", u"/home/u");
    const TProtectedProjectFolder running(u"/srv/p/p.czp8");
    const THandle etc = Native::OpenFolderAt(AT_FDCWD, "/etc", TLinks::Follow);
    const String fd = FromUtf8(std::to_string(etc.Get()));
    const auto led = [](StringView value, StringView rest) {
      return TWrittenPaths::Led(u"%A%" + String(rest), String(value) + String(rest), {{0, value.size(), u"%A%"}});
    };
    const struct {
      String Value, Rest, Link, Reaches;
    } refused[] = {
        {u"/proc/self", u"/fd/" + fd + u"/hosts", u"fd/" + fd, u"/etc"},
        {u"/srv/p", u"/root/etc/hosts", u"root", u"/"},
        {u"/srv/p", u"/bound/hosts", u"bound", u"/srv/bound"},
        {u"/srv/p", u"/lx/x.so", u"lx", u"/usr/libx32"},
        {u"/srv/p", u"/compat/etc/hosts", u"compat/etc", u"/etc"},
    };
    for (const auto& each : refused) {
      SCOPED_TRACE(ToUtf8(each.Rest));
      const String message = u"\"" + String(each.Link) + u"\" on its way is a link to";
      for (const TGuardedOperation operation : {TGuardedOperation::Write, TGuardedOperation::Delete}) {
        EXPECT_RAISES(EGuardedPath, GuardDestination(led(each.Value, each.Rest), operation),
                      AllOf(HasText(message), HasText(u"which reaches \"" + String(each.Reaches) + u"\""),
                            HasText(u"one of the system's own folders directly below it")));
      }
    }
    // Below a link to any other folder, each change goes through and lands where the path written out leads.
    ASSERT_EQ(Shell("mkdir -p /scratch/job /tmp/job/myproj /srv/p/out/old /srv/mylib/build /home/u/bin && "
                    "touch /tmp/job/myproj/a /srv/p/out/old/b /srv/mylib/build/c")
                  .Status,
              0);
    TFile(GuardDestination(led(u"/srv/p", u"/scratch/job/log"), TGuardedOperation::Write), TWriteMode::Create)
        .Write("s\n");
    ForceDirectories(GuardDestination(led(u"/srv/p", u"/home/bin/new"), TGuardedOperation::Write));
    DeleteTree(GuardPath(led(u"/srv/p", u"/tmp/job/myproj"), TGuardedOperation::Delete));
    DeleteTree(GuardPath(led(u"/srv/p", u"/compat/out/old"), TGuardedOperation::Delete));
    CleanFolder(GuardPath(led(u"/srv/p", u"/deps/mylib/build"), TGuardedOperation::Clean, TLinks::Follow));
    TFile(GuardDestination(led(u"/srv/p", u"/sub/file"), TGuardedOperation::Write), TWriteMode::Create).Write("y\n");
    EXPECT_EQ(Shell("cat /scratch/job/log /srv/p/real/sub/file; ls -d /home/u/bin/new; ls /tmp/job /srv/p/out "
                    "/srv/mylib/build")
                  .Output,
              "s\ny\n/home/u/bin/new\n/srv/mylib/build:\n\n/srv/p/out:\n\n/tmp/job:\n");
    // The folder that such a link reaches is itself kept as it is written out.
    for (const StringView link : {u"/scratch", u"/tmp", u"/home", u"/compat", u"/deps"}) {
      SCOPED_TRACE(ToUtf8(link));
      EXPECT_EQ(ErrorOf([&] { GuardPath(led(u"/srv/p", link), TGuardedOperation::Clean, TLinks::Follow); }), EPERM);
    }
  });
}

/// A link on the way is judged wherever the way goes: after a ".." that climbs out of the lead's folder, after a lead
/// whose missing folder is climbed again, in the text of a lead's own value, and as the last name of a folder handed
/// to a program. A ".." is entered as the system enters it, so the work lands where the path written out leads.
TEST(DeletionGuard, ALinkIsJudgedWhereverTheWayGoes) {
  InThrowAwayRoot([] {
    ASSERT_EQ(Shell("mkdir -p /srv/p/build /srv/p/ok /srv/q/inner /scratch && cd /srv/p && ln -s / cur && "
                    "ln -s /etc etc && ln -s /usr L && ln -s /srv/q/inner build/up && ln -s /scratch scratch && "
                    "touch /srv/q/x build/x")
                  .Status,
              0);
    const auto state = [] { return ThrowAwayChanges({"/srv"}); };
    const std::string before = state();
    const auto led = [](StringView value, StringView rest) {
      return TWrittenPaths::Led(u"%A%" + String(rest), String(value) + String(rest), {{0, value.size(), u"%A%"}});
    };
    // A = "%B%/L" with B = "/srv/p": "L" is on the way of "%A%/share/doc" as of "%B%/L/share/doc".
    const auto inValue = [](StringView link, StringView rest) {
      const String value = u"/srv/p/" + String(link);
      const Os::TTrace source = TWrittenPaths::Value(u"%B%/" + String(link), {{0, 6, u"%B%"}});
      return TWrittenPaths::Led(u"%A%" + String(rest), value + String(rest), {{0, value.size(), u"%A%", source}});
    };
    const String confs[] = {u"*.conf"};
    const struct {
      const char* Shape;
      std::function<TGuardedPath()> Judge;
      StringView Link;
    } refused[] = {
        {"a .. out of the lead's folder",
         [&] { return GuardPath(led(u"/srv/p/build", u"/../cur/usr/share/doc"), TGuardedOperation::Delete); },
         u"../cur"},
        {"a .. out of the lead's folder, cleaned",
         [&] { return GuardPath(led(u"/srv/p/build", u"/../cur/etc/ssl"), TGuardedOperation::Clean, TLinks::Follow); },
         u"../cur"},
        {"a missing folder of the lead climbed",
         [&] { return GuardDestination(led(u"/srv/p/new/..", u"/cur/etc/hosts"), TGuardedOperation::Write); }, u"cur"},
        {"a missing folder on the way climbed",
         [&] { return GuardPath(led(u"/srv/p", u"/new/../cur/etc/hosts"), TGuardedOperation::Delete); }, u"new/../cur"},
        {"a link in the lead's value",
         [&] { return GuardPath(inValue(u"L", u"/share/doc"), TGuardedOperation::Delete); }, u"L"},
        {"a handed folder's last name", [&] { return GuardHandedFolder(led(u"/srv/p", u"/cur")).Path(); }, u"cur"},
        {"a handed folder's last name to /etc", [&] { return GuardHandedFolder(led(u"/srv/p", u"/etc")).Path(); },
         u"etc"},
        {"a walk's folder, which the walk enters",
         [&] { return GuardWalk(led(u"/srv/p", u"/etc"), confs, TGuardedOperation::Delete, TDepth::Folder); }, u"etc"},
    };
    for (const auto& each : refused) {
      SCOPED_TRACE(each.Shape);
      EXPECT_RAISES(EGuardedPath, each.Judge(), HasText(u"\"" + String(each.Link) + u"\" on its way is a link to"));
    }
    // What the system reaches through a ".." after a link is where the work goes; a missing folder climbed again is not
    // made; the last name of an entry is the entry; a handed folder below any other folder goes through.
    DeleteFile(GuardPath(led(u"/srv/p/build", u"/up/../x"), TGuardedOperation::Delete));
    ForceDirectories(GuardDestination(led(u"/srv/p/new/..", u"/ok/made"), TGuardedOperation::Write));
    EXPECT_EQ(GuardDestination(led(u"/srv/p", u"/etc"), TGuardedOperation::Write).Path(), u"/srv/p/etc");
    EXPECT_EQ(GuardHandedFolder(led(u"/srv/p", u"/scratch")).Path().Path(), u"/srv/p/scratch");
    EXPECT_EQ(GuardWalk(led(u"/srv/p", u"/scratch"), confs, TGuardedOperation::Delete, TDepth::Folder).Path(),
              u"/srv/p/scratch");
    EXPECT_EQ(GuardPath(inValue(u"ok", u"/made"), TGuardedOperation::Delete).Path(), u"/srv/p/ok/made");
    EXPECT_EQ(Shell("ls /srv/q /srv/p/build /srv/p/ok; test -e /srv/p/new || echo none").Output,
              "/srv/p/build:\nup\nx\n\n/srv/p/ok:\nmade\n\n/srv/q:\ninner\nnone\n");
    EXPECT_EQ(state(), before);
  });
}

/// Once a link has been followed, a ".." climbs out of what the link reached, not out of what the text names: every
/// folder that it climbs into is judged by identity as a link to it would be, at every door and also where the link
/// stands in the lead's own value, while a ".." that stays below any other folder goes on as the system resolves it.
TEST(DeletionGuard, AClimbAfterALinkIsJudgedWhereItLands) {
  InThrowAwayRoot([] {
    ASSERT_EQ(Shell("mkdir -p /srv/p /srv/q /tmp/job /usr/local /var/tmp/deep /home/u && cd /srv/p && "
                    "ln -s /tmp scratch && ln -s /usr/local L && ln -s /var/tmp V && ln -s /var/tmp/deep D && "
                    "ln -s /home/u home && ln -s / cur && ln -s /srv/q two && ln -s /tmp /srv/q/scratch && "
                    "touch /etc/a.conf")
                  .Status,
              0);
    SetEnvironmentVariable(u"HOME", u"/home/u");
    // It writes below "/tmp" and the home, where the links let it.
    const auto state = [] { return ThrowAwayChanges({"/tmp", "/home"}); };
    const std::string before = state();
    const auto led = [](StringView value, StringView rest) {
      return TWrittenPaths::Led(u"%A%" + String(rest), String(value) + String(rest), {{0, value.size(), u"%A%"}});
    };
    // A = "%B%/scratch" with B = "/srv/p": the link is on the way as in "%B%/scratch/../etc".
    const auto inValue = [](StringView rest) {
      const String value = u"/srv/p/scratch";
      const Os::TTrace source = TWrittenPaths::Value(u"%B%/scratch", {{0, 6, u"%B%"}});
      return TWrittenPaths::Led(u"%A%" + String(rest), value + String(rest), {{0, value.size(), u"%A%", source}});
    };
    using enum TGuardedOperation;
    const struct {
      const char* Shape;
      std::function<void()> Judge;
      StringView Climb, Link, Into;
    } refused[] = {
        {"a file deleted", [&] { GuardPath(led(u"/srv/p", u"/scratch/../etc/hosts"), Delete); }, u"scratch/..",
         u"scratch", u"/"},
        {"a mask", [&] { GuardFileSpec(led(u"/srv/p", u"/scratch/../etc/*.conf"), Delete, TDepth::Folder); },
         u"scratch/..", u"scratch", u"/"},
        {"a walk", [&] { GuardWalk(led(u"/srv/p", u"/scratch/../etc/ssl"), {}, Delete, TDepth::Tree); }, u"scratch/..",
         u"scratch", u"/"},
        {"a destination", [&] { GuardDestination(led(u"/srv/p", u"/scratch/../etc/"), Copy); }, u"scratch/..",
         u"scratch", u"/"},
        {"a handed folder", [&] { GuardHandedFolder(led(u"/srv/p", u"/scratch/../etc")); }, u"scratch/..", u"scratch",
         u"/"},
        {"a source", [&] { GuardSource(led(u"/srv/p", u"/scratch/../etc/*.conf")); }, u"scratch/..", u"scratch", u"/"},
        {"into /usr", [&] { GuardPath(led(u"/srv/p", u"/L/../share/doc"), Delete); }, u"L/..", u"L", u"/usr"},
        {"into /var", [&] { GuardDestination(led(u"/srv/p", u"/V/../../etc/hosts"), Write); }, u"V/..", u"V", u"/var"},
        {"a second climb", [&] { GuardPath(led(u"/srv/p", u"/D/../../x"), Delete); }, u"D/../..", u"D", u"/var"},
        {"past a missing folder", [&] { GuardPath(led(u"/srv/p", u"/scratch/new/../../etc/hosts"), Delete); },
         u"scratch/new/../..", u"scratch", u"/"},
        {"a link in the lead's value", [&] { GuardPath(inValue(u"/../etc/hosts"), Delete); }, u"scratch/..", u"scratch",
         u"/"},
        {"a link that is the lead's value", [&] { GuardPath(led(u"/srv/p/scratch", u"/../etc/hosts"), Delete); }, u"..",
         u"/srv/p/scratch", u"/"},
        {"the last of two links in the lead's value",
         [&] { GuardPath(led(u"/srv/p/two/scratch", u"/../etc/hosts"), Delete); }, u"..", u"/srv/p/two/scratch", u"/"},
        {"a climb in the lead's value",
         [&] { GuardDestination(led(u"/srv/p/scratch/../usr/local", u"/bin/x"), Write); }, u"/srv/p/scratch/..",
         u"/srv/p/scratch", u"/"},
        {"a name from / after a link in the lead's value",
         [&] { GuardDestination(led(u"/srv/p/cur/usr/local", u"/bin/x"), Write); }, u"/srv/p/cur/usr", u"/srv/p/cur",
         u"/usr"},
    };
    for (const auto& each : refused) {
      SCOPED_TRACE(each.Shape);
      EXPECT_RAISES(
          EGuardedPath, each.Judge(),
          AllOf(HasText(u"\"" + String(each.Climb) + u"\" on its way "),
                HasText(u", after \"" + String(each.Link) + u"\", a link to"),
                HasText(u"into \"" + String(each.Into) + u"\", the root or one of the system's own folders")));
    }
    // Still below the link's target the path goes on as the system resolves it; a ".." to the folder that a link
    // reached is refused as that folder itself is, naming the link.
    TFile(GuardDestination(led(u"/srv/p", u"/scratch/job/../out.txt"), Write), TWriteMode::Create).Write("o\n");
    ForceDirectories(GuardDestination(led(u"/srv/p", u"/home/new/../made"), Write));
    EXPECT_EQ(Shell("cat /tmp/out.txt; ls /home/u").Output, "o\nmade\n");
    EXPECT_RAISES(EGuardedPath, GuardPath(led(u"/srv/p", u"/scratch/job/../.."), Clean, TLinks::Follow),
                  AllOf(HasText(u"Cannot clean"), HasText(u"the root or a folder directly below it")));
    EXPECT_RAISES(EGuardedPath, GuardFileSpec(led(u"/srv/p", u"/home/*"), Delete, TDepth::Folder),
                  HasText(u"\"/srv/p/home\" on its way is a link to \"/home/u\", which reaches \"/home/u\", a home, "
                          u"which is kept"));
    EXPECT_EQ(state(), before);
  });
}

/// A file named through a link to a kept folder, a home or the project's, is the file named directly: it is deleted,
/// while a mask that takes every name there is refused by the first rule, naming the link. The system's own folders
/// stay kept from a link in a lead's own value, as from one at the end of a path written out.
TEST(DeletionGuard, OneFileThroughALinkToAKeptFolderIsTheFileNamedDirectly) {
  InThrowAwayRoot([] {
    ASSERT_EQ(Shell("mkdir -p /srv/p /home/u && cd /srv/p && ln -s /home/u home && ln -s . self && ln -s /etc etc && "
                    "touch /home/u/f.txt keep.txt /etc/a.conf")
                  .Status,
              0);
    SetEnvironmentVariable(u"HOME", u"/home/u");
    const TProtectedProjectFolder running(u"/srv/p/p.czp8");
    const auto led = [](StringView value, StringView rest) {
      return TWrittenPaths::Led(u"%A%" + String(rest), String(value) + String(rest), {{0, value.size(), u"%A%"}});
    };
    const auto deleteMatches = [](const TGuardedPath& spec) {
      const TOpenedFolder folder(spec.Beside({}), TLinks::Follow, TScope::Matches, u"delete");
      for (const TFolderEntry& entry : folder.List(ExtractFileName(spec.Path())))
        folder.DeleteFile(entry, TDeletion::Plain);
    };
    using enum TGuardedOperation;
    deleteMatches(GuardFileSpec(led(u"/srv/p", u"/home/f.txt"), Delete, TDepth::Folder));
    deleteMatches(GuardFileSpec(led(u"/srv/p", u"/self/keep.txt"), Delete, TDepth::Folder));
    EXPECT_EQ(Shell("ls /home/u /srv/p").Output, "/home/u:\n\n/srv/p:\netc\nhome\nself\n");
    EXPECT_RAISES(EGuardedPath, GuardFileSpec(led(u"/srv/p", u"/self/*"), Delete, TDepth::Folder),
                  HasText(u"\"/srv/p/self\" on its way is a link to \".\", which reaches \"/srv/p\", the project's own "
                          u"folder, which is kept"));
    EXPECT_EQ(ErrorOf([&] { deleteMatches(GuardFileSpec(led(u"/srv/p/etc", u"/a.conf"), Delete, TDepth::Folder)); }),
              EPERM);
    EXPECT_EQ(Shell("ls /etc/a.conf").Status, 0);
  });
}

TEST(Delete, StopsAtAMountPoint) {
  WithSecondFileSystem([] {
    WriteTestFile(u"tree/disk/a");
    EXPECT_EQ(ErrorOf([] { DeleteTree(OwnPath(u"tree"), TDeletion::Forced); }), EBUSY);
    EXPECT_TRUE(TestPathExists(u"tree/disk/a"));
    // Nor is it entered or opened from a folder above it, as a listed entry is reached.
    Shell("mkdir tree/disk/sub && touch tree/disk/sub/b tree/c");
    const TOpenedFolder base(OwnPath(u"tree/"), TLinks::Follow, TScope::Matches, u"delete");
    EXPECT_EQ(ErrorOf([&] { base.DeleteBelow(u"disk/a"); }), EBUSY);
    EXPECT_EQ(ErrorOf([&] { base.DeleteBelow(u"disk/sub/b"); }), EBUSY);
    EXPECT_EQ(ErrorOf([&] { base.OpenBelow(u"disk"); }), EBUSY);
    base.DeleteBelow(u"c");
    EXPECT_EQ(Listing(), "tree tree/disk tree/disk/a tree/disk/sub tree/disk/sub/b ");
  });
}

TEST(Copy, KeepsModeAndTimeAndWritesThroughALink) {
  Shell("echo new > a; chmod 7751 a; touch -d @1000000000.5 a; echo old > b; ln -s b link");
  CopyFile(TestPath(u"a"), OwnPath(u"link"));
  EXPECT_EQ(Shell("stat -c '%a %.1Y' b; cat b; readlink link").Output, "7751 1000000000.5\nnew\nb\n");
  // A set-id bit stays only with the owner or group that it names, which a copy does not take.
  Shell("cp -p a theirs; chown 65534 theirs; chmod 6751 theirs");
  CopyFile(TestPath(u"theirs"), OwnPath(u"mine"));
  EXPECT_EQ(Shell("stat -c '%a %U' mine").Output, "2751 root\n");

  CopyFile(u"/proc/version", OwnPath(u"version"));
  EXPECT_EQ(Shell("cmp /proc/version version").Status, 0);
}

TEST(Copy, TakesAllThatAListedFileHoldsWhenItIsCopied) {
  Shell("truncate -s 16M grows");  // as much as the kernel copies in one step
  const TFolderEntry listed = ListFolder(TestFolder(), u"grows").at(0);
  Shell("echo more >> grows");
  CopyFound(listed, OwnPath(u"copy"), TCopyScope::Named);
  EXPECT_EQ(Shell("cmp grows copy").Status, 0);
}

TEST(Copy, AFailureTouchesNothing) {
  Shell("echo a > a; echo b > b; chmod 444 b; ln -s . here; ln -s gone nowhere; mkfifo pipe; mkdir folder");
  const std::string before = Listing();
  const auto copy = [](StringView from, StringView to, TOverwrite overwrite, const TCancelFlag& cancel = {}) {
    return ErrorOf([&] { CopyFile(TestPath(from), OwnPath(to), overwrite, cancel); });
  };
  EXPECT_EQ(copy(u"a", u"here/a", TOverwrite::Always), EINVAL);
  EXPECT_EQ(copy(u"b", u"a", TOverwrite::Never), EEXIST);
  EXPECT_EQ(copy(u"a", u"b", TOverwrite::UnlessReadOnly), EACCES);
  EXPECT_EQ(copy(u"pipe", u"a", TOverwrite::Always), ENOTSUP);
  EXPECT_EQ(copy(u"a", u"pipe", TOverwrite::Always), ENOTSUP);
  EXPECT_EQ(copy(u"a", u"folder", TOverwrite::Always), EISDIR);
  EXPECT_EQ(copy(u"nowhere", u"x", TOverwrite::Always), ENOENT);
  // Not through a link that leads nowhere, which would make its target, as `cp` refuses it.
  for (const TOverwrite overwrite : {TOverwrite::Always, TOverwrite::Never})
    EXPECT_EQ(copy(u"a", u"nowhere", overwrite), ENOENT);
  try {
    CopyFile(TestPath(u"a"), OwnPath(u"nowhere"), TOverwrite::Always);
  } catch (const EOSError& error) {
    EXPECT_THAT(error.Message(), HasText(u"not writing through dangling symlink"));
  }
  for (const TCopyScope scope : {TCopyScope::Named, TCopyScope::Tree})
    EXPECT_EQ(ErrorOf([&] { CopyFound(ListFolder(TestFolder(), u"pipe").at(0), OwnPath(u"x"), scope); }), ENOTSUP);
  EXPECT_EQ(ErrorOf([] { CopyFound(ListFolder(TestFolder(), u"nowhere").at(0), OwnPath(u"x"), TCopyScope::Named); }),
            ENOENT);
  EXPECT_EQ(copy(u"b", u"a", TOverwrite::Always, [] { return true; }), ECANCELED);
  EXPECT_EQ(copy(u"b", u"new", TOverwrite::Always, [] { return true; }), ECANCELED);
  EXPECT_EQ(Listing(), before);
  EXPECT_EQ(Shell("cat a b").Output, "a\nb\n");

  EXPECT_EQ(copy(u"a", u"b", TOverwrite::Always), 0);
  EXPECT_EQ(ReadTestFile(u"b"), "a\n");
  EXPECT_EQ(Listing(), before);  // no draft is left beside it
}

TEST(Copy, ALinkStaysALinkAndIsNeverWrittenThrough) {
  Shell(
      "mkdir -p folder out/old; echo f > file; ln -s file tofile; ln -s folder tofolder; ln -s gone nowhere;"
      "ln -s ../../outside deep; touch -h -d @1000000000 tofile; echo keep > kept; ln -s ../kept out/taken");
  const auto found = [](StringView name) { return ListFolder(TestFolder(), name).at(0); };
  for (const StringView name : {u"tofile", u"tofolder", u"nowhere", u"deep"})
    CopyFound(found(name), OwnPath(u"out/" + name), TCopyScope::Tree, TOverwrite::Never);
  EXPECT_EQ(Shell("cd out; readlink tofile tofolder nowhere deep; stat -c %Y tofile").Output,
            "file\nfolder\ngone\n../../outside\n1000000000\n");

  // A link in the target's place is replaced itself; a folder, a file that may not go, or the link itself are not.
  const auto copy = [&](StringView from, StringView to, TOverwrite overwrite) {
    return ErrorOf([&] { CopyFound(found(from), OwnPath(to), TCopyScope::Tree, overwrite); });
  };
  EXPECT_EQ(copy(u"tofile", u"out/taken", TOverwrite::Never), EEXIST);
  EXPECT_EQ(copy(u"tofile", u"out/old", TOverwrite::Always), EISDIR);
  EXPECT_EQ(copy(u"tofile", u"tofile", TOverwrite::Always), EINVAL);
  EXPECT_EQ(copy(u"tofile", u"out/taken", TOverwrite::UnlessReadOnly), 0);
  EXPECT_EQ(Shell("readlink out/taken; cat kept").Output, "file\nkeep\n");
  EXPECT_EQ(Listing(),
            "deep file folder kept nowhere out out/deep out/nowhere out/old out/taken out/tofile "
            "out/tofolder tofile tofolder ");

  // A link that an action names is followed, as `cp` follows its operands.
  CopyFound(found(u"tofile"), OwnPath(u"named"), TCopyScope::Named);
  EXPECT_EQ(Shell("test -L named || cat named").Output, "f\n");
}

TEST(Copy, AKilledCopyLeavesNothingBehind) {
  Shell("echo a > a; echo b > b");
  for (const char16_t* target : {u"new", u"b"}) {
    fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ErrorOf(
          [&] { CopyFile(TestPath(u"a"), OwnPath(target), TOverwrite::Always, {}, [](int64_t) { raise(SIGKILL); }); });
      _exit(0);  // the copy ended without a step
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
  }
  EXPECT_EQ(Listing(), "a b ");
  EXPECT_EQ(ReadTestFile(u"b"), "b\n");
}

TEST(Move, ReplacesOnlyWhenAskedAndNeverItself) {
  Shell("echo a > a; echo b > b; ln -s a link; mkdir full empty; touch full/x");
  EXPECT_EQ(ErrorOf([] { MovePath(OwnPath(u"a"), OwnPath(u"b")); }), EEXIST);
  EXPECT_EQ(ErrorOf([] { MovePath(OwnPath(u"full"), OwnPath(u"empty")); }), EEXIST);
  EXPECT_EQ(ErrorOf([] { MovePath(OwnPath(u"link"), OwnPath(u"a"), TOverwrite::Always); }), EINVAL);
  MovePath(OwnPath(u"link"), OwnPath(u"moved"));
  MovePath(OwnPath(u"b"), OwnPath(u"a"), TOverwrite::UnlessReadOnly);
  EXPECT_EQ(Listing(), "a empty full full/x moved ");
  EXPECT_EQ(Shell("readlink moved; cat a").Output, "a\nb\n");
}

TEST(Move, FilesLinksAndFoldersCrossFileSystems) {
  WithSecondFileSystem([] {
    Shell(
        "echo a > a; chmod 2750 a; ln -s a link; mkfifo pipe; mkdir -p folder/sub tree/disk/taken; echo b > "
        "folder/sub/b; chown -h 65534:65534 folder/sub/b link; chmod 4755 folder/sub/b;"
        "ln -s ../a folder/up; mkfifo folder/pipe; touch -d 2001-02-03 folder/sub; chmod 3555 folder/sub; chmod 700 "
        "folder");
    const std::string before = Listing();
    EXPECT_EQ(ErrorOf([] { RenamePath(OwnPath(u"a"), OwnPath(u"tree/disk/a")); }), EXDEV);
    EXPECT_EQ(ErrorOf([] { MovePath(OwnPath(u"pipe"), OwnPath(u"tree/disk/pipe")); }), EXDEV);
    // Unless it may leave the pipe behind, the folder stays whole; nor does it take the place of another.
    EXPECT_EQ(ErrorOf([] { MovePath(OwnPath(u"folder"), OwnPath(u"tree/disk/folder")); }), EXDEV);
    EXPECT_EQ(ErrorOf([] { MovePath(OwnPath(u"folder"), OwnPath(u"tree/disk/taken"), TOverwrite::Never, {}, {}); }),
              EEXIST);
    EXPECT_EQ(Listing(), before);

    std::vector<String> leftOut;
    MovePath(OwnPath(u"folder"), OwnPath(u"tree/disk/folder"), TOverwrite::Never, {},
             [&](const EOSError& error) { leftOut.push_back(error.Message()); });
    EXPECT_THAT(leftOut, ElementsAre(HasText(u"Cannot move \"" + TestPath(u"folder/pipe") + u"\" to \"" +
                                             TestPath(u"tree/disk/folder/pipe") +
                                             u"\". A pipe, socket or device cannot be copied to another file system")));
    MovePath(OwnPath(u"link"), OwnPath(u"tree/disk/link"));
    MovePath(OwnPath(u"a"), OwnPath(u"tree/disk/a"));
    EXPECT_EQ(Listing(),
              "folder folder/pipe pipe tree tree/disk tree/disk/a tree/disk/folder tree/disk/folder/sub "
              "tree/disk/folder/sub/b tree/disk/folder/up tree/disk/link tree/disk/taken ");
    // A folder put in the source's place while it is copied is left alone, and so is the source, which it hides.
    Shell("mkdir -p again/sub; echo 1 > again/sub/f; mkfifo again/pipe");
    EXPECT_EQ(ErrorOf([] {
                MovePath(OwnPath(u"again"), OwnPath(u"tree/disk/again"), TOverwrite::Never, {}, [](const EOSError&) {
                  Shell("mv again hidden && mkdir -p again/sub && echo decoy > again/sub/f");
                });
              }),
              ESTALE);
    EXPECT_EQ(Shell("cat again/sub/f hidden/sub/f; test -e tree/disk/again || echo gone").Output, "decoy\n1\ngone\n");
    Shell("rm -r again hidden");
    // A file that went since the listing, as the draft of a program that saves by a rename, has nothing to move.
    Shell("mkdir draft; mkfifo draft/0pipe; echo old >draft/b; echo new >draft/b.tmp");
    MovePath(OwnPath(u"draft"), OwnPath(u"tree/disk/draft"), TOverwrite::Never, {},
             [](const EOSError&) { Shell("mv draft/b.tmp draft/b"); });
    EXPECT_EQ(Shell("ls draft tree/disk/draft; cat tree/disk/draft/b").Output,
              "draft:\n0pipe\n\ntree/disk/draft:\nb\nnew\n");
    // Every mode bit, with the owner and group that a set-id bit names, as `cp -a` keeps them.
    EXPECT_EQ(Shell("cd tree/disk; stat -c '%a %u' a folder folder/sub/b link; readlink link folder/up; cat a;"
                    "stat -c '%a %Y' folder/sub")
                  .Output,
              "2750 0\n700 0\n4755 65534\n777 65534\na\n../a\na\n3555 " + Shell("date -d 2001-02-03 +%s").Output);
  });
}

/// What a move copied goes only while it is what was copied. A file saved again by a rename, a line added to a file, a
/// folder replaced by one of the same names and a link switched, each between the copy and the delete, stay where they
/// were, are named, and fail the move; what stayed as it was goes, and the target holds what was copied.
TEST(Move, WhatChangedAfterItWasCopiedStays) {
  WithSecondFileSystem([] {
    const struct {
      std::string Change;
      /// What stays of the source, and the ways below it that the move names, in the order that it meets them.
      std::string Stays;
      std::vector<String> Named;
    } cases[] = {
        {"echo new >src/b.tmp && mv src/b.tmp src/b", "b", {u"b"}},
        {"echo more >>src/sub/c", "sub sub/c", {u"sub/c"}},
        {"mv src/sub old && mkdir src/sub && echo c >src/sub/c", "sub sub/c", {u"sub/c", u"sub"}},
        // Each entry is deleted through the folder that was opened, never through a link in a copied folder's place.
        {"mv src/sub src/old && ln -s old src/sub", "old old/c sub", {u"sub"}},
        {"ln -sfn b src/link", "link", {u"link"}},
        // What went meanwhile counts as moved.
        {"rm src/a", "", {}},
        {"true", "", {}},
    };
    for (const auto& [change, stays, named] : cases) {
      Shell(
          "rm -rf src old tree/disk/*; mkdir -p src/sub; echo a >src/a; echo b >src/b; echo c >src/sub/c; ln -s a "
          "src/link");
      ListenToMoves([&](StringView) { Shell(change); });
      std::vector<String> leftOut;
      const auto move = [&] {
        MovePath(OwnPath(u"src"), OwnPath(u"tree/disk/moved"), TOverwrite::Never, {},
                 [&](const EOSError& error) { leftOut.push_back(error.Message()); });
      };
      try {
        move();
        EXPECT_TRUE(named.empty()) << change;
      } catch (const EOSError& error) {
        EXPECT_EQ(error.Code(), ESTALE) << change;
        EXPECT_THAT(error.Message(), HasText(u"What changed after it was copied stays where it was: \"" +
                                             TestPath(u"src/" + named.at(0)) + u"\""))
            << change;
      }
      ListenToMoves(nullptr);
      EXPECT_EQ(Shell("echo $(cd src 2>/dev/null && find . -mindepth 1 -printf '%P\\n' | LC_ALL=C sort)").Output,
                stays + "\n")
          << change;
      ASSERT_EQ(leftOut.size(), named.size()) << change;
      for (size_t each = 0; each < named.size(); ++each) {
        EXPECT_THAT(leftOut[each], HasText(u"Cannot move \"" + TestPath(u"src/" + named[each]) + u"\" to \"" +
                                           TestPath(u"tree/disk/moved/" + named[each]) +
                                           u"\". It changed after it was copied, and stays where it was"))
            << change;
      }
      EXPECT_EQ(Shell("cd tree/disk/moved && cat a b sub/c && readlink link").Output, "a\nb\nc\na\n") << change;
    }

    // A file alone, and a link.
    Shell("rm -rf src; echo a >a; ln -s a link");
    for (const StringView name : {u"a", u"link"}) {
      ListenToMoves([](StringView) { Shell("echo more >>a; ln -sfn a link"); });
      EXPECT_EQ(ErrorOf([&] { MovePath(OwnPath(name), OwnPath(u"tree/disk/" + name)); }), ESTALE);
    }
    ListenToMoves(nullptr);
    EXPECT_EQ(Shell("cat a tree/disk/a; readlink link tree/disk/link").Output, "a\nmore\nmore\na\na\na\n");
  });
}

/// A move whose copy of a file fails, on a full disk or for a file that it may not read, keeps that file and all the
/// rest where it was, and leaves nothing at the target.
TEST(Move, WhatCannotBeCopiedStays) {
  WithSecondFileSystem([] {
    Shell(
        "mkdir -p tree/disk/small src/sub && mount -t tmpfs -o size=64k none tree/disk/small && echo a >src/a &&"
        "head -c 1M /dev/zero >src/sub/big");
    const std::string before = Listing();
    EXPECT_EQ(ErrorOf([] { MovePath(OwnPath(u"src"), OwnPath(u"tree/disk/small/src")); }), ENOSPC);
    EXPECT_EQ(ErrorOf([] { MovePath(OwnPath(u"src/sub/big"), OwnPath(u"tree/disk/small/big")); }), ENOSPC);
    EXPECT_EQ(Listing(), before);
    Shell("chmod 000 src/a");
    AsOrdinaryUser([&] {
      EXPECT_EQ(ErrorOf([] { MovePath(OwnPath(u"src"), OwnPath(u"tree/disk/src")); }), EACCES);
      EXPECT_EQ(ErrorOf([] { MovePath(OwnPath(u"src/a"), OwnPath(u"tree/disk/a")); }), EACCES);
      EXPECT_EQ(Listing(), before);
    });
  });
}

TEST(Walk, IsSortedAndEntersNoLink) {
  Shell("mkdir -p B/in skip; touch a A _ c skip/x B/in/deep; ln -s . B/loop; ln -s gone d");
  std::vector<String> seen;
  const auto name = [](const TFolderEntry& entry) { return entry.Path.substr(TestFolder().size() + 1); };
  WalkFolder(TestFolder(),
             [&](const TFolderEntry& entry) {
               seen.push_back(name(entry));
               return entry.Name == u"skip" ? TWalkStep::SkipFolder : TWalkStep::Continue;
             },
             {.OnLeave = [&](const TFolderEntry& entry) { seen.push_back(name(entry) + u" left"); }});
  EXPECT_THAT(seen, ElementsAre(u"A", u"a", u"B", u"B/in", u"B/in/deep", u"B/in left", u"B/loop", u"B left", u"c", u"d",
                                u"skip", u"_"));
  EXPECT_EQ(ListFolder(TestFolder(), u"d").at(0).Status.Kind, TFileKind::Link);
}

TEST(Walk, APlainNameListsThatEntryAloneAsAListingWould) {
  Shell("mkdir in; touch in/a 'in/b c' in/A; ln -s a in/link; ln -s gone in/dangling; printf x > 'in/back\\slash'");
  const String in = TestFolder() + u"/in";
  const auto names = [&](StringView mask) {
    String listed;
    for (const TFolderEntry& entry : ListFolder(in, mask)) listed += entry.Name + u"|" + entry.Path + u";";
    return listed;
  };
  for (const StringView mask : {u"a", u"b c", u"A", u"link"})
    EXPECT_EQ(names(mask), mask + u"|" + in + u"/" + mask + u";");
  for (const StringView mask : {u"B C", u"none", u".", u"..", u"", u"in/a", u"back\\slash"})
    EXPECT_EQ(names(mask), u"");
  EXPECT_EQ(names(String(u"a\0x", 3)), u"");
  const TFolderEntry link = ListFolder(in, u"link").at(0);
  EXPECT_TRUE(link.IsLink && link.Status.Kind == TFileKind::File);
  EXPECT_EQ(ListFolder(in, u"dangling").at(0).Status.Kind, TFileKind::Link);
  // The name of a file that a listing gives, escapes and all, finds it alone.
  const String escaped = ListFolder(in, u"back*").at(0).Name;
  EXPECT_EQ(ListFolder(in, escaped).size(), 1u);
  EXPECT_EQ(ErrorOf([&] { ListFolder(in + u"/none", u"a"); }), ENOENT);
  EXPECT_EQ(ErrorOf([&] { ListFolder(in + u"/a", u"a"); }), ENOTDIR);
}

TEST(Attributes, ReadOnlyIsTheModeAndTheOthersAreStored) {
  using enum TFileAttribute;
  Shell("touch a .dot; chmod 777 a; mkfifo pipe");
  AsOrdinaryUser([] {
    const TGuardedPath path = OwnPath(u"a");
    ChangeFileAttributes(path, {ReadOnly});
    ChangeFileAttributes(path, {Hidden, Archive});
    CopyFile(path, OwnPath(u"copy"));
    ChangeFileAttributes(path, {}, {ReadOnly, Hidden});
    EXPECT_EQ(GetFileAttributes(path), TFileAttributes{Archive});
  });
  EXPECT_EQ(Shell("stat -c %a a copy").Output, "755\n555\n");
  EXPECT_EQ(GetFileAttributes(TestPath(u"copy")), (TFileAttributes{ReadOnly, Hidden, Archive}));
  EXPECT_EQ(GetFileAttributes(TestPath(u".dot")), TFileAttributes{Hidden});
  EXPECT_EQ(GetFileAttributes(TestPath(u"pipe")), TFileAttributes{System});
}

}  // namespace
}  // namespace Norvik::Os
