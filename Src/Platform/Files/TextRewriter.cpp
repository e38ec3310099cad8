/*
 * Decodes a whole text file and keeps its format, so that saving encodes the text the way it was
 * found. The line list also splits the text at its separator, and remembers the file's first line
 * end and a final LF for saving.
 */
#include "Platform/Files/TextRewriter.h"

#include "Platform/Files/ReadBounds.h"

namespace Norvik::Os {

TTextRewriter::TTextRewriter(const TGuardedPath& fileName, std::optional<TEncoding> encoding) : FFileName(fileName) {
  TDecodedText content = DecodeText(ReadFileBytes(fileName, ReadBounds::TextFile), encoding);
  Text = std::move(content.Text);
  FFormat = content.Format;
}

void TTextRewriter::SaveAs(const TGuardedPath& fileName) const { ReplaceFile(fileName, EncodeText(Text, FFormat)); }

void TTextFileLines::SetText(StringView text) {
  Clear();
  FEndsWithLineFeed = false;
  if (Separator == LineBreak) {
    TStringList::SetText(text);
    // "a" with CR LF becomes the lines "a" and "", so joining restores the end. "a" with LF stays
    // one line, and the flag restores it.
    if (text.ends_with(LineBreak) || text.ends_with(u'\r')) {
      Add({});
    } else {
      FEndsWithLineFeed = text.ends_with(u'\n');
    }
  } else if (!text.empty()) {
    // With ";" as separator, "a;b;" gives "a", "b" and "". An empty separator leaves the text as
    // one line.
    for (size_t end; !Separator.empty() && (end = text.find(Separator)) != StringView::npos;) {
      Add(text.substr(0, end));
      text.remove_prefix(end + Separator.size());
    }
    Add(text);
  }
}

void TTextFileLines::Load(const TDecodedText& content) {
  SetText(content.Text);
  FFormat = content.Format;
  FFileLineEnd = FirstLineBreak(content.Text);
}

void TTextFileLines::LoadFromStream(TStream& stream, std::optional<TEncoding> encoding) {
  Load(DecodeText(stream.ReadToEnd(), encoding));
}

void TTextFileLines::LoadFromFile(StringView fileName, std::optional<TEncoding> encoding) {
  Load(DecodeText(ReadFileBytes(fileName, ReadBounds::TextFile), encoding));
}

void TTextFileLines::SaveToFile(const TGuardedPath& fileName) const {
  // The default separator stands for the file's own line end, so a file with LF keeps LF.
  String text = Join(Lines(), Separator == LineBreak ? FFileLineEnd : Separator);
  if (FEndsWithLineFeed && !IsEmpty()) text += FFileLineEnd;
  ReplaceFile(fileName, EncodeText(text, FFormat));
}

void TTextFileLines::SaveToFile(const TGuardedPath& fileName, TEncoding encoding) {
  // An unchanged encoding keeps the format as loaded, also one without a mark.
  if (encoding != FFormat.Encoding) FFormat = {encoding, TByteOrderMark::Present};
  SaveToFile(fileName);
}

}  // namespace Norvik::Os
