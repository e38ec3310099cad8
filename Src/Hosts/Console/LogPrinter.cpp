#include "Hosts/Console/LogPrinter.h"

#include <algorithm>
#include <cstring>
#include <ranges>

#include "Platform/Kernel/Environment.h"
#include "Platform/Os/Console.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Console {
namespace {

using namespace Core;
using enum TCZActionStatus;

constexpr size_t BufferLimit = 32 * 1024;
constexpr size_t HeldBackLimit = 1000;
constexpr size_t ErrorLimit = 10;
constexpr size_t LastLineLimit = 10;
/// The failure that ends a build is mostly among the last, since only Finally blocks and the actions around it fail
/// after it.
constexpr size_t FailureLimit = 100;
constexpr size_t BranchNameLimit = 30;

constexpr StringView Bold = u"\x1b[1m", Red = u"\x1b[31m", Green = u"\x1b[32m", Yellow = u"\x1b[33m",
                     Plain = u"\x1b[0m";

template <class Items>
void KeepLast(Items& items, size_t limit, typename Items::value_type item) {
  if (items.size() == limit) items.erase(items.begin());
  items.push_back(std::move(item));
}

/// Whether the four characters at `at` may hold a CR or an LF: whether one is below 14. A lane below 14 borrows into
/// its high bit, which it did not have; no lane borrows while none is below.
bool MayHoldBreak(StringView text, size_t at) {
  constexpr uint64_t Lanes = 0x0001'0001'0001'0001;
  constexpr uint64_t HighBits = 0x8000'8000'8000'8000;
  uint64_t word = 0;
  std::memcpy(&word, text.data() + at, sizeof word);
  return ((word - 14 * Lanes) & ~word & HighBits) != 0;
}

bool IsBreak(char16_t c) { return c == u'\r' || c == u'\n'; }

/// Where the first CR or LF stands, or the end. A program's output is mostly text between breaks, so it is read four
/// characters at a time.
size_t FirstLineLength(StringView text) {
  size_t at = 0;
  while (at < text.size()) {
    if (at + 4 <= text.size() && !MayHoldBreak(text, at)) {
      at += 4;
    } else if (IsBreak(text[at])) {
      return at;
    } else {
      ++at;
    }
  }
  return at;
}

/// Calls `onLine` with each line of `text` that holds more than blanks, without its trailing blanks and where it
/// begins, from the last, until it answers false.
template <class OnLine>
void ForLastLines(StringView text, OnLine onLine) {
  for (size_t end = text.size(); end > 0;) {
    size_t begin = end;
    while (begin > 0 && !IsBreak(text[begin - 1])) --begin;
    StringView line = text.substr(begin, end - begin);
    while (!line.empty() && line.back() <= u' ') line.remove_suffix(1);
    if (!line.empty() && !onLine(line, begin)) return;
    if (begin == 0) return;
    end = begin - 1;
  }
}

/// Keeps a message that holds more than blanks; of a long one, only what holds its last lines. Once there are enough,
/// it takes the memory of the oldest, so that a program's endless output costs one copy here, and no look at its lines.
void KeepLastMessage(std::deque<String>& messages, StringView text) {
  constexpr size_t LongMessage = 4096;
  if (TrimmedView(text).empty()) return;
  if (text.size() > LongMessage) {
    size_t count = 0, start = 0;
    ForLastLines(text, [&](StringView, size_t begin) {
      start = begin;
      return ++count < LastLineLimit;
    });
    text.remove_prefix(start);
  }
  if (messages.size() < LastLineLimit) {
    messages.emplace_back(text);
    return;
  }
  String oldest = std::move(messages.front());
  messages.pop_front();
  messages.push_back(std::move(oldest.assign(text)));
}

/// The last lines of the messages that hold more than blanks, without their trailing blanks, oldest first. Each message
/// holds such a line, so the last messages hold enough of them.
std::vector<StringView> LastLinesOf(const std::deque<String>& messages) {
  std::vector<StringView> lines;
  for (auto message = messages.rbegin(); message != messages.rend() && lines.size() < LastLineLimit; ++message) {
    ForLastLines(*message, [&](StringView line, size_t) {
      lines.push_back(line);
      return lines.size() < LastLineLimit;
    });
  }
  std::ranges::reverse(lines);
  return lines;
}

/// A title can hold a message of many lines, such as the errors that a catch passes on: its first line that holds more
/// than blanks names it.
StringView FirstLine(StringView title) {
  title.remove_prefix(std::min(title.find_first_not_of(u" \t\r\n"), title.size()));
  return title.substr(0, title.find_first_of(LineBreak));
}

String BranchName(StringView title) { return u"[" + TrimmedView(FirstLine(title).substr(0, BranchNameLimit)) + u"] "; }

bool WantsColour() {
  return Os::IsTerminal(Os::TConsoleStream::Output) && Os::GetEnvironmentVariable(u"NO_COLOR").empty();
}

}  // namespace

