#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Core/Process/CommandLineBuilder.h"
#include "Core/Process/LineCutter.h"
#include "Core/Process/Process.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Os/CommandLine.h"
#include "Platform/Os/Descendants.h"
#include "Platform/Os/ProcessHandle.h"
#include "Platform/Os/SystemInfo.h"
#include "Platform/Rtl/Convert.h"
#include "Support/Test.h"

namespace Norvik::Core {
namespace {

using namespace Testing;
using namespace std::chrono_literals;
using namespace std::string_literals;
using testing::Each;
using testing::Field;
using testing::Ne;
using TLines = std::vector<String>;

Ref<IProcess> Script(StringView text) {
  const auto process = TProcess::NewProcess();
  process->SetExecutable(u"sh");
  process->ShellMode = true;
  process->Params = u"-c " + text;
  process->StartDir = Os::THandedFolder::Own(Os::FixtureFile(TestFolder()));
  return process;
}

TLines OutputOf(const Ref<IProcess>& process) {
  TStringList lines;
  process->Execute(lines);
  return lines.Lines();
}

struct TCallback final : IStdIOCallback {
  explicit TCallback(std::function<void(StringView)> onData) : OnData(std::move(onData)) {}
  void OnStdOutData(IProcess&, StringView data) override { OnData(data); }
  void OnStdErrData(IProcess&, StringView data) override { OnData(data); }

