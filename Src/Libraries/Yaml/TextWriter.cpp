/*
 * Collects encoded text in a buffer and passes it to the stream when the set size is reached, or
 * after each write under `AutoFlush`.
 */
#include "Libraries/Yaml/TextWriter.h"

#include <utility>

namespace Norvik::Yaml {

TYAMLStreamWriter::TYAMLStreamWriter(TStream& stream, TTextFormat format, size_t bufferSize)
    : FStream(stream), FEncoding(format.Encoding), FBufferSize(bufferSize) {
  if (!format.Preamble().empty() && stream.GetPosition() == 0) FBuffer = format.Preamble();
}

void TYAMLStreamWriter::Write(StringView text) {
  FBuffer += FEncoding.GetBytes(text);
  if (AutoFlush || FBuffer.size() >= FBufferSize) Flush();
}

// The buffer is emptied before the stream is called, so a failed write is not repeated.
void TYAMLStreamWriter::Flush() { FStream.Write(std::exchange(FBuffer, {})); }

}  // namespace Norvik::Yaml
