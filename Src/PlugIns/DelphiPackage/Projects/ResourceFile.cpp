#include "PlugIns/DelphiPackage/Projects/ResourceFile.h"

#include "Platform/Files/File.h"
#include "Platform/Rtl/Encoding.h"

namespace Norvik::DelphiPackage {
namespace {

/// The first entry of a 32-bit file is an empty one, which tells it from the 16-bit form.
constexpr TBytesView Signature("\0\0\0\0\x20\0\0\0", 8);
/// Sizes, type, name and the four numbers after them, each id the shortest it can be.
constexpr size_t LeastHeaderSize = 32;
/// What an icon directory and one of its entries take in an ".ico" file, and an entry in a group resource.
constexpr size_t IconDirectorySize = 6, IconEntrySize = 16, GroupEntrySize = 14;

/// Reads little-endian numbers and ids, and raises for what lies beyond the end.
class TReader {
 public:
  explicit TReader(TBytesView bytes) : FBytes(bytes) {}

  size_t Size() const { return FBytes.size(); }
  TBytesView Slice(size_t offset, size_t size) const {
    Require(offset, size);
    return FBytes.substr(offset, size);
  }
  uint16_t Word(size_t offset) const {
    const TBytesView bytes = Slice(offset, 2);
    return static_cast<uint16_t>(Byte(bytes, 0) | Byte(bytes, 1) << 8);
  }
  uint32_t Long(size_t offset) const { return Word(offset) | uint32_t{Word(offset + 2)} << 16; }

  /// Moves `offset` past the id.
  TResourceId Id(size_t& offset, size_t end) const {
    TResourceId id;
    if (Word(offset) == 0xFFFF) {
      id.Ordinal = Word(offset + 2);
      offset += 4;
      return id;
    }
    for (; const char16_t c = Word(offset); offset += 2) {
      if (offset >= end) Fail();
      id.Name += c;
    }
    offset += 2;
    return id;
  }

  [[noreturn]] static void Fail() { throw EResourceFileError(u"The resource file is damaged or cut short."); }

 private:
  static unsigned Byte(TBytesView bytes, size_t index) { return static_cast<uint8_t>(bytes[index]); }
  void Require(size_t offset, size_t size) const {
    if (offset > FBytes.size() || size > FBytes.size() - offset) Fail();
  }

  TBytesView FBytes;
};

size_t Aligned(size_t offset) { return (offset + 3) & ~size_t{3}; }

void AppendWord(TBytes& bytes, uint16_t value) {
  bytes += static_cast<char>(value & 0xFF);
  bytes += static_cast<char>(value >> 8);
}

void AppendLong(TBytes& bytes, uint32_t value) {
  AppendWord(bytes, static_cast<uint16_t>(value & 0xFFFF));
  AppendWord(bytes, static_cast<uint16_t>(value >> 16));
}

/// The first twelve bytes of an icon's entry, which the group resource holds; a single icon has to be measured.
TBytes EntryOfImage(TBytesView image) {
  const TReader reader(image);
  constexpr TBytesView png("\x89PNG", 4);
  uint32_t width = 0, height = 0;
  uint16_t planes = 1, bitCount = 32;
  if (image.starts_with(png)) {
    // The IHDR chunk comes first: its width and height are big-endian.
    const auto bigEndian = [&](size_t offset) {
      const TBytesView bytes = reader.Slice(offset, 4);
      uint32_t value = 0;
      for (const char c : bytes) value = value << 8 | static_cast<uint8_t>(c);
      return value;
    };
    width = bigEndian(16);
    height = bigEndian(20);
  } else {
    // A bitmap's height counts its mask too.
    width = reader.Long(4);
    height = reader.Long(8) / 2;
    planes = reader.Word(12);
    bitCount = reader.Word(14);
  }
  TBytes entry;
  entry += static_cast<char>(width >= 256 ? 0 : width);
  entry += static_cast<char>(height >= 256 ? 0 : height);
  entry += static_cast<char>(bitCount < 8 ? 1 << bitCount : 0);
  entry += '\0';
  AppendWord(entry, planes);
  AppendWord(entry, bitCount);
  AppendLong(entry, static_cast<uint32_t>(image.size()));
  return entry;
}

/// An ".ico" file of images, each given with the first twelve bytes of its entry.
TBytes IcoOf(const std::vector<std::pair<TBytes, TBytesView>>& images) {
  TBytes ico;
  AppendWord(ico, 0);
  AppendWord(ico, 1);
  AppendWord(ico, static_cast<uint16_t>(images.size()));
  size_t offset = IconDirectorySize + images.size() * IconEntrySize;
  for (const auto& [entry, image] : images) {
    ico += TBytesView(entry).substr(0, 8);
    AppendLong(ico, static_cast<uint32_t>(image.size()));
    AppendLong(ico, static_cast<uint32_t>(offset));
    offset += image.size();
  }
  for (const auto& [entry, image] : images) ico += image;
  return ico;
}

}  // namespace

bool TResourceId::Is(StringView name) const { return !Ordinal && SameText(Name, name); }

TResourceFile TResourceFile::Load(StringView fileName) { return Parse(Os::ReadFileBytes(fileName)); }

TResourceFile TResourceFile::Parse(TBytesView bytes) {
  if (!bytes.starts_with(Signature)) throw EResourceFileError(u"This is no 32-bit resource file.");
  const TReader reader(bytes);
  TResourceFile file;
  for (size_t offset = 0; offset < reader.Size(); offset = Aligned(offset)) {
    const uint32_t dataSize = reader.Long(offset);
    const uint32_t headerSize = reader.Long(offset + 4);
    if (headerSize < LeastHeaderSize) TReader::Fail();
    const size_t headerEnd = offset + headerSize;
    const TBytesView data = reader.Slice(headerEnd, dataSize);
    size_t at = offset + 8;
    TResource resource;
    resource.Type = reader.Id(at, headerEnd);
    resource.Name = reader.Id(at, headerEnd);
    // The data version and the memory flags come first.
    at = Aligned(at) + 6;
    if (at + 2 > headerEnd) TReader::Fail();
    resource.Language = reader.Word(at);
    if (!resource.Type.Is(0)) {
      resource.Data = TBytes(data);
      file.FResources.push_back(std::move(resource));
    }
    offset = headerEnd + dataSize;
  }
  return file;
}

std::optional<TBytes> TResourceFile::IconFile(StringView name) const {
  if (const TResource* group = Find(IconGroupType, name)) {
    const TReader reader(group->Data);
    std::vector<std::pair<TBytes, TBytesView>> images;
    const uint16_t count = reader.Word(4);
    for (size_t index = 0; index < count; ++index) {
      const size_t at = IconDirectorySize + index * GroupEntrySize;
      const uint16_t id = reader.Word(at + 12);
      const TResource* icon = Find(IconType, id);
      if (!icon) throw EResourceFileError(u"The icon group " + name + u" names an icon that is not there.");
      images.emplace_back(TBytes(reader.Slice(at, 12)), icon->Data);
    }
    return IcoOf(images);
  }
  if (const TResource* icon = Find(IconType, name)) return IcoOf({{EntryOfImage(icon->Data), icon->Data}});
  return std::nullopt;
}

std::optional<String> TResourceFile::Manifest() const {
  const TResource* manifest = Find(ManifestType, uint16_t{1});
  if (!manifest) manifest = Find(ManifestType, u"1");
  if (!manifest) return std::nullopt;
  return DecodeText(manifest->Data).Text;
}

}  // namespace Norvik::DelphiPackage
