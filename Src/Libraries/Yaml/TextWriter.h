#pragma once

// Where the YAML and JSON writers put their text.

#include "Platform/Rtl/Stream.h"

namespace Norvik::Yaml {

class TYAMLWriter {
 public:
  virtual ~TYAMLWriter() = default;

  String NewLine{LineBreak};

  virtual void Write(StringView text) = 0;
  void WriteLine(StringView text = {}) {
    Write(text);
    Write(NewLine);
  }
  virtual void Flush() {}
};

class TYAMLStringWriter final : public TYAMLWriter {
 public:
  void Write(StringView text) override { FText += text; }
  const String& ToString() const { return FText; }

 private:
  String FText;
};

/// Encodes the text and writes it in blocks. Call `Flush` at the end: a destructor could not report a failure.
class TYAMLStreamWriter final : public TYAMLWriter {
 public:
  /// A mark is written only at the start of a stream.
  explicit TYAMLStreamWriter(TStream& stream, TTextFormat format = {TEncoding::Utf8}, size_t bufferSize = 8192);

  bool AutoFlush{false};

  void Write(StringView text) override;
  void Flush() override;

 private:
  TStream& FStream;
  TEncoding FEncoding;
  size_t FBufferSize;
  TBytes FBuffer;
};

}  // namespace Norvik::Yaml
