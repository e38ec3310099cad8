#pragma once

#include "Platform/Rtl/Enum.h"

namespace Norvik::Core {

/// The stock images, which come first in the image list.
CZ_ENUM(TCZImageType, aiBuild, aiActionList, aiStatusRunning, aiStatusCompleted, aiStatusError, aiStatusErrorIgnored,
        aiStatusSkipped, aiTextNode, aiBreakPoint, aiDisabledBreakPoint, aiCurrentBreakPoint, aiWarning,
        aiProgramOutput, aiOtherMessages, aiExecuteCondition);

/// A PNG file that `cz_embed_icons` has built into a library. Its name ignores case.
struct TIconResource {
  StringView Name;
  TBytesView Png;
};

/// An image file's bytes: a PNG, or the bitmap of a custom action.
struct TActionImage {
  TBytes Bytes;
  int Width{0};
  int Height{0};

  /// Has no size when the bytes are no PNG.
  static TActionImage FromPng(TBytesView png);
};

/// The 16 by 16 images of all action types, after the stock images.
class TActionImageList {
 public:
  static constexpr int Size = 16;

  TActionImageList();

  int Count() const { return static_cast<int>(FImages.size()); }
  const TActionImage& operator[](int index) const;

  /// Both answer the index, or -1 for an image of another size.
  int Add(TActionImage image);
  /// Takes the slot that was freed last, if there is one.
  int AddInFreeSlot(TActionImage image);
  /// The image stays until its slot is taken.
  void Free(int index) { FFreeSlot = index; }

 private:
  std::vector<TActionImage> FImages;
  std::optional<int> FFreeSlot;
};

/// Has no size when there is no such icon.
TActionImage LoadIcon(std::span<const TIconResource> icons, StringView name);
std::span<const TIconResource> CoreIcons();

}  // namespace Norvik::Core
