/*
 * Turns whole files, streams or bytes into text and writes text back. Every load ends in `Decode`,
 * which strips a mark and settles the encoding; the loaders that return a plain string drop the
 * format it reports.
 */
#include "Platform/Files/FileReader.h"

#include <algorithm>

#include "Platform/Files/File.h"

namespace Norvik::Os {
namespace {

// True for empty input too, so an empty file without a mark is reported as ASCII.
bool IsAscii(TBytesView bytes) {
  return std::ranges::all_of(bytes, [](unsigned char byte) { return byte < 0x80; });
}

TBytes WholeContent(TStream& stream) {
  const int64_t position = stream.GetPosition();
  stream.SetPosition(0);
  TBytes bytes = stream.ReadToEnd();
  stream.SetPosition(position);
  return bytes;
}

}  // namespace

TByteInfo::TContent TByteInfo::DetectUTF8Encoding(TBytesView bytes) {
  // Comes first because ASCII bytes are also valid UTF-8.
  if (IsAscii(bytes)) return TContent::Ascii;
  return IsValidUtf8(bytes) ? TContent::Utf8 : TContent::Other;
}

String TFileReader::LoadFromFile(StringView fileName, TReadBound bound, std::optional<TEncoding> encoding) {
  return DecodeFile(fileName, bound, encoding).Text;
}

String TFileReader::LoadFromStream(TStream& stream, std::optional<TEncoding> encoding) {
  return Decode(stream.ReadToEnd(), encoding).Text;
}

TDecodedText TFileReader::DecodeFile(StringView fileName, TReadBound bound, std::optional<TEncoding> encoding) {
  return Decode(ReadFileBytes(fileName, bound), encoding);
}

TDecodedText TFileReader::Decode(TBytesView bytes, std::optional<TEncoding> encoding) {
  const TTextFormat marked = DetectFormat(bytes);
  // Bytes 41 00 without a mark pass this test and become two characters, so a caller expecting
  // unmarked UTF-16 must pass the encoding.
  if (!encoding && marked.Mark == TByteOrderMark::Absent && IsAscii(bytes)) {
    return {FromUtf8(bytes), {TEncoding::Ascii}};
  }
  // Any mark is skipped, also one that does not belong to the caller's encoding.
  TDecodedText decoded = DecodeText(bytes.substr(marked.Preamble().size()), encoding.value_or(marked.Encoding));
  // `DecodeText` got the bytes without their mark, so it is recorded here.
  decoded.Format.Mark = marked.Mark;
  return decoded;
}

void TFileWriter::SaveToFile(const TGuardedPath& fileName, StringView text, TEncoding encoding, TByteOrderMark mark) {
  ReplaceFile(fileName, EncodeText(text, {encoding, mark}));
}

void TFileWriter::SaveToFile(const TGuardedPath& fileName, TStream& stream, TEncoding encoding, TByteOrderMark mark) {
  TFileReplacement replacement(fileName);
  replacement.File().Write(TTextFormat{encoding, mark}.Preamble());
  // The caller's position is not put back afterwards, unlike in `WholeContent`.
  stream.SetPosition(0);
  stream.ForEachBlock([&](TBytesView block) { replacement.File().Write(block); });
  // An exception from any write above skips this step.
  replacement.Commit();
}

TStreamCopy::TStreamCopy(TStream& source) : TMemoryStream(WholeContent(source)) {}

}  // namespace Norvik::Os
