#include "Core/Actions/ActionImages.h"

#include "Platform/Rtl/Exception.h"

namespace Norvik::Core {
namespace {

constexpr TIconResource Icons[] = {
#include "Icons.inc"
};

/// By `TCZImageType`.
constexpr StringView StockNames[] = {u"BUILD",         u"ACTIONLIST",         u"STATUSRUNNING",     u"STATUSCOMPLETE",
                                     u"STATUSERROR",   u"STATUSERRORIGNORED", u"STATUSSKIPPED",     u"TEXTNODE",
                                     u"BREAKPOINT",    u"DISABLEDBREAKPOINT", u"CURRENTBREAKPOINT", u"WARNING",
                                     u"ProgramOutput", u"OtherMessages",      u"ExecuteCondition"};

int BigEndian(TBytesView bytes) {
  uint32_t value = 0;
  for (const char byte : bytes) value = value << 8 | static_cast<uint8_t>(byte);
  return static_cast<int>(value);
}

bool Fits(const TActionImage& image) {
  return image.Width == TActionImageList::Size && image.Height == TActionImageList::Size;
}

}  // namespace

TActionImage TActionImage::FromPng(TBytesView png) {
  if (png.size() < 24 || !png.starts_with("\x89PNG\r\n\x1A\n")) return {};
  return {TBytes(png), BigEndian(png.substr(16, 4)), BigEndian(png.substr(20, 4))};
}

TActionImageList::TActionImageList() {
  for (const StringView name : StockNames) Assert(Add(LoadIcon(Icons, name)) >= 0, u"Missing stock image " + name);
}

const TActionImage& TActionImageList::operator[](int index) const {
  return FImages[CheckedIndex(index, FImages.size())];
}

int TActionImageList::Add(TActionImage image) {
  if (!Fits(image)) return -1;
  FImages.push_back(std::move(image));
  return Count() - 1;
}

int TActionImageList::AddInFreeSlot(TActionImage image) {
  if (!FFreeSlot || !Fits(image)) return Add(std::move(image));
  FImages[*FFreeSlot] = std::move(image);
  return *std::exchange(FFreeSlot, {});
}

TActionImage LoadIcon(std::span<const TIconResource> icons, StringView name) {
  const auto found = std::ranges::find_if(
      icons, [&](const TIconResource& icon) { return !icon.Name.empty() && SameText(icon.Name, name); });
  return found == icons.end() ? TActionImage() : TActionImage::FromPng(found->Png);
}

std::span<const TIconResource> CoreIcons() { return Icons; }

}  // namespace Norvik::Core
