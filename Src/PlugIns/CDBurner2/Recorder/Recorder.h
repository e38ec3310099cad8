#pragma once

// A disc recorder, as the actions use it. Failures raise `EDiscError`.

#include <functional>

#include "PlugIns/CDBurner2/DiscTexts.h"
#include "PlugIns/CDBurner2/Image/ImageTree.h"

namespace Norvik::CDBurner2 {

/// How the recorder reports a long task: every 100 ms it calls `Update`, which answers false to cancel the task, and
/// then `Wait`, which passes the time.
struct TTaskControl {
  std::function<bool(TWriterAction action, int percent)> Update;
  std::function<void(uint32_t milliseconds)> Wait;
};

enum class TVerification { None, Quick, Full };

struct TWriteOptions {
  /// Finalizes the disc.
  bool Close{false};
  /// Goes through everything but the writing.
  bool Simulate{false};
  TVerification Verification{TVerification::None};
};

/// A recorder that holds its drive until it is destroyed.
class TRecorder {
 public:
  virtual ~TRecorder() = default;

  /// As the drive reports it, trimmed.
  virtual String ProductId() const = 0;
  /// Whether the drive can write at all.
  virtual bool IsSupported() = 0;
  /// Whether a disc is in that can be written.
  virtual bool IsMediaSupported() = 0;
  /// One of the media types of `GetMediaTypeString`.
  virtual int MediaType() = 0;
  virtual bool IsBlank() = 0;
  /// The disc's last session, to which a new image adds its files. An empty image for a blank disc.
  virtual std::unique_ptr<TImageTree> ImportLastSession(const TImageSettings& settings) = 0;
  /// Writes a session. A cancel raises `DiscErrorCode::Canceled`, and a read back that differs
  /// `DiscErrorCode::VerificationFailed`.
  virtual void Write(TImageStream& image, const TWriteOptions& options, const TTaskControl& control) = 0;
  /// Blanks a rewritable disc; a quick erase leaves the data and removes what finds it.
  virtual void Erase(bool quick, const TTaskControl& control) = 0;
  /// Opens the tray. The recorder is of no further use.
  virtual void Eject() = 0;
  /// Closes the tray.
  virtual void Load() = 0;
};

/// The recorders of the machine, and an alias's recorder.
class TRecorderSystem {
 public:
  virtual ~TRecorderSystem() = default;
  /// The burner texts of the optical drives: each one's address, a blank and its product id.
  virtual std::vector<String> ListBurners() = 0;
  virtual std::unique_ptr<TRecorder> Open(StringView address) = 0;
};

/// libburn's drives, unless others stand in for them.
TRecorderSystem& Recorders();
/// Puts other recorders in the place of libburn's, such as a scripted one that a test drives; null puts libburn's back.
void ReplaceRecorders(std::shared_ptr<TRecorderSystem> system);

}  // namespace Norvik::CDBurner2
