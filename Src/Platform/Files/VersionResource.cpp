#include "Platform/Files/VersionResource.h"

#include "Platform/Files/File.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Rtl/Convert.h"

namespace Norvik::Os {
namespace {

/// A little-endian number. Bytes beyond the end read as 0.
template <class Number>
Number NumberAt(TBytesView bytes, size_t offset) {
  uint32_t value = 0;
  for (size_t i = 0; i < sizeof(Number) && offset + i < bytes.size(); ++i) {
    value |= uint32_t{static_cast<uint8_t>(bytes[offset + i])} << (8 * i);
  }
  return static_cast<Number>(value);
}
constexpr auto WordAt = NumberAt<uint16_t>;
constexpr auto LongAt = NumberAt<uint32_t>;

/// What follows the first `offset` bytes and their padding to a multiple of four.
TBytesView After(TBytesView bytes, size_t offset) {
  return bytes.substr(std::min((offset + 3) & ~size_t{3}, bytes.size()));
}

String TextAt(TBytesView bytes, size_t offset) {
  String text;
  for (; const char16_t c = WordAt(bytes, offset); offset += 2) text += c;
  return text;
}

/// Reads only the headers and tables on the way to the version resource.
class TPortableExecutable {
 public:
  explicit TPortableExecutable(StringView fileName) : FFile(fileName, TOpenMode::Read) {}

  std::optional<TBytes> ReadVersionResource() {
    if (!ReadHeaders()) return std::nullopt;
    // The tree has three levels: type, name and language.
    std::optional<uint32_t> entry = FindEntry(0, VersionType);
    for (int level = 0; level < 2; ++level) {
      if (!entry || !(*entry & IsDirectory)) return std::nullopt;
      entry = FindEntry(*entry & ~IsDirectory, std::nullopt);
    }
    if (!entry || (*entry & IsDirectory)) return std::nullopt;
    const TBytes data = ReadMapped(uint64_t{FResources} + *entry, 8);
    return ReadMapped(LongAt(data, 0), std::min<uint32_t>(LongAt(data, 4), UINT16_MAX));
  }

 private:
  static constexpr uint32_t VersionType = 16;
  static constexpr uint32_t IsDirectory = 0x8000'0000;
  static constexpr size_t SectionSize = 40;

  bool ReadHeaders() {
    constexpr size_t fileHeaderSize = 24;
    constexpr uint16_t pe32 = 0x10B, pe32Plus = 0x20B;
    constexpr uint32_t resourceDirectory = 2;

    const TBytes stub = Read(0, 64);
    const uint64_t start = LongAt(stub, 60);
    const TBytes header = Read(start, fileHeaderSize);
    if (!stub.starts_with("MZ") || !header.starts_with(TBytesView("PE\0\0", 4))) return false;

    const TBytes optional = Read(start + fileHeaderSize, WordAt(header, 20));
    const uint16_t magic = WordAt(optional, 0);
    const size_t directories = magic == pe32 ? 96 : 112;
    if ((magic != pe32 && magic != pe32Plus) || LongAt(optional, directories - 4) <= resourceDirectory) return false;
    FResources = LongAt(optional, directories + 8 * resourceDirectory);
    FSections = Read(start + fileHeaderSize + optional.size(), WordAt(header, 6) * SectionSize);
    return FResources != 0;
  }

  /// Where the entry with that id, or else the first entry, of a resource directory leads.
  std::optional<uint32_t> FindEntry(uint32_t directory, std::optional<uint32_t> id) {
    constexpr size_t headerSize = 16, entrySize = 8;
    const uint64_t address = uint64_t{FResources} + directory;
    const TBytes header = ReadMapped(address, headerSize);
    const TBytes entries = ReadMapped(address + headerSize, (WordAt(header, 12) + WordAt(header, 14)) * entrySize);
    for (size_t at = 0; at + entrySize <= entries.size(); at += entrySize) {
      if (!id || LongAt(entries, at) == id) return LongAt(entries, at + 4);
    }
    return std::nullopt;
  }

  /// By an address in the loaded image.
  TBytes ReadMapped(uint64_t address, size_t count) {
    for (size_t at = 0; at < FSections.size(); at += SectionSize) {
      const uint64_t start = LongAt(FSections, at + 12);
      const uint64_t end = start + LongAt(FSections, at + 16);
      if (address < start || address >= end) continue;
      return Read(LongAt(FSections, at + 20) + (address - start), std::min<uint64_t>(count, end - address));
    }
    return {};
  }

  /// Fewer bytes when the file ends.
  TBytes Read(uint64_t position, size_t count) {
    TBytes bytes(count, '\0');
    FFile.SetPosition(static_cast<int64_t>(position));
    bytes.resize(FFile.Read(bytes));
    return bytes;
  }

  TFile FFile;
  TBytes FSections;
  uint32_t FResources{0};
};

/// A node of the resource's tree. One that is malformed or missing is empty.
struct TBlock {
  size_t Length{0};
  String Key;
  /// The value and then the children.
  TBytesView Body;
  size_t ValueSize{0};

  static TBlock At(TBytesView bytes) {
    constexpr size_t headerSize = 6;
    const size_t length = WordAt(bytes, 0);
    if (length < headerSize || length > bytes.size()) return {};
    bytes = bytes.substr(0, length);
    const String key = TextAt(bytes, headerSize);
    const size_t unitSize = WordAt(bytes, 4) == 1 ? 2 : 1;
    return {length, key, After(bytes, headerSize + 2 * (key.size() + 1)), WordAt(bytes, 2) * unitSize};
  }

  TBytesView Value() const { return Body.substr(0, ValueSize); }

  TBlock Child(StringView key) const {
    for (TBytesView rest = After(Body, ValueSize);;) {
      const TBlock child = At(rest);
      if (child.Length == 0 || SameText(child.Key, key)) return child;
      rest = After(rest, child.Length);
    }
  }
};

}  // namespace

std::optional<TVersionResource> TVersionResource::Find(StringView fileName) {
  try {
    if (GetFileStatus(fileName).Kind != TFileKind::File) return std::nullopt;
    std::optional<TBytes> bytes = TPortableExecutable(fileName).ReadVersionResource();
    return bytes ? std::optional(TVersionResource(std::move(*bytes))) : std::nullopt;
  } catch (const EOSError&) {
    return std::nullopt;
  }
}

bool TVersionResource::IsReadable() const { return TBlock::At(FBytes).Length > 0; }

bool TVersionResource::HasFixedInfo() const { return TBlock::At(FBytes).ValueSize > 0; }

std::optional<TVersionResource::TFixedInfo> TVersionResource::GetFixedInfo() const {
  const TBytesView fixed = TBlock::At(FBytes).Value();
  if (fixed.size() < 16) return std::nullopt;
  return TFixedInfo{LongAt(fixed, 0), {WordAt(fixed, 10), WordAt(fixed, 8), WordAt(fixed, 14), WordAt(fixed, 12)}};
}

String TVersionResource::GetString(StringView name) const {
  const TBlock root = TBlock::At(FBytes);
  const TBytesView translations = root.Child(u"VarFileInfo").Child(u"Translation").Value();
  if (translations.size() < 4) return {};
  const String table = IntToHex(WordAt(translations, 0), 4) + IntToHex(WordAt(translations, 2), 4);
  // Compilers disagree on the unit of a text's size, so the text is read up to its null.
  return TextAt(root.Child(u"StringFileInfo").Child(table).Child(name).Body, 0);
}

}  // namespace Norvik::Os
