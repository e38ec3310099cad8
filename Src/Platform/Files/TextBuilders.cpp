/*
 * Collects text piece by piece, in a string that keeps its buffer length as a separate number, or
 * encoded straight into a buffered file stream. In the file builder, appended text passes through
 * a pending string to the encoder, and closing writes what is left there before the stream goes.
 */
#include "Platform/Files/TextBuilders.h"

#include <algorithm>

#include "Platform/Files/FileOperations.h"
#include "Platform/Files/FileReader.h"

namespace Norvik::Os {

void TStringBuilder::AddString(StringView text) {
  FText += text;
  // From 1024, a text of 1500 makes this 2048, and one of 5000 makes it 5000.
  if (FText.size() > FBufferLength) FBufferLength = std::max(2 * FBufferLength, FText.size());
}

const String& TStringBuilder::AsString() {
  FBufferLength = FText.size();
  return FText;
}

void TStringBuilder::Reset() {
  FText.clear();
  FBufferLength = InitialBufferLength;
}

void TStringBuilder::SetActualLength(size_t length) { FText.resize(std::min(length, FBufferLength)); }

void TStringBuilder::SetBufferLength(size_t length) {
  FBufferLength = length;
  // The new length must be stored first, because this call cuts the text to it.
  SetActualLength(FText.size());
  FText.reserve(length);
}

void TStringBuilder::SaveToFile(const TGuardedPath& fileName, TEncoding encoding, TByteOrderMark mark) {
  TFileWriter::SaveToFile(fileName, AsString(), encoding, mark);
}

TBufferedTextFileBuilder::TBufferedTextFileBuilder(const TGuardedPath& fileName, TWriteMode mode, size_t bufferSize,
                                                   TAfterUse afterUse, TEncoding encoding)
    : FFileName(fileName),
      FEncoding(encoding),
      FAfterUse(afterUse),
      FStream(std::make_unique<TBufferedFileStream>(fileName, mode, bufferSize)) {
  // A stream that starts further on gets no mark, which would land amid the file's text.
  if (FStream->GetPosition() == 0) FStream->Write(encoding.Preamble());
}

TBufferedTextFileBuilder::~TBufferedTextFileBuilder() {
  FStream.reset();
  if (FAfterUse == TAfterUse::Delete) TryDeleteFile(FFileName);
}

TStream& TBufferedTextFileBuilder::Stream() const {
  if (!FStream) throw EStreamError(u"File is Closed!");
  return *FStream;
}

void TBufferedTextFileBuilder::Append(StringView text) {
  TStream& stream = Stream();
  FPending += text;
  // Units D800 to DBFF open a surrogate pair and cannot be encoded alone. Appending "a" and D83D
  // writes "a" and keeps D83D, which the next call encodes together with its second half.
  const bool endsInPair = !FPending.empty() && (FPending.back() & 0xFC00) == 0xD800;
  const size_t complete = FPending.size() - (endsInPair ? 1 : 0);
  stream.Write(FEncoding.GetBytes(StringView(FPending).substr(0, complete)));
  FPending.erase(0, complete);
}

bool TBufferedTextFileBuilder::IsEmpty() const {
  // A file that holds just the mark counts as empty.
  return FPending.empty() && (FStream ? GetPosition() : FClosedSize) == std::ssize(FEncoding.Preamble());
}

void TBufferedTextFileBuilder::Flush() {
  if (FStream) FStream->FlushBuffer();
}

void TBufferedTextFileBuilder::Close() {
  if (!FStream) return;
  FStream->Write(FEncoding.GetBytes(std::exchange(FPending, {})));
  Flush();
  // Taken while the stream is still open, since `GetSize` answers with this field afterwards.
  FClosedSize = GetSize();
  FStream.reset();
}

}  // namespace Norvik::Os
