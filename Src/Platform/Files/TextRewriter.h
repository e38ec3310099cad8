#pragma once

// Editing a user's text file, which keeps its encoding, mark, mode and, where permitted, owner.

#include "Platform/Files/DeletionGuard.h"
#include "Platform/Rtl/Stream.h"
#include "Platform/Rtl/StringList.h"

namespace Norvik::Os {

/// A file as one text, with its line ends as they are. Plain ASCII counts as UTF-8.
class TTextRewriter {
 public:
  /// Loads the file, a text file by its bound (`ReadBounds::TextFile`), which `Save` writes in place. Without an
  /// encoding, the file's own is found.
  explicit TTextRewriter(const TGuardedPath& fileName, std::optional<TEncoding> encoding = {});

  String Text;

  TTextFormat Format() const { return FFormat; }
  /// A character that the encoding cannot hold raises `EEncodingError`, and the file stays as it was.
  void Save() const { SaveAs(FFileName); }
  void SaveAs(const TGuardedPath& fileName) const;

 private:
  TGuardedPath FFileName;
  TTextFormat FFormat;
};

/// A file as lines, saved with the line end that came first and with the final line break that it had. A final CR LF or
/// CR shows as an empty last line; a final LF is only remembered.
class TTextFileLines : public TStringList {
 public:
  using TStringList::TStringList;

  /// What separates the lines of the text. With CR LF, a lone CR or LF does too.
  String Separator{LineBreak};

  /// Without a separator after the last line.
  String GetText() const { return Join(Lines(), Separator); }
  void SetText(StringView text);

  TTextFormat Format() const { return FFormat; }
  /// From the position to the end.
  void LoadFromStream(TStream& stream, std::optional<TEncoding> encoding = {});
  /// A text file by its bound, as `TTextRewriter` reads it.
  void LoadFromFile(StringView fileName, std::optional<TEncoding> encoding = {});
  /// Fails as `TTextRewriter::Save` does.
  void SaveToFile(const TGuardedPath& fileName) const;
  /// Remembers the encoding. One that is new to the list is written with its mark.
  void SaveToFile(const TGuardedPath& fileName, TEncoding encoding);

 private:
  void Load(const TDecodedText& content);

  TTextFormat FFormat;
  StringView FFileLineEnd{LineBreak};
  bool FEndsWithLineFeed{false};
};

}  // namespace Norvik::Os
