#pragma once

// A recorder without a drive, for the actions that need a disc: it does what its state says and records each call.

#include <mutex>

#include "PlugIns/CDBurner2/Recorder/Recorder.h"

namespace Norvik::CDBurner2 {

class TScriptedRecorders final : public TRecorderSystem {
 public:
  /// The one drive, at this address.
  static constexpr StringView Address = u"/dev/sr0";
  static constexpr StringView Product = u"SCRIPTED";

  struct TState {
    std::mutex Lock;
    bool HasDisc{true};
    /// What a load brings.
    bool HasDiscAfterLoad{true};
    int MediaType{3};  // CD-RW
    /// Whether a scan finds the drive.
    bool IsListed{true};
    std::vector<std::string> Calls;
    /// Erases at the same time, now and at most.
    int Active{0};
    int MostActive{0};
  };

  std::shared_ptr<TState> State{std::make_shared<TState>()};

  std::vector<String> ListBurners() override {
    const std::lock_guard locked(State->Lock);
    if (!State->IsListed) return {};
    return {Address + u" " + Product};
  }
  std::unique_ptr<TRecorder> Open(StringView address) override;
};

}  // namespace Norvik::CDBurner2
