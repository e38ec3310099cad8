#pragma once

// Texts that are put together piece by piece, in memory or straight into a file.

#include "Platform/Files/FileStream.h"
#include "Platform/Rtl/Ref.h"

namespace Norvik::Os {

/// A text that several owners add to. Where one owner is enough, a `String` does the same.
class TStringBuilder : public TWeakReferencedObject {
 public:
  void AddString(StringView text);
  void AddLine(StringView text) { AddString(text + LineBreak); }
  void AddChar(char16_t c) { AddString({&c, 1}); }
  /// Also cuts the buffer to the text.
  const String& AsString();
  void Reset();

  bool IsEmptyString() const { return FText.empty(); }
  size_t GetActualLength() const { return FText.size(); }
  /// At most the buffer's length.
  void SetActualLength(size_t length);
  size_t GetBufferLength() const { return FBufferLength; }
  /// Cuts a text that is longer.
  void SetBufferLength(size_t length);
  uint32_t GetMyRefCount() const { return GetRefCount(); }

  void SaveToFile(const TGuardedPath& fileName, TEncoding encoding = TEncoding::Unicode,
                  TByteOrderMark mark = TByteOrderMark::Present);

 private:
  static constexpr size_t InitialBufferLength = 1024;

  String FText;
  size_t FBufferLength{InitialBufferLength};
};

using IStringBuilder = TStringBuilder;

enum class TAfterUse { Keep, Delete };

/// Writes a large text to a file in few system calls. A file that starts empty gets the encoding's mark.
/// After `Close`, writing and positioning raise.
class TBufferedTextFileBuilder : public TWeakReferencedObject {
 public:
  TBufferedTextFileBuilder(const TGuardedPath& fileName, TWriteMode mode, size_t bufferSize, TAfterUse afterUse,
                           TEncoding encoding);
  /// Never raises: `Close` reports a write that fails.
  ~TBufferedTextFileBuilder() override;

  void Append(StringView text);
  void AppendLine(StringView text) { Append(text + LineBreak); }
  /// The first half of a surrogate pair is held back until the second comes.
  void AppendChar(char16_t c) { Append({&c, 1}); }

  const String& GetFileName() const { return FFileName.Path(); }
  bool IsEmpty() const;
  int64_t GetSize() const { return FStream ? FStream->GetSize() : FClosedSize; }
  int64_t GetPosition() const { return Stream().GetPosition(); }
  void SetPosition(int64_t position) { Stream().SetPosition(position); }

  void Flush();
  void Close();

 private:
  TStream& Stream() const;

  const TGuardedPath FFileName;
  const TEncoding FEncoding;
  const TAfterUse FAfterUse;
  std::unique_ptr<TBufferedFileStream> FStream;
  String FPending;
  int64_t FClosedSize{0};
};

using IBufferedTextFileBuilder = TBufferedTextFileBuilder;

inline Ref<IBufferedTextFileBuilder> CreateBufferedTextFileBuilder(
    const TGuardedPath& fileName, TWriteMode mode = TWriteMode::Create,
    size_t bufferSize = TBufferedFileStream::DefaultBufferSize, TAfterUse afterUse = TAfterUse::Keep,
    TEncoding encoding = TEncoding::Ansi) {
  return New<TBufferedTextFileBuilder>(fileName, mode, bufferSize, afterUse, encoding);
}

}  // namespace Norvik::Os
