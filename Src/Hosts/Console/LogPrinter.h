#pragma once

#include <chrono>
#include <deque>
#include <functional>

#include "Core/Actions/RunMessages.h"
#include "Core/Messaging/Dispatcher.h"

namespace Norvik::Console {

/// Prints the log of a build on standard output as it happens, from a thread of its own. It remembers only the targets
/// and actions that are running, and the last few failures. When nobody reads the output, the build goes on without it.
class TLogPrinter final : private Core::TMessageTarget {
 public:
  enum class TDetail { All, Problems };

  TLogPrinter(Core::IMessageChannel& channel, TDetail detail);
  ~TLogPrinter() override;

  void WaitUntilPrinted() { FDispatcher->WaitUntilDelivered(); }

  // For when the build has ended, and all is printed.

  bool WasBuildStarted() const { return FStartTime.has_value(); }
  /// The errors that an action kept, also those that it did not log.
  using TErrorsOf = std::function<String(StringView actionID)>;
  /// `outcome` completes the sentence "Build ...".
  void PrintSummary(StringView outcome, const TErrorsOf& errorsOf);

 private:
  struct TMessageLine {
    String Text;
    Core::TStatusTag Tag;
  };

  /// One run of a target or an action.
  struct TNode {
    /// Shared with the records.
    TSharedText ID;
    int Instance{0};
    /// The id of the target that it is, or is in.
    TSharedText TargetID;
    String Title;
    /// Under `TDetail::Problems`, what begins each of its lines: the first line of its title and ": ". Made when it is
    /// first printed, since a title may be long and most messages are not printed then.
    std::optional<String> TitleLead;
    /// "[name] " within a branch of a parallel group.
    String Branch;
    int Depth{0};
    /// Counts the actions as they start.
    uint64_t Order{0};
    /// The kinds of its message groups that are open, outermost first.
    std::vector<Core::TMessageGroupType> OpenGroups;
    /// Its last messages are held back, in case it fails.
    bool IsHidden{false};
    std::deque<TMessageLine> HeldBack;
    /// The last ones.
    std::deque<String> Errors;
    /// The last messages of what else it logged, such as its program's output, whose last lines say why a failure that
    /// logs no error failed.
    std::deque<String> LastMessages;
    /// The last messages in its programs' output groups, which say why a program that failed by its exit code failed.
    std::deque<String> ProgramOutput;
  };
  using TNodes = std::vector<TNode>;

  void StartTarget(const Core::TCoreActionListStartMessage& message);
  void EndTarget(const Core::TCoreActionListEndMessage& message);
  void StartAction(const Core::TCoreActionStartMessage& message);
  void EndAction(const Core::TCoreActionEndMessage& message);
  void NoteFailure(TNode action);
  void CloseAction(const Core::TCoreActionChildrenDoneMessage& message);
  void Report(TNode* node, StringView text, Core::TStatusTag tag);
  void SetTitle(TNode* node, const String& title);
  void QueueEmptied() noexcept override { Flush(); }

  static TNode* Find(TNodes& nodes, StringView id, int instance);
  TNode* FindRunning(const Core::TOfAction& action) { return Find(FRunning, action.ActionID, action.ActionInstance); }

  void PrintTitle(const TNode& node, StringView colour = {});
  void PrintMessage(TNode* node, StringView text, Core::TStatusTag tag);
  void PrintLines(StringView lead, StringView text, StringView colour = {});
  void Flush();

  const TDetail FDetail;
  const bool FUseColour;
  const Ref<Core::IMessageDispatcher> FDispatcher =
      New<Core::TMessageDispatcher>(Core::TMessageDispatcher::TDelivery::OwnThread);

  /// Outermost first.
  TNodes FRunning;
  TNodes FFailed;
  uint64_t FActionsStarted{0};
  std::optional<std::chrono::steady_clock::time_point> FStartTime;
  Core::TCoreBuildEndMessage FEnd;

  String FBuffer;
  bool FIsOutputOpen{true};
};

}  // namespace Norvik::Console