  std::function<void(StringView)> OnData;
};

bool Exists(int id) { return Os::DirectoryExists(u"/proc/" + IntToStr(id)); }

struct TProcessStat {
  int Id{0};
  char State{0};
  int Parent{0};
  int Session{0};
};

std::vector<TProcessStat> AllProcesses() {
  std::vector<TProcessStat> processes;
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator("/proc")) {
    TProcessStat process;
    if (!(std::istringstream(entry.path().filename()) >> process.Id)) continue;
    // A process may end between the listing and the reading, and reading its file then fails.
    std::string stat;
    try {
      std::ifstream file(entry.path() / "stat");
      stat.assign(std::istreambuf_iterator<char>(file), {});
    } catch (const std::ios_base::failure&) {
      continue;
    }
    const size_t name = stat.rfind(')');  // a name may hold anything
    int group;
    if (name != std::string::npos &&
        std::istringstream(stat.substr(name + 1)) >> process.State >> process.Parent >> group >> process.Session)
      processes.push_back(process);
  }
  return processes;
}

TEST(CommandLineBuilder, ValuesCannotBreakOutOfTheirArgument) {
  const auto line = New<TCommandLine>();
  for (const StringView value : {uR"(a" --evil "b)", uR"(my dir\)", uR"(my share\\)", u"x\ty", uR"("a b" "c d")"})
    line->AddArgument({}, value, TQuoted::qtAutoDouble);
  line->AddPasswordArgument(u"-p", u"secret", TQuoted::qtNone);
  EXPECT_EQ(Os::SplitCommandLine(line->GetAsString()),
            (TLines{uR"(a" --evil "b)", uR"(my dir\)", uR"(my share\\)", u"x\ty", u"a b", u"c d", u"-p", u"secret"}));
  EXPECT_TRUE(line->GetAsLogString().ends_with(u" -p ****"));
}

TEST(CommandLineBuilder, AnyTextSurvivesExactQuoting) {
  constexpr StringView Alphabet = u"a \t\"\\";
  for (size_t seed = 0; seed < 20'000; ++seed) {
    String text;
    for (size_t rest = seed; rest > 0; rest = (rest - 1) / Alphabet.size())
      text += Alphabet[(rest - 1) % Alphabet.size()];
    ASSERT_EQ(Os::SplitCommandLine(QuoteArgument(text) + u" z"), (TLines{text, u"z"}));
  }
}

TEST(LineCutter, PiecesMayEndAnywhere) {
  for (const TEncoding encoding : {TEncoding::Ansi, TEncoding::Utf8}) {
    TLines lines;
    TLineCutter cutter(encoding, [&](StringView line) { lines.emplace_back(line); });
    for (const char byte : TBytesView("\xC3\xA9\r\n\na\rb\0\x1Bz", 11)) cutter.Add({&byte, 1});
    cutter.Finish();
    EXPECT_EQ(lines, (TLines{u"é", u"", u"a", u"b z"}));
  }
}

TEST(LineCutter, FindsAControlCharacterWhereverItStands) {
  // Text that is cut as bytes, and as characters after each of two decodings.
  const std::pair<TEncoding, TBytes> outputs[] = {
      {TEncoding::Ansi, ""}, {TEncoding::Utf8, ""}, {TEncoding::Ansi, "\xC3\xA9"}};
  for (const auto& [encoding, lead] : outputs) {
    const String start = FromUtf8(lead);
    for (size_t place = 0; place < 17; ++place) {
      for (const char control : {'\n', '\t', '\x1B'}) {
        TBytes output(17, 'x');
        output[place] = control;
        TLines lines;
        TLineCutter cutter(encoding, [&](StringView line) { lines.emplace_back(line); });
        cutter.Add(lead + output);
        cutter.Finish();
        TLines expected{start + FromUtf8(output)};
        if (control == '\x1B') expected = {start + String(16, u'x')};
        if (control == '\n') expected = {start + String(place, u'x'), String(16 - place, u'x')};
        if (expected.back().empty()) expected.pop_back();
        EXPECT_EQ(lines, expected) << place;
      }
    }
  }
}

TEST(LineCutter, AnAnsiLineIsReadWholeWhateverItsPiecesHold) {
  const std::pair<std::vector<TBytes>, TLines> cases[] = {
      // Windows-1252, since the line is not UTF-8, though its first piece is ASCII; then a line of UTF-8.
      {{"ab\ncd", "\xE9\r\nx", "y\xC3", "\xA9\n"}, {u"ab", u"cd\u00E9", u"xy\u00E9"}},
      {{"\xE9", "x\ny", "z"}, {u"\u00E9x", u"yz"}},
  };
  for (const auto& [pieces, expected] : cases) {
    TLines lines;
    TLineCutter cutter(TEncoding::Ansi, [&](StringView line) { lines.emplace_back(line); });
    for (const TBytes& piece : pieces) cutter.Add(piece);
    cutter.Finish();
    EXPECT_EQ(lines, expected);
  }
}

TEST(LineCutter, ALongLineComesInPiecesThatPartNoCharacter) {
  struct TCase {
    TEncoding Encoding;
    TBytes Output;
    TLines Lines;
  };
  const TCase cases[] = {
      {TEncoding::Utf8, "abcdefghij\nabcd\n", {u"abcd", u"efgh", u"ij", u"abcd"}},
      // The two halves of a surrogate pair, and the bytes of a character in output that is read as UTF-8 if it can be.
      {TEncoding::Utf8,
       "abc\xF0\x9F\x98\x80"
       "d",
       {u"abc", u"\U0001F600d"}},
      {TEncoding::Ansi, "abc\xC3\xA9xyz\n", {u"abc", u"\u00E9xy", u"z"}},
      {TEncoding::Ansi, "abcd\0e\r\n"s, {u"abcd", u" e"}},
  };
  for (const auto& [encoding, output, expected] : cases) {
    TLines lines;
    TLineCutter cutter(
        encoding, [&](StringView line) { lines.emplace_back(line); }, 4);
    for (const char byte : output) cutter.Add({&byte, 1});
    cutter.Finish();
    EXPECT_EQ(lines, expected) << output;
  }
}

TEST(Process, HoldsALongLineOnlyInPieces) {
  const String script = u"head -c 3000000 /dev/zero | tr '\\0' x; echo; echo end";
  constexpr size_t Piece = TLineCutter::MaxLineLength;
  std::vector<size_t> sizes;
  for (const String& line : OutputOf(Script(script))) sizes.push_back(line.size());
  EXPECT_EQ(sizes, (std::vector<size_t>{Piece, Piece, Piece, Piece, Piece, 3'000'000 - 5 * Piece, 3}));

  // Nor does a batch for a callback hold more than a piece.
  const auto process = Script(script);
  size_t characters = 0, most = 0;
  TCallback callback([&](StringView data) {
    characters += std::ranges::count(data, u'x');
    most = std::max(most, data.size());
  });
  process->CallBack = &callback;
  EXPECT_EQ(process->Execute(), 0);
  EXPECT_EQ(characters, 3'000'000u);
  EXPECT_LE(most, Piece);
}

TEST(Process, DeliversBatchesAlsoWhileTheProgramStalls) {
  const auto process = Script(u"seq 20; sleep 600");
  std::vector<size_t> sizes;
  Os::TEvent terminate;
  TCallback callback([&](StringView data) {
    sizes.push_back(SplitLines(data).size());
    if (data.ends_with(u"20")) terminate.Set();
  });
  process->CallBack = &callback;
  process->TerminateEvent = &terminate;
  EXPECT_EQ(process->Execute(), IProcess::TerminatedCode);
  EXPECT_EQ(sizes, (std::vector<size_t>{1, 8, 8, 3}));
}

TEST(Process, SplitsTheParametersAndKeepsAShellsTextWhole) {
  const auto process = TProcess::NewProcess();
  process->SetExecutable(u"printf");
  process->Params = uR"("[%s]\n" "ab\"c" "\\" d)";
  EXPECT_EQ(OutputOf(process), (TLines{uR"([ab"c])", uR"([\])", u"[d]"}));
  EXPECT_EQ(OutputOf(Script(u"echo \"a  b\" | tr a X")), TLines{u"X  b"});
}

TEST(Process, CapturesEverythingInOrder) {
  const TLines lines = OutputOf(Script(u"seq 1000000"));
  ASSERT_EQ(lines.size(), 1'000'000u);
  for (size_t index = 0; index < lines.size(); ++index) ASSERT_EQ(lines[index], IntToStr(index + 1));
}

TEST(Process, ACharacterOrALineBreakInTwoHalvesArrivesWhole) {
  for (const TEncoding encoding : {TEncoding::Ansi, TEncoding::Utf8}) {
    const auto process = Script(uR"(printf '\303'; sleep 0.1; printf '\251\r'; sleep 0.1; printf '\nend')");
    process->Encoding = encoding;
    EXPECT_EQ(OutputOf(process), (TLines{u"\u00E9", u"end"}));
  }
}

TEST(Process, ManyRunsLeaveNoDescriptorAndNoChild) {
  const auto run = [] { ASSERT_EQ(OutputOf(Script(u"echo out; echo error >&2")), (TLines{u"out", u"error"})); };
  run();  // whatever lives as long as the process is made now
  const size_t descriptors = Os::ListFolder(u"/proc/self/fd").size();
  for (int count = 0; count < 200; ++count) run();
  EXPECT_EQ(Os::ListFolder(u"/proc/self/fd").size(), descriptors);
  EXPECT_THAT(AllProcesses(), Each(Field(&TProcessStat::Parent, Ne(getpid()))));
}

TEST(Process, DoesNotWaitForADaemon) {
  const TLines lines = OutputOf(Script(u"sleep 600 & echo hi; echo $! > daemon"));
  EXPECT_EQ(lines, TLines{u"hi"});
  EXPECT_EQ(Shell("kill $(cat daemon)").Status, 0);
}

/// Whether every other member of the session that a child of ours led ends within ten seconds.
bool SessionEnds(int leader) {
  for (const TProcessStat& process : AllProcesses()) {
    if (process.Session != leader || process.Id == leader || process.State == 'Z') continue;
    const std::optional<Os::TProcessHandle> handle = Os::TProcessHandle::Open(process.Id);
    const Os::TProcessHandle* const waited[] = {handle ? &*handle : nullptr};
    if (handle && !Os::WaitForEnds(waited, 10s)) return false;
  }
  return true;
}

TEST(Process, ATimeOutEndsTheProgramOnlyIfAsked) {
  auto process = Script(u"sh -c 'sleep 600' & wait");
  process->Timeout = 200;
  EXPECT_EQ(process->Execute(), IProcess::TerminatedCode);
  EXPECT_TRUE(process->GetTimedOut());
  EXPECT_TRUE(SessionEnds(process->GetProcessID()));

  process->TerminateOnTimeout = false;
  EXPECT_EQ(process->Execute(), IProcess::StillActive);
  const String folder = u"/proc/" + IntToStr(process->GetProcessID()) + u"/cwd";
  process = nullptr;
  EXPECT_TRUE(Os::DirectoryExists(folder));
  Os::EndDescendants();
  EXPECT_FALSE(Os::DirectoryExists(folder));
}

TEST(Process, ARaisingCallbackEndsTheProgram) {
  const auto process = Script(u"exec yes");
  TCallback callback([](StringView) { throw Exception(u"Enough"); });
  process->CallBack = &callback;
  EXPECT_RAISES(Exception, process->Execute(), u"Enough");
  EXPECT_FALSE(Exists(process->GetProcessID()));
}

TEST(Process, TheProgramGetsItsSettingsAndItsInput) {
  const auto process = Script(u"nice; nproc; echo $Colour; cat");
  const uint32_t processors = Os::TSystemUtils::GetSystemProcessorAffinity();
  process->ThreadPriority = TCZExecuteThreadPriority::tpIdle;
  process->ProcessorAffinity = processors & -processors;
  process->EnvironmentVariables = {u"Colour=red", u"no value"};
  process->InputFile = WriteTestFile(u"input", "text");
  EXPECT_EQ(OutputOf(process), (TLines{u"19", u"1", u"red", u"text"}));

  const auto dialogue = Script(u"echo ready; head -c 200000 | wc -c > count");
  TCallback callback([&](StringView) { dialogue->WriteString(String(200'000, u'x')); });
  dialogue->CallBack = &callback;
  dialogue->RedirectStdIn = true;
  dialogue->Execute();
  EXPECT_EQ(ReadTestFile(u"count"), "200000\n");
}

TEST(Process, AFailedLogOnStartsNothing) {
  const auto process = Script(u"touch ran");
  process->ImpersonateUser = true;
  process->SetImpersonateUserName(u"domain\\nobody");
  process->ImpersonateUserPassword = u"wrong";
  EXPECT_RAISES(Exception, process->Execute(),
                BeginsWith(u"Failed to execute program sh as user nobody@domain. Error : "));
  EXPECT_FALSE(TestPathExists(u"ran"));
}

/// An idle program with a dialog, which ends at the request of that number.
struct TStalledProgram final : Os::IProcessProbe {
  explicit TStalledProgram(int requests) : RequestsLeft(requests) {}
  bool WaitForExit(const Os::TDeadline&) override { return RequestsLeft == 0; }
  bool IsIdle() override { return true; }
  std::optional<TDialog> FindDialog() override { return TDialog{1, u"Oops"}; }
  void CloseDialog(const TDialog&) override { --RequestsLeft; }
  void Quit() override { --RequestsLeft; }
  void Kill() override { --RequestsLeft; }

  int RequestsLeft;
};

TEST(DialogMonitor, KillsOnlyAsTheLastResort) {
  using enum TCZDialogMonitor::TState;
  for (const auto& [requests, state] : {std::pair{0, NoDialog}, {1, Closed}, {2, Closed}, {3, Terminated}}) {
    const auto monitor = New<TCZDialogMonitor>(std::make_unique<TStalledProgram>(requests));
    monitor->Watch();
    EXPECT_EQ(monitor->GetDialogState(), state) << requests;
  }
}

}  // namespace
}  // namespace Norvik::Core
