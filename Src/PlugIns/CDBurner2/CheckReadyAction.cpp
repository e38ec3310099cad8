/*
 * Walks the configured steps in order until one of them decides the result. `DoAnAction` turns a
 * step into a verdict, and `DoAction` acts on it by failing, succeeding early or going on.
 * Readiness checks are handled in a switch, while moves and pauses are looked up in tables. The
 * steps use `FRecorder` without testing it, so they rely on the base's `Execute` having opened it.
 */
#include "PlugIns/CDBurner2/CheckReadyAction.h"

namespace Norvik::CDBurner2 {
namespace {

using enum TCheckDiscActionType;

enum class TWotToDoNext { wtStopWithError, wtDoNextSubAct, wtSkipRestWithSuccess };

/// Milliseconds: how long a check waits for media, and how often it looks.
constexpr uint32_t ReadyTimeout = 10'000;
constexpr uint32_t ReadyPoll = 1000;
using enum TWotToDoNext;

struct TPause {
  TCheckDiscActionType Step;
  uint32_t Milliseconds;
  StringView Text;
};
// A new pause needs only its step value and a row here; a step that neither the switch nor a table
// knows is passed over without a message.
constexpr TPause Pauses[] = {{cdatWait5sec, 5000, u"Waiting 5 seconds..."},
                             {cdatWait10sec, 10000, u"Waiting 10 seconds..."},
                             {cdatWait30sec, 30000, u"Waiting 30 seconds..."},
                             {cdatWait60sec, 60000, u"Waiting 60 seconds..."}};

/// A step that moves the disc, and what it logs when that fails and when it is done.
struct TDiscMove {
  TCheckDiscActionType Step;
  // A pointer to a member, so that eject and load share the error handling in `MoveDisc`.
  void (TRecorder::*Move)();
  StringView Failure;
  StringView Done;
};
constexpr TDiscMove Moves[] = {{cdatEject, &TRecorder::Eject, u"Disc eject failed : ", u"Disc ejected"},
                               {cdatLoad, &TRecorder::Load, u"Disc load failed : ", u"Disc loaded"}};

/// Up to eight steps with the disc in a recorder: eject it, load it, pause, or wait for one that can be written. A
/// disc that is found ready ends the action with success at once.
class TCZCDCheckReadyAction final : public TCZCDBurnerBaseAction {
  CZ_CLASS(TCZCDCheckReadyAction, TCZCDBurnerBaseAction)
 public:
  TCheckDiscActionType Action1{cdatNothing}, Action2{cdatNothing}, Action3{cdatNothing}, Action4{cdatNothing};
  TCheckDiscActionType Action5{cdatNothing}, Action6{cdatNothing}, Action7{cdatNothing}, Action8{cdatNothing};

 protected:
  bool DoAction() override;

