#pragma once

// What the fuzz targets share. A target gives the input to one parser's public entry point, as a caller would, and
// lets only our own exceptions pass: any other exception, a crash, a sanitizer's report or a leak is a finding.

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "Platform/Files/File.h"
#include "Platform/Files/FileInfo.h"
#include "Platform/Rtl/Exception.h"
#include "Platform/Rtl/String.h"

namespace Norvik::Fuzz {

inline TBytesView BytesOf(const uint8_t* data, size_t size) {
  return TBytesView(reinterpret_cast<const char*>(data), size);
}

/// The input as text, as a file of the user's would be read.
inline String TextOf(const uint8_t* data, size_t size) { return FromUtf8(BytesOf(data, size)); }

/// Runs `parse`; an error of ours is what a parser is meant to answer for bad input.
template <class Work>
void Parse(Work&& parse) {
  try {
    parse();
  } catch (const Exception&) {
  }
}

/// A folder of the process's own in the temporary folder, removed as the process ends.
inline const String& InputFolder() {
  static const struct TInputFolder {
    String Path{Os::CreateTemporaryFolder(u"CZFuzz")};
    ~TInputFolder() { std::filesystem::remove_all(ToUtf8(Path)); }
  } folder;
  return folder.Path;
}

/// The input as a file of the process's own folder, for a parser that reads only files. Each call writes the same file.
inline String WriteInput(const uint8_t* data, size_t size, StringView extension) {
  const String name = InputFolder() + u"/input" + extension;
  Os::TFile(Os::TGuardedPath::Own(Os::ProductFile(name)), Os::TWriteMode::Create).Write(BytesOf(data, size));
  return name;
}

}  // namespace Norvik::Fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