TLogPrinter::TLogPrinter(IMessageChannel& channel, TDetail detail) : FDetail(detail), FUseColour(WantsColour()) {
  On<TCoreBuildStartMessage>([this](const auto&) { FStartTime = std::chrono::steady_clock::now(); });
  On<TCoreBuildEndMessage>([this](const auto& message) { FEnd = message; });
  On<TCoreActionListStartMessage>(std::bind_front(&TLogPrinter::StartTarget, this));
  On<TCoreActionListEndMessage>(std::bind_front(&TLogPrinter::EndTarget, this));
  On<TCoreActionStartMessage>(std::bind_front(&TLogPrinter::StartAction, this));
  On<TCoreActionEndMessage>(std::bind_front(&TLogPrinter::EndAction, this));
  On<TCoreActionChildrenDoneMessage>(std::bind_front(&TLogPrinter::CloseAction, this));
  On<TCoreActionSetLogTitleMessage>([this](const auto& message) { SetTitle(FindRunning(message), message.LogTitle); });
  On<TCoreActionStatusMessage>(
      [this](const auto& message) { Report(FindRunning(message), message.MessageText, message.Status); });
  On<TCoreTargetStatusMessage>([this](const auto& message) {
    TNode* target = Find(FRunning, message.TargetCurrentID, message.ActionListInstance);
    Report(target ? target : Find(FRunning, message.ParentActionID, message.ParentActionInstance), message.MessageText,
           message.Status);
  });
  On<TCoreActionStartMessageGroupMessage>([this](const auto& message) {
    TNode* action = FindRunning(message);
    Report(action, message.MessageGroupName, TStatusTag::Information);
    if (action) action->OpenGroups.push_back(message.MessageGroupType);
  });
  On<TCoreActionEndMessageGroupMessage>([this](const auto& message) {
    if (TNode* action = FindRunning(message); action && !action->OpenGroups.empty()) action->OpenGroups.pop_back();
  });
  FDispatcher->SetTarget(this);
  FDispatcher->SetChannel(&channel);
}

TLogPrinter::~TLogPrinter() {
  FDispatcher->SetChannel(nullptr);
  FDispatcher->SetTarget(nullptr);
  Flush();
}

TLogPrinter::TNode* TLogPrinter::Find(TNodes& nodes, StringView id, int instance) {
  for (TNode& node : std::views::reverse(nodes)) {
    if (node.Instance == instance && node.ID == id) return &node;
  }
  return nullptr;
}

void TLogPrinter::StartTarget(const TCoreActionListStartMessage& message) {
  TNode target{.ID = message.TargetCurrentID,
               .Instance = message.ActionListInstance,
               .TargetID = message.TargetCurrentID,
               .Title = u"Target " + message.ActionListName};
  if (const TNode* caller = Find(FRunning, message.ParentActionID, message.ParentActionInstance)) {
    target.Branch = caller->Branch;
    target.Depth = caller->Depth + 1;
  }
  PrintTitle(FRunning.emplace_back(std::move(target)), Bold);
}