 private:
  TWotToDoNext DoAnAction(TCheckDiscActionType step);
  bool MoveDisc(const TDiscMove& move);
  /// Looks once a second. A terminate request ends the wait with false.
  bool CheckIfReady(uint32_t timeout);
};

using TStep = TCheckDiscActionType TCZCDCheckReadyAction::*;
// The order here is the order of execution, and `Describe` pairs each index with its name and
// caption.
constexpr TStep Steps[] = {&TCZCDCheckReadyAction::Action1, &TCZCDCheckReadyAction::Action2,
                           &TCZCDCheckReadyAction::Action3, &TCZCDCheckReadyAction::Action4,
                           &TCZCDCheckReadyAction::Action5, &TCZCDCheckReadyAction::Action6,
                           &TCZCDCheckReadyAction::Action7, &TCZCDCheckReadyAction::Action8};

void TCZCDCheckReadyAction::Describe(TClassBuilder<TCZCDCheckReadyAction>& self) {
  self.StoredAs(u"action.disc.checkready")
      .Action({.Name = u"Check CD Ready", .HelpTopic = 2160, .QuickHelp = u"Plugins\\CheckCDReady.html"});
  self.Section(u"Check Ready");
  DescribeAlias(self);
  constexpr StringView names[] = {u"Action1", u"Action2", u"Action3", u"Action4",
                                  u"Action5", u"Action6", u"Action7", u"Action8"};
  constexpr StringView captions[] = {u"Action 1", u"Action 2", u"Action 3", u"Action 4",
                                     u"Action 5", u"Action 6", u"Action 7", u"Action 8"};
  // The bound comes from `Steps`, so a ninth step also needs a ninth name and caption, or the loop
  // would read past their ends.
  for (size_t index = 0; index < std::size(Steps); ++index) {
    self.Property(names[index], Steps[index]).Caption(captions[index]).Default(cdatNothing);
  }
}

bool TCZCDCheckReadyAction::DoAction() {
  for (const TStep step : Steps) {
    switch (DoAnAction(this->*step)) {
      case wtStopWithError: return false;
      case wtSkipRestWithSuccess: return true;
      case wtDoNextSubAct: break;
    }
  }
  // No step decided the result: eject, a pause of 5 seconds and load end here with success,
  // although nothing has looked for media.
  return true;
}

TWotToDoNext TCZCDCheckReadyAction::DoAnAction(TCheckDiscActionType step) {
  switch (step) {
    case cdatNothing: return wtDoNextSubAct;
    case cdatCheckDiscReady_Fail: return CheckIfReady(ReadyTimeout) ? wtSkipRestWithSuccess : wtStopWithError;
    case cdatCheckDiscReady_NoFail:
      if (CheckIfReady(ReadyTimeout)) return wtSkipRestWithSuccess;
      // `CheckIfReady` is false both after a timeout and after a terminate request; only the
      // timeout may lead on to the next step.
      return IsTerminateRequested() ? wtStopWithError : wtDoNextSubAct;
    default: break;
  }
  for (const TDiscMove& move : Moves) {
    if (move.Step == step) return MoveDisc(move) ? wtDoNextSubAct : wtStopWithError;
  }
  for (const auto& [pause, milliseconds, text] : Pauses) {
    if (pause != step) continue;
    SendMessage(text);
    // A pause that is cut short stops the whole action, so the later steps do not move the disc
    // after a terminate request.
    return Wait(milliseconds) == TWaitOutcome::Elapsed ? wtDoNextSubAct : wtStopWithError;
  }
  return wtDoNextSubAct;
}

bool TCZCDCheckReadyAction::MoveDisc(const TDiscMove& move) {
  try {
    ((*FRecorder).*move.Move)();
  } catch (const std::exception& error) {
    return Fail(move.Failure + ExceptionMessage(error));
  }
  SendMessage(move.Done, Success);
  return true;
}

bool TCZCDCheckReadyAction::CheckIfReady(uint32_t timeout) {
  try {
    SendMessage(u"Waiting for media..");
    bool isReady = false;
    // With 10000 ms and a poll of 1000 ms there are at most ten looks. The counter is signed so
    // that an uneven timeout can end below zero: 2500 gives looks at 2500, 1500 and 500, then
    // stops at -500.
    for (int64_t remaining = timeout; !isReady && remaining > 0; remaining -= ReadyPoll) {
      isReady = FRecorder->IsMediaSupported();
      // The wait follows a successful look too, so media found at the third look is reported after
      // about three seconds, and a wait cut short fails even then.
      if (Wait(ReadyPoll) != TWaitOutcome::Elapsed) return Fail(u"Disc not ready");
    }
    if (!isReady) return Fail(u"Disc not ready");
    SendMessage(u"Media in drive is : [" + GetMediaTypeString(FRecorder->MediaType()) + u"]", Success);
    return true;
  } catch (const EDiscError& error) {
    // Only `EDiscError` becomes a failed check here; another exception leaves the method.
    return Fail(u"Error checking disc status : " + error.Message() + LineBreak + GetIMAPIErrorString(error.Code));
  }
}

}  // namespace

// The class is local to this file, so other code reaches the action through this class
// information.
const TClassInfo& CheckReadyAction() { return TCZCDCheckReadyAction::Class(); }

}  // namespace Norvik::CDBurner2
