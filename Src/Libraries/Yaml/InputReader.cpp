/*
 * Decodes bytes into UTF-16 text and walks it while counting lines and columns. Files and streams
 * both come through FromBytes, which takes input without a byte order mark as UTF-8. Skip moves by
 * calling Read, so the counts stay right, and RestorePosition puts index, line and column back
 * together.
 */
#include "Libraries/Yaml/InputReader.h"

#include <algorithm>

#include "Platform/Files/File.h"
#include "Platform/Files/ReadBounds.h"

namespace Norvik::Yaml {

// A host may hand the library a pipe on purpose.
TInputReader TInputReader::CreateFromFile(StringView fileName) {
  return FromBytes(Os::ReadFileBytes(fileName, Os::ReadBounds::YamlDocument, Os::TOpenMode::ReadAnyKind));
}

TInputReader TInputReader::FromBytes(TBytesView bytes) {
  const TTextFormat format = DetectFormat(bytes);
  const TEncoding encoding = format.Mark == TByteOrderMark::Present ? format.Encoding : TEncoding::Utf8;
  String text = DecodeText(bytes, encoding).Text;
  // Bytes that did not decode become replacement characters.
  if (encoding == TEncoding::Utf8 && !IsValidUtf8(bytes)) text = FromUtf8(ToValidUtf8(text));
  return {std::move(text), TLineRule::Stream};
}

char16_t TInputReader::Read() {
  if (IsEOF()) return 0;
  const char16_t c = FText[FPlace.Index++];
  const bool isStream = FLineRule == TLineRule::Stream;
  // The index has already moved on, so GetCurrent is the next character here. A CR before an LF
  // leaves the new line to the LF, so the pair counts once.
  if (c == u'\n' || (isStream && c == u'\r' && GetCurrent() != u'\n')) {
    ++FPlace.Line;
    FPlace.Column = 1;
  } else if ((isStream ? GetCurrent() : c) != u'\r') {
    ++FPlace.Column;
  }
  return c;
}

char16_t TInputReader::Skip(int count) {
  if (count < 0) throw EArgumentException(u"Input reader cannot read backwards");
  char16_t last = 0;
  while (count-- > 0 && (last = Read()) != 0) continue;
  return last;
}

void TInputReader::RestorePosition() {
  if (!FMark) throw Exception(u"No saved position");
  // The exchange empties the mark, so a second restore needs a new SavePosition.
  FPlace = *std::exchange(FMark, std::nullopt);
}

}  // namespace Norvik::Yaml
