#pragma once

// Sequences of bytes with a position. A stream serves one thread at a time. Files/FileStream.h has the one over files.

#include <cstdint>
#include <functional>

#include "Platform/Rtl/Encoding.h"

namespace Norvik {

CZ_EXCEPTION(EStreamError, Exception);

class TStream {
 public:
  TStream() = default;
  TStream(const TStream&) = delete;
  TStream& operator=(const TStream&) = delete;
  virtual ~TStream() = default;

  /// Returns the number of bytes read, which is less than the buffer holds only at the end.
  virtual size_t Read(std::span<char> buffer) = 0;
  /// Writes all the bytes, or raises.
  virtual void Write(TBytesView bytes) = 0;

  virtual int64_t GetPosition() const = 0;
  /// A position may lie beyond the end; writing there fills the gap with zeros. A negative one raises.
  virtual void SetPosition(int64_t position) = 0;
  virtual int64_t GetSize() const = 0;
  /// Cuts, or extends with zeros. A position beyond the new end moves to it.
  virtual void SetSize(int64_t size) = 0;

  /// The next `count` bytes, or as many as there are.
  TBytes ReadBytes(size_t count);
  TBytes ReadToEnd();
  /// Hands over what is left in large blocks. All but the last are a multiple of 1024 bytes long.
  void ForEachBlock(const std::function<void(TBytesView)>& take);
  /// Writes what is left of `source`, and returns the number of bytes.
  int64_t CopyFrom(TStream& source);

 protected:
  /// Returns a position or size unless it is negative.
  static int64_t CheckedOffset(int64_t offset);
};

class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  /// Positioned at the start of `bytes`.
  explicit TMemoryStream(TBytes bytes) : FBytes(std::move(bytes)) {}

  const TBytes& Bytes() const { return FBytes; }

  size_t Read(std::span<char> buffer) override;
  void Write(TBytesView bytes) override;
  int64_t GetPosition() const override { return static_cast<int64_t>(FPosition); }
  void SetPosition(int64_t position) override { FPosition = CheckedOffset(position); }
  int64_t GetSize() const override { return std::ssize(FBytes); }
  void SetSize(int64_t size) override;

 private:
  TBytes FBytes;
  size_t FPosition{0};
};

/// A memory stream whose bytes are text in a known encoding, without a mark.
class TStringStream final : public TMemoryStream {
 public:
  explicit TStringStream(StringView text = {}, TEncoding encoding = TEncoding::Ansi)
      : TMemoryStream(encoding.GetBytes(text)), FEncoding(encoding) {}

  TEncoding Encoding() const { return FEncoding; }
  String DataString() const { return FEncoding.GetString(Bytes()); }
  void WriteString(StringView text) { Write(FEncoding.GetBytes(text)); }

 private:
  TEncoding FEncoding;
};

}  // namespace Norvik
