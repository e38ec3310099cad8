/*
 * Splits a compiled 32-bit resource file into its entries and gives back icons as complete ".ico"
 * files and the manifest as bytes. The constructor walks the file once; the finders then search
 * the entries it kept, so they do not parse the file again. Reading goes through TReader, which
 * raises EResourceError rather than run past the end. IsIconFile uses the same reader on ".ico"
 * bytes and turns that error into false.
 */
#include "PlugIns/DelphiPackage/Resources/ResourceFile.h"

#include <unordered_map>

#include "Platform/Files/File.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Rtl/Convert.h"

namespace Norvik::DelphiPackage {
namespace {

constexpr StringView IconType = u"#3", GroupIconType = u"#14", ManifestType = u"#24";

/// Little-endian numbers at a place, checked against the end.
class TReader {
 public:
  // The reader keeps a view and Take returns parts of it, so the bytes must outlive both.
  explicit TReader(TBytesView bytes) : FBytes(bytes) {}

  size_t Position() const { return FPosition; }
  bool AtEnd() const { return FPosition >= FBytes.size(); }
  void Seek(size_t position) {
    // Only a move forward needs checking: going from 10 to 30 asks for 20 bytes, going back asks
    // for none. With the checks in Number and Take, this keeps the position from ever passing the
    // end.
    Need(position - std::min(position, FPosition));
    FPosition = position;
  }
  uint32_t Number(size_t size) {
    Need(size);
    uint32_t value = 0;
    // Starts at the last byte, the most significant: 34 12 becomes 0x1234. More than four bytes
    // would not fit the result.
    for (size_t index = size; index-- > 0;) value = value << 8 | static_cast<uint8_t>(FBytes[FPosition + index]);
    FPosition += size;
    return value;
  }
  uint16_t Word() { return static_cast<uint16_t>(Number(2)); }
  uint32_t DWord() { return Number(4); }
  TBytesView Take(size_t size) {
    Need(size);
    const TBytesView part = FBytes.substr(FPosition, size);
    FPosition += size;
    return part;
  }
  /// A type or name: 0xFFFF and an id, or a text ending in a null character.
  String NameOrId() {
    // An id becomes "#" and its number, so icon type 3 reads as "#3" and compares equal to the
    // constants above.
    if (const uint16_t first = Word(); first == 0xFFFF)
      return u"#" + IntToStr(Word());
    else if (first == 0)
      return {};
    else {
      String text(1, static_cast<char16_t>(first));
      while (const uint16_t unit = Word()) text += static_cast<char16_t>(unit);
      return text;
    }
  }
  // Rounds up to a multiple of four, counted from the start of the bytes: 37 becomes 40, and 40
  // stays.
  void Align() { Seek((FPosition + 3) & ~size_t{3}); }

 private:
  void Need(size_t size) const {
    // Compares with what is left instead of adding size to the position, so a huge size from the
    // file cannot overflow the sum.
    if (size > FBytes.size() - std::min(FPosition, FBytes.size()))
      throw EResourceError(u"The resource file is cut short");
  }

