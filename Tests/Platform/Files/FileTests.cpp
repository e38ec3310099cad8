/*
 * Exercises file replacement, reading, locking, file times and temporary files against a real
 * Linux file system, with shell commands setting up links, pipes and permissions and then reading
 * back the result. Relative names in those commands and the paths from TestPath, OwnPath and
 * WriteTestFile meet in the same test folder. The locking tests add forked processes and threads,
 * which have to be brought into a known order before anything is checked. Expected shell output is
 * compared as exact text, so the files a test leaves in its folder are part of what it checks.
 */
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <thread>

#include "Platform/Files/FileInfo.h"
#include "Platform/Files/FileMutex.h"
#include "Platform/Files/FileReader.h"
#include "Platform/Files/FileStream.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/ProductFiles.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Kernel/Event.h"
#include "Platform/Rtl/Guid.h"
#include "Support/ChildProcess.h"
#include "Support/OwnPath.h"
#include "Support/Test.h"

namespace Norvik::Os {
namespace {

using namespace Testing;
using namespace std::string_literals;

TEST(Replace, KeepsTheModeAndFollowsLinks) {
  Shell("echo old > a; chmod 750 a; ln -s a link; ln -s new dangling");
  ReplaceFile(OwnPath(u"link"), "1");
  ReplaceFile(OwnPath(u"dangling"), "2");
  // Neither replacement text ends in a newline, so cat runs "1" from a and "2" from new together
  // as "12". Mode 750 shows that a kept its permissions, and the two readlink lines show that the
  // links are still links. The file new exists because writing through the dangling link created
  // its target.
  EXPECT_EQ(Shell("stat -c %a a; readlink link dangling; cat a new").Output, "750\na\nnew\n12");
}

TEST(Replace, ARefusedOrUnfinishedOneChangesNothing) {
  Shell("echo a > a; echo b > b; chmod 444 a; ln -s loop loop");
  EXPECT_RAISES(EFCreateError, ReplaceFile(OwnPath(u"a"), "x"), HasText(u"Permission denied"));
  EXPECT_RAISES(EFCreateError, TFile(OwnPath(u"a"), TWriteMode::Create), HasText(u"Permission denied"));
  // Four targets that cannot be written: an empty path, a folder, a link that points to itself,
  // and a file whose parent folder does not exist.
  for (const String& path : {String(), TestFolder(), TestPath(u"loop"), TestPath(u"no/folder")}) {
    EXPECT_THROW(ReplaceFile(OwnPath(path), "x"), EFCreateError);
  }
  // The temporary is destroyed at the end of this statement without a Commit, so b must keep its
  // old text and the draft must vanish. The ls -A below would list a leftover draft, as it shows
  // dot files too.
  TFileReplacement(OwnPath(u"b")).File().Write("half");
  EXPECT_EQ(Shell("ls -A; cat a b").Output, "a\nb\nloop\na\nb\n");
}

TEST(Replace, OnlyTheDraftOfAKilledWriterIsStale) {
  // _exit ends the child without running destructors, so the draft stays on disk as it would after
  // a kill.
  InChildProcess([] {
    TFileReplacement killed(OwnPath(u"a"));
    killed.File().Write("lost");
    _exit(0);
  });
  const std::string killed = Shell("ls -A | tr -d '\\n'").Output;
  const String guid = u"00000000-0000-0000-0000-00000000000A";
  WriteTestFile(u".cz" + guid + u".tmp");  // not yet locked
  // A writer killed before it locked its draft left this one.
  Shell("touch -d '-2 minutes' .cz00000000-0000-0000-0000-00000000000B.tmp");
  WriteTestFile(u".cz" + guid + u".part", "a copy, which is never locked");
  WriteTestFile(u"x.tmp", "the user's");
  TFileReplacement live(OwnPath(u"b"));
  live.File().Write("new");

  RemoveStaleDrafts(TestFolder());
  EXPECT_FALSE(TestPathExists(FromUtf8(killed))) << killed;
  // The four left are the fresh .tmp that nobody has locked, the .part copy, x.tmp and the draft
  // that live still holds. The killed writer's draft and the one dated two minutes back are gone.
  EXPECT_EQ(Shell("ls -A | wc -l").Output, "4\n");
  live.Commit();
  EXPECT_EQ(Shell("LC_ALL=C ls -A; cat b").Output,
            ".cz00000000-0000-0000-0000-00000000000A.part\n.cz00000000-0000-0000-0000-00000000000A.tmp\nb\nx.tmp\nnew");
}

TEST(Replace, APipeIsWrittenInPlace) {
  Shell("mkfifo pipe");
  const std::string bytes(100'000, 'x');
  // Opening a FIFO waits for the other end, so writing and reading need two threads. The 100,000
  // bytes are more than a Linux pipe holds by default (65,536), so the writer can finish only
  // while the reader drains it.
  const std::jthread writer([&] { ReplaceFile(OwnPath(u"pipe"), bytes); });
  EXPECT_EQ(ReadFileBytes(TestPath(u"pipe"), ReadBounds::TextFile, TOpenMode::ReadAnyKind), bytes);
  // Had the text been put in a draft and renamed over the name, a regular file would stand here
  // instead of the pipe.
  EXPECT_EQ(Shell("test -p pipe").Status, 0);
}

TEST(Reading, RefusesAFifoASocketAndADeviceWithoutWaiting) {
  // Nobody writes to the FIFO, so an open that waited would never return.
  Shell("mkfifo fifo; ln -s fifo link; python3 -c 'import socket; socket.socket(socket.AF_UNIX).bind(\"socket\")'");
  const struct {
    String Path, Kind;
  } cases[] = {{TestPath(u"fifo"), u"FIFO"},
               {TestPath(u"link"), u"FIFO"},
               {TestPath(u"socket"), u"socket"},
               {u"/dev/null", u"character device"}};
  for (const auto& [path, kind] : cases) {
    const String message = u"Cannot open file \"" + path + u"\". It is a " + kind + u", not a regular file";
    EXPECT_RAISES(ENotRegularFile, ReadFileBytes(path, ReadBounds::TextFile), message);
    EXPECT_RAISES(ENotRegularFile, TFileReader::LoadFromFile(path, ReadBounds::TextFile), message);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_RAISES(ENotRegularFile, (TBufferedFileStream{path, TOpenMode::Read}), message);
  }
  EXPECT_RAISES(EFOpenError, (TFile{TestFolder(), TOpenMode::Read}), HasText(u"Is a directory"));

  // A file that is read is not left without waiting: a later read would come back empty-handed.
  WriteTestFile(u"file", "x");
  const TFile file(TestPath(u"file"), TOpenMode::Read);
  EXPECT_EQ(fcntl(file.Descriptor(), F_GETFL) & O_NONBLOCK, 0);
  EXPECT_EQ(ReadFileBytes(file.NameForLibraries(), ReadBounds::TextFile), "x");
}

TEST(Reading, RefusesMoreThanTheBoundOfItsKind) {
  constexpr TReadBound bound{ReadBounds::MB, u"a test file"};
  Shell("mkfifo whole-pipe over-pipe; truncate -s 1M whole; truncate -s 1048577 over; truncate -s 2G huge");
  const auto writer = [](StringView pipe, size_t size) {
    // The path and size are captured by value because the thread outlives this call, and with it
    // the parameters.
    return std::jthread([pipe = OwnPath(pipe), size] { ReplaceFile(pipe, TBytes(size, 'x')); });
  };
  const std::jthread writers[] = {writer(u"whole-pipe", 1 << 20), writer(u"over-pipe", (1 << 20) + 1)};
  const struct {
    String Path;
    bool IsRead;
  } cases[] = {{TestPath(u"whole"), true},      {TestPath(u"over"), false},      {TestPath(u"huge"), false},
               {TestPath(u"whole-pipe"), true}, {TestPath(u"over-pipe"), false}, {u"/dev/zero", false}};
  // The limit is inclusive: 1,048,576 bytes pass and 1,048,577 do not. Pipes and /dev/zero report
  // no useful size in advance, and /dev/zero never ends, so the bound has to stop the reading
  // itself. The 2 GB file is sparse and takes up almost no disk space.
  for (const auto& [path, isRead] : cases) {
    if (isRead) {
      EXPECT_EQ(ReadFileBytes(path, bound, TOpenMode::ReadAnyKind).size(), 1u << 20) << ToUtf8(path);
    } else {
      EXPECT_RAISES(EFileTooLarge, ReadFileBytes(path, bound, TOpenMode::ReadAnyKind),
                    u"Cannot read file \"" + path + u"\". It holds more than 1 MB, the most for a test file");
    }
  }
}

TEST(FileMutex, ExcludesAnotherProcessUnderAnySpellingUntilItDies) {
  Shell("ln -s . here");
  const TEvent never;
  TEvent isHeld;
  const int signal[] = {isHeld.Descriptor()};
  // Both events are created before the fork so that parent and child share their descriptors. The
  // child sets isHeld once it has the mutex, then waits on never, which nobody sets, until it is
  // killed.
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    const TFileMutex mutex(TestPath(u"missing"));
    isHeld.Set();
    never.WaitFor();
  }
  // Without this wait the parent could take the mutex first, and the timeout expected below would
  // not come.
  WaitForReadable(signal);

  // Names the same file through the link to the current folder, a "." step and backslashes. The
  // file itself does not exist, so the match has to come from the path.
  const String spelling = TestPath(u"here\\.\\missing");
  TFileMutex mutex;
  mutex.TimeOut = 200;
  EXPECT_RAISES(Exception, mutex.Acquire(spelling), u"Timed out waiting 200ms for lock on file " + spelling);
  kill(holder, SIGKILL);
  mutex.TimeOut = 100'000;
  // Runs before waitpid on purpose: the lock must come free through the holder's death, not
  // through its being reaped. The long timeout leaves room for the kill to take effect.
  mutex.Acquire(spelling);
  waitpid(holder, nullptr, 0);
}

TEST(FileMutex, IsReentrantForItsThreadAndExcludesOthers) {
  const String path = TestPath(u"a");
  int count = 0;
  std::vector<std::jthread> threads;
  for (int index = 0; index < 4; ++index) {
    threads.emplace_back([&] {
      for (int round = 0; round < 50; ++round) {
        const TFileMutex outer(path);
        const int before = count;
        TFileMutex inner;
        // With no time to wait, this succeeds only if the thread's own outer lock does not stand
        // in its way.
        inner.TimeOut = 0;
        inner.Acquire(path);
        inner.Release();
        std::this_thread::yield();
        // The read and the write are split by a yield, so two threads inside at once would lose an
        // addition. Both follow the outer lock, and the write comes after inner.Release, so a
        // release that let go of the outer lock too would also show up as a count below 200.
        count = before + 1;
      }
    });
  }
  // Destroying the jthreads joins them, so count is final when it is read.
  threads.clear();
  EXPECT_EQ(count, 200);
  AsOrdinaryUser([&] { const TFileMutex sharedWithAllUsers(path); });
}

/// For a child process: adds one to the number in `counter`, each time under the lock file of `name`.
[[noreturn]] void CountUnderLockFile(const String& name, const std::string& counter, int rounds) {
  try {
    const THandle file(open(counter.c_str(), O_RDWR));
    for (int round = 0; round < rounds; ++round) {
      const THandle lock = AcquireLockFile(name, TDeadline::InRealTime(TMilliSeconds(60'000)));
      uint64_t count = 0;
      // An empty lock means the 60 seconds ran out. _exit keeps the forked child from running the
      // exit handlers and buffered output it inherited from the test process.
      if (!lock || pread(file.Get(), &count, sizeof count, 0) != sizeof count) _exit(1);
      std::this_thread::yield();
      ++count;
      if (pwrite(file.Get(), &count, sizeof count, 0) != sizeof count) _exit(1);
      ReleaseLockFile(name, lock.Get());
    }
    _exit(0);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    _exit(1);
  }
}

TEST(LockFiles, AreGoneWhenLetGoAndStillExcludeWhileOthersWait) {
  // Each holder removes the file that the others are waiting on: none of them may take it for the lock.
  const String name = u"test:" + TestFolder();
  // Eight zero bytes are a uint64_t of 0, so the first pread gets a full number.
  const std::string counter = ToUtf8(WriteTestFile(u"counter", std::string(8, '\0')));
  NewGUIDString();  // the children must not draw the names of their new lock files from what they inherit
  std::vector<pid_t> children;
  for (int index = 0; index < 4; ++index) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The call never returns, so a child cannot go on with the loop and fork children of its own.
    if (child == 0) CountUnderLockFile(name, counter, 250);
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = -1;
    waitpid(child, &status, 0);
    // Zero means a normal exit with code 0. A child that reported an error or died by a signal
    // gives another value, and the initial -1 catches a failed waitpid.
    EXPECT_EQ(status, 0);
  }
  uint64_t count = 0;
  std::memcpy(&count, ReadTestFile(u"counter").data(), sizeof count);
  // 4 children times 250 rounds. Any round in which two held the lock together could lose an
  // addition and leave less.
  EXPECT_EQ(count, 1000u);
  EXPECT_FALSE(OpenExistingLockFile(name));
}

TEST(FileReader, DetectsTheEncodingAndSkipsAnyMark) {
  const std::tuple<std::string, StringView, TTextFormat> cases[] = {
      {"a", u"a", {TEncoding::Ascii}},
      {"\xC3\xA9", u"é", {TEncoding::Utf8}},
      {"\xE9", u"é", {TEncoding::Windows1252}},
      {"\xEF\xBB\xBFz", u"z", {TEncoding::Utf8, TByteOrderMark::Present}},
      {"\xFE\xFF\0z"s, u"z", {TEncoding::BigEndianUnicode, TByteOrderMark::Present}},
  };
  // Runs each case both ways: the bytes must decode to the text and format, and saving that text
  // in that format must give back the same bytes, mark included. The lone E9 is not valid UTF-8,
  // which is why it is expected as Windows-1252.
  for (const auto& [bytes, text, format] : cases) {
    const TDecodedText decoded = TFileReader::DecodeFile(WriteTestFile(u"in", bytes), ReadBounds::TextFile);
    EXPECT_EQ(decoded.Text, text);
    EXPECT_EQ(decoded.Format, format);
    TFileWriter::SaveToFile(OwnPath(u"out"), text, format.Encoding, format.Mark);
    EXPECT_EQ(ReadTestFile(u"out"), bytes);
  }
  // The UTF-8 mark is skipped even though the caller names another encoding, and E9 is still
  // decoded by the caller's choice.
  EXPECT_EQ(TFileReader::Decode("\xEF\xBB\xBF\xE9", TEncoding::Windows1252).Text, u"é");
}

TEST(FileInfo, TimesAndChecksum) {
  using enum TFileTimes;
  const String path = WriteTestFile(u"a", "123456789");
  const TDateTime moment = EncodeDateTime({2024, 3, 7, 14, 5, 9, 250});
  // Taken before the change, to show that setting the modified time leaves the access time alone.
  const std::optional<TDateTime> accessed = GetFileTimes(path, ftAccessed);
  EXPECT_TRUE(SetFileTimes(TGuardedPath::Own(Os::FixtureFile(path)), ftModified, moment));
  EXPECT_FALSE(SetFileTimes(TGuardedPath::Own(Os::FixtureFile(path)), ftCreated, moment));
  EXPECT_EQ(GetFileTimes(path, ftModified), moment);
  EXPECT_EQ(GetFileTimes(path, ftAccessed), accessed);
  // GetFileInfo gives the time in steps of two seconds, rounded down: 9.250 seconds become 8.
  // GetFileTimes above keeps the milliseconds.
  EXPECT_EQ(TFileInfo::GetFileInfo(path)->Modified, EncodeDateTime({2024, 3, 7, 14, 5, 8}));
  EXPECT_FALSE(TFileInfo::GetFileInfo(TestFolder()));
  // CBF43926 is the well-known CRC-32 check value for the text "123456789".
  EXPECT_EQ(TFileInfo::GetFileCRC(path), u"$CBF43926");
}

TEST(TemporaryFiles, ArePrivateAndNeverOpenedThroughALink) {
  Shell("echo keep > victim; ln -s $PWD/new $TMPDIR/x.txt; ln -s $PWD/victim \"$TMPDIR/corzelle BugReport.txt\"");
  // x.txt is a link to a missing file, yet the name counts as taken, so the next one is x1.txt.
  // Following the link would have created new, which the listing below would show.
  EXPECT_EQ(ExtractFileName(TFileInfo::GetUniqueTempFile(u"x", u".txt")), u"x1.txt");
  EXPECT_EQ(TFileInfo::GetUniqueTempFile(u"no/folder", u".txt"), u"");
  WriteBugReportFile(u"a");
  // The report is UTF-16 little-endian with its mark. The literal is split after FE because the
  // letter a would otherwise be read as another hex digit, and the s suffix keeps the zero bytes.
  EXPECT_EQ(ReadTestFile(u"../tmp/corzelle BugReport.txt"),
            "\xFF\xFE"
            "a\0\r\0\n\0"s);
  EXPECT_EQ(Shell("stat -c %a $TMPDIR/x1.txt; ls; cat victim").Output, "600\nvictim\nkeep\n");
}

TEST(TemporaryFolders, AreNewAndOnlyTheOwners) {
  const String first = CreateTemporaryFolder(u"x", TestFolder()), second = CreateTemporaryFolder(u"x", TestFolder());
  EXPECT_NE(first, second);
  EXPECT_EQ(ExtractFilePath(second), IncludeTrailingPathDelimiter(TestFolder()));
  EXPECT_NE(TFileInfo::GetTemporaryFileName(u"x"), TFileInfo::GetTemporaryFileName(u"x"));
  EXPECT_EQ(Shell("stat -c %a '" + ToUtf8(first) + "' '" + ToUtf8(second) + "'").Output, "700\n700\n");
  EXPECT_RAISES(EOSError, CreateTemporaryFolder(u"x", TestPath(u"none")), HasText(u"No such file or directory"));
}

TEST(BugReport, PutsTheNewestFirstAndTrimsTheOld) {
  WriteBugReportFile(String(600'000, u'x'));
  WriteBugReportFile(u"new");
  // The new report and its line break come first, then 524,288 characters (512 times 1024) of the
  // older text, then the notice in place of the rest.
  EXPECT_TRUE(TFileReader::LoadFromFile(TestPath(u"../tmp/corzelle BugReport.txt"), ReadBounds::TextFile) ==
              u"new\r\n" + String(524'288, u'x') + u"\r\n(Excess information trimmed.)\r\n");
}

}  // namespace
}  // namespace Norvik::Os
