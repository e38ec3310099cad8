/*
 * Plays a disc recorder in memory. Open hands out a recorder for the one known address, and that
 * recorder answers from flags in a state it shares with the test, adding a line to the state's
 * calls for each operation. The state's mutex guards these reads and writes, so recorders on
 * several threads can share it. Write and Erase report progress through the task control and wait
 * between steps.
 */
#include "ScriptedRecorder.h"

namespace Norvik::CDBurner2 {
namespace {

class TScriptedRecorder final : public TRecorder {
 public:
  explicit TScriptedRecorder(std::shared_ptr<TScriptedRecorders::TState> state) : FState(std::move(state)) {}

  String ProductId() const override { return String(TScriptedRecorders::Product); }
  bool IsSupported() override { return true; }
  bool IsMediaSupported() override { return Locked()->HasDisc; }
  int MediaType() override {
    // One lock covers both reads, so an eject on another thread cannot fall between the flag and
    // the type.
    const TLocked state = Locked();
    return state->HasDisc ? state->MediaType : 0;
  }
  bool IsBlank() override { return false; }
  std::unique_ptr<TImageTree> ImportLastSession(const TImageSettings&) override {
    throw EDiscError(DiscErrorCode::Library, u"not scripted");
  }
  /// Reports progress until the image is read, and stops where the action cancels.
  void Write(TImageStream& image, const TWriteOptions&, const TTaskControl& control) override {
    Call("write " + std::to_string(image.Size()));
    std::string block(TImageStream::BlockSize, '\0');
    // The percentage is taken before each step: an image of ten blocks reports 0, 10 and so on up
    // to 90. The divisor is at least 1, so an image of size 0 cannot divide by zero.
    for (int64_t done = 0; image.Read(block) > 0; done += TImageStream::BlockSize) {
      if (!control.Update(TWriterAction::Writing, static_cast<int>(done * 100 / std::max<int64_t>(image.Size(), 1)))) {
        throw EDiscError(DiscErrorCode::Canceled);
      }
      control.Wait(100);
    }
  }
  void Erase(bool quick, const TTaskControl& control) override {
    if (!Locked()->HasDisc) throw EDiscError(DiscErrorCode::NoMedia);
    Call(quick ? "erase quick" : "erase full");
    {
      // Counting up and comparing happen under one lock. Two overlapping erases leave MostActive
      // at 2, two in turn leave it at 1. The block ends before the waits, or a second erase could
      // not get in to be counted.
      const std::lock_guard locked(FState->Lock);
      FState->MostActive = std::max(FState->MostActive, ++FState->Active);
    }
    for (int percent = 0; percent <= 100; percent += 50) {
      control.Update(TWriterAction::Formatting, percent);
      control.Wait(100);
    }
    const std::lock_guard locked(FState->Lock);
    --FState->Active;
  }
  void Eject() override {
    Call("eject");
    Locked()->HasDisc = false;
  }
  void Load() override {
    // Call takes the lock itself, so it has to be done before the guard below: a std::mutex must
    // not be locked twice by one thread.
    Call("load");
    const std::lock_guard locked(FState->Lock);
    FState->HasDisc = FState->HasDiscAfterLoad;
  }

 private:
  /// The state, for one read or write of a flag.
  struct TLocked {
    // Held for as long as the TLocked lives. In an expression such as Locked()->HasDisc that is
    // until the end of the full expression.
    std::unique_lock<std::mutex> Lock;
    TScriptedRecorders::TState* State;
    TScriptedRecorders::TState* operator->() const { return State; }
  };
  TLocked Locked() const { return {std::unique_lock(FState->Lock), FState.get()}; }
  void Call(std::string call) { Locked()->Calls.push_back(std::move(call)); }

  std::shared_ptr<TScriptedRecorders::TState> FState;
};

}  // namespace

std::unique_ptr<TRecorder> TScriptedRecorders::Open(StringView address) {
  if (address != Address) throw EDiscError(DiscErrorCode::NoRecorder);
  return std::make_unique<TScriptedRecorder>(State);
}

}  // namespace Norvik::CDBurner2
