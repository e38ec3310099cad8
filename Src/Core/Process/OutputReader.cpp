#include "Core/Process/OutputReader.h"

#include "Platform/Os/Spawn.h"

namespace Norvik::Core {
namespace {

constexpr Os::TMilliSeconds BatchTime{60};
constexpr size_t ReadSize = 0x10000;

}  // namespace

TOutputReader::TOutputReader(TEncoding encoding, size_t maxBatchLines, TOnBatch onBatch)
    : FCutter(encoding, [this](StringView line) { AddLine(line); }),
      FMaxBatchLines(maxBatchLines),
      FOnBatch(std::move(onBatch)) {}

TOutputReader::~TOutputReader() {
  FPipe.ChildsEnd = {};
  if (char byte; FPipe.OurEnd && Os::ReadAvailable(FPipe.OurEnd, {&byte, 1}))
    Os::DrainInBackground(std::move(FPipe.OurEnd));
}

Os::TMilliSeconds TOutputReader::DueTime() const { return FBatchLines > 0 ? FNextDelivery : Os::Infinite; }

size_t TOutputReader::Read() {
  std::array<char, ReadSize> buffer;
  const std::optional<TBytesView> bytes = FPipe.OurEnd ? Os::ReadAvailable(FPipe.OurEnd, buffer) : std::nullopt;
  FNow = Os::TickCount();
  if (bytes) {
    FCutter.Add(*bytes);
  } else if (FPipe.OurEnd) {
    FPipe.OurEnd = {};
    FCutter.Finish();
  }
  if (FNow >= FNextDelivery) Deliver();
  return bytes ? bytes->size() : 0;
}

void TOutputReader::Finish() {
  // Not until the end of the stream: a daemon may keep it open, and go on writing.
  for (size_t left = FPipe.BytesAvailable(), count; left > 0 && (count = Read()) > 0;) left -= std::min(left, count);
  FCutter.Finish();
  Deliver();
}

void TOutputReader::AddLine(StringView line) {
  if (FBatchLines++ > 0) FBatch += LineBreak;
  FBatch += line;
  // Long lines go one by one, so that a batch holds no more text than a line.
  if (FBatchLines == FMaxBatchLines || FBatch.size() >= TLineCutter::MaxLineLength || FNow >= FNextDelivery) Deliver();
}

void TOutputReader::Deliver() {
  if (FBatchLines == 0) return;
  FOnBatch(FBatch);
  FBatch.clear();
  FBatchLines = 0;
  FNextDelivery = FNow + BatchTime;
}

}  // namespace Norvik::Core