  TBytesView FBytes;
  size_t FPosition{0};
};

void AddNumber(TBytes& bytes, uint32_t value, size_t size) {
  for (size_t index = 0; index < size; ++index) bytes += static_cast<char>(value >> (8 * index) & 0xFF);
}

/// Width, height and bits of an icon image: a PNG, or a bitmap whose height counts the mask too.
std::array<uint32_t, 3> ImageSize(TBytesView image) {
  TReader reader(image);
  if (image.starts_with("\x89PNG")) {
    // In a PNG the width follows the 8-byte signature and the first chunk's 8 bytes of length and
    // type, with the height right after it.
    reader.Seek(16);
    const auto big = [&reader] {
      const uint32_t value = reader.DWord();
      // PNG numbers have their high byte first, so the bytes are reversed: 00 00 01 00 is read as
      // 0x00010000 and becomes 256.
      return (value & 0xFF) << 24 | (value & 0xFF00) << 8 | (value >> 8 & 0xFF00) | value >> 24;
    };
    const uint32_t width = big(), height = big();
    return {width, height, 32};
  }
  reader.Seek(4);
  // A 32 by 32 icon stores 64 as its height. The declarators are initialised from left to right,
  // so the width is read first; as arguments of one call, the two reads would have no fixed order.
  const uint32_t width = reader.DWord(), height = reader.DWord() / 2;
  reader.Word();
  return {width, height, reader.Word()};
}

/// One entry of an ".ico" header; 256 is written as 0.
void AddIconEntry(TBytes& ico, uint32_t width, uint32_t height, uint8_t colors, uint16_t planes, uint16_t bits,
                  size_t size, size_t offset) {
  ico += static_cast<char>(width >= 256 ? 0 : width);
  ico += static_cast<char>(height >= 256 ? 0 : height);
  ico += static_cast<char>(colors);
  ico += '\0';
  AddNumber(ico, planes, 2);
  AddNumber(ico, bits, 2);
  AddNumber(ico, static_cast<uint32_t>(size), 4);
  AddNumber(ico, static_cast<uint32_t>(offset), 4);
}

TBytes IconHeader(size_t count) {
  TBytes ico;
  AddNumber(ico, 0, 2);
  AddNumber(ico, 1, 2);
  AddNumber(ico, static_cast<uint32_t>(count), 2);
  return ico;
}

}  // namespace

TResourceFile::TResourceFile(TBytes bytes) : FBytes(std::move(bytes)) {
  // Reads the member, because the parameter has been moved from.
  TReader reader(FBytes);
  while (!reader.AtEnd()) {
    const size_t start = reader.Position();
    const uint32_t dataSize = reader.DWord(), headerSize = reader.DWord();
    // Two sizes and a type and name given as ids already take 16 bytes. The minimum also makes
    // every round of the loop move forward.
    if (headerSize < 16) throw EResourceError(u"This is no 32-bit resource file");
    TEntry entry;
    entry.Type = reader.NameOrId();
    entry.Name = reader.NameOrId();
    // The header size counts from the entry's start, so this skips the header fields that are not
    // read here.
    reader.Seek(start + headerSize);
    entry.Data = reader.Take(dataSize);
    // Data of 5 bytes at 32 ends at 37, and the next entry starts at 40.
    reader.Align();
    if (!entry.Type.empty()) FEntries.push_back(std::move(entry));
  }
}

TResourceFile TResourceFile::Load(StringView path) {
  return TResourceFile(Os::ReadFileBytes(path, Os::ReadBounds::ResourceFile));
}

const TResourceFile::TEntry* TResourceFile::Find(StringView type, StringView name) const {
  for (const TEntry& entry : FEntries) {
    // The type must match exactly, the name in any case; the first match wins.
    if (entry.Type == type && SameText(entry.Name, name)) return &entry;
  }
  return nullptr;
}

std::optional<TBytes> TResourceFile::FindIcon(StringView name) const {
  if (const TEntry* group = Find(GroupIconType, name)) {
    TReader reader(group->Data);
    reader.Seek(4);
    const uint16_t count = reader.Word();
    // The images by name, the first of each, as `Find` takes them: a group names them "#" and a number, which has
    // no letters whose case could differ.
    std::unordered_map<String, const TEntry*> images;
    for (const TEntry& entry : FEntries) {
      if (entry.Type == IconType) images.try_emplace(entry.Name, &entry);
    }
    TBytes ico = IconHeader(count);
    std::vector<const TEntry*> parts;
    size_t size = 0;
    for (uint16_t index = 0; index < count; ++index) {
      // An entry of the group takes 14 bytes and one of an ".ico" file 16, because the image's
      // 2-byte id gives way to a 4-byte offset.
      const uint32_t width = reader.Number(1), height = reader.Number(1), colors = reader.Number(1);
      reader.Number(1);
      const uint16_t planes = reader.Word(), bits = reader.Word();
      // The size that the group states is skipped; the length of the image actually found is
      // written instead.
      reader.DWord();
      const auto image = images.find(u"#" + IntToStr(reader.Word()));
      if (image == images.end()) throw EResourceError(u"The icon group " + name + u" lacks an image");
      const size_t length = image->second->Data.size();
      // Each image of a true group lies once in the file, so together they cannot be larger than it.
      if (length > FBytes.size() - size)
        throw EResourceError(u"The icon group " + name + u" names more image data than the resource file holds");
      // Image data follows all the entries: with two images the first starts at 6 + 32 = 38, the
      // second at 38 plus the first one's length. So size must grow only after this call.
      AddIconEntry(ico, width, height, static_cast<uint8_t>(colors), planes, bits, length,
                   6 + 16 * size_t{count} + size);
      parts.push_back(image->second);
      size += length;
    }
    ico.reserve(ico.size() + size);
    for (const TEntry* part : parts) ico += part->Data;
    return ico;
  }
  // Without a group of that name, a single image of the name is wrapped as an icon of one entry,
  // its data starting at 6 + 16 = 22.
  if (const TEntry* image = Find(IconType, name)) {
    const auto [width, height, bits] = ImageSize(image->Data);
    TBytes ico = IconHeader(1);
    AddIconEntry(ico, width, height, 0, 1, static_cast<uint16_t>(bits), image->Data.size(), 22);
    return ico + TBytes(image->Data);
  }
  return std::nullopt;
}

std::optional<TBytes> TResourceFile::FindManifest() const {
  const TEntry* manifest = Find(ManifestType, u"#1");
  return manifest ? std::optional(TBytes(manifest->Data)) : std::nullopt;
}

bool IsIconFile(TBytesView bytes) {
  try {
    TReader reader(bytes);
    if (reader.Word() != 0 || reader.Word() != 1) return false;
    const uint16_t count = reader.Word();
    if (count == 0) return false;
    for (uint16_t index = 0; index < count; ++index) {
      // Size and offset lie 8 bytes into each 16-byte entry, so those of the second entry are at 6
      // + 16 + 8 = 30.
      reader.Seek(6 + 16 * size_t{index} + 8);
      const uint32_t size = reader.DWord(), offset = reader.DWord();
      // The offset is tested first so that the subtraction cannot wrap. In a file of 100 bytes,
      // offset 90 with size 20 fails, as only 10 are left.
      if (size == 0 || offset > bytes.size() || size > bytes.size() - offset) return false;
    }
    return true;
  } catch (const EResourceError&) {
    return false;
  }
}

}  // namespace Norvik::DelphiPackage
