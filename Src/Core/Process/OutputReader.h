#pragma once

#include "Core/Process/LineCutter.h"
#include "Platform/Kernel/Clock.h"
#include "Platform/Os/Pipe.h"

namespace Norvik::Core {

/// Reads one stream of a child and hands it on in batches: lines joined by CR LF. The first line goes at once, and no
/// line waits for longer than 60 ms, provided that `Read` is called by `DueTime`.
class TOutputReader {
 public:
  using TOnBatch = std::function<void(StringView lines)>;

  TOutputReader(TEncoding encoding, size_t maxBatchLines, TOnBatch onBatch);
  /// A pipe that somebody may still write to is drained in the background.
  ~TOutputReader();

  /// The end for the child to write to.
  Os::THandle TakeChildsEnd() { return std::move(FPipe.ChildsEnd); }
  /// Negative after the end of the stream.
  int Descriptor() const { return FPipe.OurEnd.Get(); }
  /// In ticks; `Infinite` while no line waits.
  Os::TMilliSeconds DueTime() const;

  /// Never blocks. Returns the number of bytes that it took.
  size_t Read();
  /// Hands on all that the pipe holds now.
  void Finish();

 private:
  void AddLine(StringView line);
  void Deliver();

  Os::TPipe FPipe{Os::TPipe::TDirection::FromChild};
  TLineCutter FCutter;
  const size_t FMaxBatchLines;
  const TOnBatch FOnBatch;
  String FBatch;
  size_t FBatchLines{0};
  Os::TMilliSeconds FNow{};
  Os::TMilliSeconds FNextDelivery{};
};

}  // namespace Norvik::Core