void TLogPrinter::EndTarget(const TCoreActionListEndMessage& message) {
  const TNode* target = Find(FRunning, message.TargetCurrentID, message.ActionListInstance);
  if (!target) return;
  // With it go any of its actions that the end of the run cut short.
  const auto first = FRunning.begin() + (target - FRunning.data());
  const auto isInTarget = [&](const TNode& node) { return node.TargetID == message.TargetCurrentID; };
  FRunning.erase(std::remove_if(first, FRunning.end(), isInTarget), FRunning.end());
}

void TLogPrinter::StartAction(const TCoreActionStartMessage& message) {
  TNode action{.ID = message.ActionID,
               .Instance = message.ActionInstance,
               .TargetID = message.TargetCurrentID,
               .Title = message.ActionLogTitle,
               .Order = ++FActionsStarted,
               .IsHidden = message.ActionHidden};
  const TNode* parent = Find(FRunning, message.ParentActionID, message.ParentActionInstance);
  if (!parent) parent = Find(FRunning, message.TargetCurrentID, message.ActionListInstance);
  if (parent) {
    const bool beginsBranch = message.IsAsync && parent->TargetID != action.TargetID;
    action.Branch = beginsBranch ? parent->Branch + BranchName(action.Title) : parent->Branch;
    action.Depth = parent->Depth + 1;
  }
  if (!action.IsHidden) PrintTitle(action);
  FRunning.push_back(std::move(action));
}

void TLogPrinter::EndAction(const TCoreActionEndMessage& message) {
  TNode* action = FindRunning(message);
  if (!action) return;
  action->OpenGroups.clear();
  if (action->IsHidden && message.ActionStatus == bsError) {
    action->IsHidden = false;
    PrintTitle(*action);
    for (const auto& [text, tag] : action->HeldBack) PrintMessage(action, text, tag);
  }
  action->HeldBack.clear();

  if (message.ActionStatus == bsError) NoteFailure(*action);
  if (message.ActionStatus == bsSkipped) Report(action, u"(skipped)", TStatusTag::Information);
  if (message.ActionStatus == bsErrorIgnored) Report(action, u"(failure ignored)", TStatusTag::Information);
}

void TLogPrinter::NoteFailure(TNode action) {
  // An action that fails without a word of its own has run others, and the last failure among those is the reason.
  const auto isWithin = [&](const TNode& other) {
    return other.Order > action.Order && other.Branch.starts_with(action.Branch);
  };
  const auto cause = std::find_if(FFailed.rbegin(), FFailed.rend(), isWithin);
  if (action.Errors.empty() && cause != FFailed.rend()) {
    action.Title = cause->Title;
    action.TitleLead = cause->TitleLead;
    action.Errors = cause->Errors;
    action.LastMessages = cause->LastMessages;
    action.ProgramOutput = cause->ProgramOutput;
  }
  KeepLast(FFailed, FailureLimit, std::move(action));
}

void TLogPrinter::CloseAction(const TCoreActionChildrenDoneMessage& message) {
  if (const TNode* action = FindRunning(message)) FRunning.erase(FRunning.begin() + (action - FRunning.data()));
}

void TLogPrinter::SetTitle(TNode* action, const String& title) {
  if (!action || action->Title == title) return;
  action->Title = title;
  action->TitleLead.reset();
  if (!action->IsHidden) PrintTitle(*action);
}

void TLogPrinter::Report(TNode* node, StringView text, TStatusTag tag) {
  if (node && tag == TStatusTag::Error) KeepLast(node->Errors, ErrorLimit, String(text));
  if (node && tag != TStatusTag::Error) {
    KeepLastMessage(node->LastMessages, text);
    if (!node->OpenGroups.empty() && node->OpenGroups.back() == TMessageGroupType::gtConsole)
      KeepLastMessage(node->ProgramOutput, text);
  }
  if (node && node->IsHidden) return KeepLast(node->HeldBack, HeldBackLimit, {String(text), tag});
  PrintMessage(node, text, tag);
}

void TLogPrinter::PrintTitle(const TNode& node, StringView colour) {
  if (FDetail == TDetail::All) PrintLines(String(2 * node.Depth, u' ') + node.Branch, node.Title, colour);
}

