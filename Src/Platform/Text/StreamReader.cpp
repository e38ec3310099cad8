#include "Platform/Text/StreamReader.h"

#include <algorithm>

#include "Platform/Rtl/Format.h"

namespace Norvik {
namespace {

constexpr size_t MinBufferSize = 128;

}  // namespace

TStreamReader::TStreamReader(std::unique_ptr<TStream> stream, TReaderOptions options)
    : FOwnedStream(std::move(stream)), FStream(FOwnedStream.get()), FOptions(options) {
  if (!FStream) throw EArgumentException(u"Parameter Stream cannot be nil");
}

void TStreamReader::ReadPiece() {
  TBytes bytes = FStream->ReadBytes(std::max(FOptions.BufferSize, MinBufferSize));
  FNoDataInStream = bytes.empty();
  if (!FEncoding) {
    TTextFormat format = DetectFormat(bytes);
    if (!FOptions.DetectBOM || format.Mark == TByteOrderMark::Absent) format = DetectFormat(bytes, FOptions.Encoding);
    FEncoding = format.Encoding;
    bytes.erase(0, format.Preamble().size());
  }
  if (!FDecoder) FDecoder.emplace(*FEncoding);
  FText.erase(0, FStart);
  FStart = 0;
  FText += FNoDataInStream ? FDecoder->Finish() : FDecoder->Decode(bytes);
}

bool TStreamReader::Fill(size_t count) {
  while (Buffered().size() < count && FStream && !FNoDataInStream) ReadPiece();
  return Buffered().size() >= count;
}

StringView TStreamReader::Take(size_t count) {
  Fill(count);
  const StringView taken = Buffered().substr(0, count);
  FStart += taken.size();
  return taken;
}

int TStreamReader::Peek() { return Fill(1) ? Buffered().front() : -1; }

int TStreamReader::Read() { return Fill(1) ? Take(1).front() : -1; }

size_t TStreamReader::Read(std::span<char16_t> buffer) {
  return Take(buffer.size()).copy(buffer.data(), buffer.size());
}

String TStreamReader::ReadLine() {
  String line;
  while (Fill(1)) {
    const StringView text = Buffered();
    const auto end = std::ranges::find_if(text, [](char16_t c) { return c == u'\r' || c == u'\n'; });
    if (static_cast<size_t>(end - text.begin()) > FOptions.LineBound - line.size()) RefuseLongLine();
    line += Take(end - text.begin());
    if (end == text.end()) continue;
    if (Read() == u'\r' && Peek() == u'\n') Read();
    break;
  }
  return line;
}

void TStreamReader::RefuseLongLine() const {
  if (FOptions.RefuseLongLine) FOptions.RefuseLongLine();
  throw EInvalidOperation(Format(u"A line holds more than %d characters", static_cast<int64_t>(FOptions.LineBound)));
}

String TStreamReader::ReadToEnd() { return String(Take(String::npos)); }

void TStreamReader::DiscardBufferedData() {
  FDecoder.reset();
  FText.clear();
  FStart = 0;
  FNoDataInStream = false;
}

void TStreamReader::Rewind() {
  DiscardBufferedData();
  FEncoding.reset();
  if (FStream) FStream->SetPosition(0);
}

void TStreamReader::Close() {
  DiscardBufferedData();
  FStream = nullptr;
  FOwnedStream.reset();
}

}  // namespace Norvik