void TLogPrinter::PrintMessage(TNode* node, StringView text, TStatusTag tag) {
  const bool isProblem = tag == TStatusTag::Error || tag == TStatusTag::Warning;
  if (!isProblem && FDetail == TDetail::Problems) return;
  String lead;
  if (node && FDetail == TDetail::All) lead.assign(2 * (node->Depth + 1 + node->OpenGroups.size()), u' ');
  if (node) lead += node->Branch;
  // Without the titles above it, a line names the action that it comes from.
  if (node && FDetail == TDetail::Problems) {
    if (!node->TitleLead) {
      const String title = TrimRight(FirstLine(node->Title));
      node->TitleLead = title.empty() ? title : title + u": ";
    }
    lead += *node->TitleLead;
  }
  if (tag == TStatusTag::Error) return PrintLines(lead + u"error: ", text, Red);
  if (tag == TStatusTag::Warning) return PrintLines(lead + u"warning: ", text, Yellow);
  PrintLines(lead, text, tag == TStatusTag::Success ? Green : StringView());
}

void TLogPrinter::PrintLines(StringView lead, StringView text, StringView colour) {
  if (!FIsOutputOpen) return;
  const bool isColoured = FUseColour && !colour.empty();
  do {
    const size_t length = FirstLineLength(text);
    if (isColoured) FBuffer += colour;
    FBuffer.append(lead).append(text.substr(0, length));
    if (isColoured) FBuffer += Plain;
    FBuffer += u'\n';
    if (FBuffer.size() >= BufferLimit) Flush();

    text.remove_prefix(length);
    if (!text.empty()) text.remove_prefix(text.starts_with(LineBreak) ? 2 : 1);
  } while (!text.empty());
}

void TLogPrinter::Flush() {
  if (FIsOutputOpen && !FBuffer.empty())
    FIsOutputOpen = Os::WriteToConsole(Os::TConsoleStream::Output, ToUtf8(FBuffer));
  FBuffer.clear();
}

void TLogPrinter::PrintSummary(StringView outcome, const TErrorsOf& errorsOf) {
  const auto now = std::chrono::steady_clock::now();
  const std::chrono::duration<double> time = now - FStartTime.value_or(now);
  if (FDetail == TDetail::All) PrintLines({}, {});
  PrintLines({}, Format(u"Build %s after %.2f s.", outcome, time.count()), FEnd.BuildResult ? Green : Red);
  const TNode* action = Find(FFailed, FEnd.ErrorActionID, FEnd.ErrorActionInstance);
  // One that more actions around it failed after, as in calls too deep, is told by the last of them, which has its
  // texts.
  if (!action && !FEnd.ErrorActionID.empty() && !FFailed.empty()) action = &FFailed.back();
  if (action) {
    PrintLines(u"Failed action: ", TrimRight(FirstLine(action->Title)));
    for (const String& error : action->Errors) PrintLines(u"  ", error);
    // An action that keeps its messages out of the log still keeps its errors.
    const String kept = action->Errors.empty() ? errorsOf(action->ID) : String();
    if (!kept.empty()) PrintLines(u"  ", kept);
    // A program that failed by its exit code said why in its output, which the log shows far above.
    if (!action->Errors.empty() || !kept.empty()) {
      const std::vector<StringView> output = LastLinesOf(action->ProgramOutput);
      if (!output.empty()) PrintLines(u"  ", u"Last lines of its output:");
      for (const StringView line : output) PrintLines(u"    ", line);
    }
    // A program's own words say why it failed where the action only judged its exit code; a script that answers
    // false fails its action without a message of the action's own.
    if (action->Errors.empty() && kept.empty()) {
      const std::vector<StringView> lastLines = LastLinesOf(action->LastMessages);
      for (const StringView line : lastLines) PrintLines(u"  ", line);
      if (lastLines.empty()) PrintLines(u"  ", u"It logged no error, as when one of its scripts answers false.");
    }
  }
  Flush();
}

}  // namespace Norvik::Console
