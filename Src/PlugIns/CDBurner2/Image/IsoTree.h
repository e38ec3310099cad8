#pragma once

// The image tree over libisofs.

#include <functional>

#include "PlugIns/CDBurner2/Image/ImageTree.h"

struct Iso_Image;

namespace Norvik::CDBurner2 {

/// ISO 9660 and, when asked, Joliet.
std::unique_ptr<TImageTree> NewIsoTree(const TImageSettings& settings);
/// Over an image that holds what a disc has already; the tree takes over the reference. `create` makes the stream of
/// the next session from it.
std::unique_ptr<TImageTree> NewIsoTree(const TImageSettings& settings, Iso_Image* image,
                                       std::function<std::unique_ptr<TImageStream>(Iso_Image*)> create);
/// Makes the library ready, once.
void InitializeIsofs();

}  // namespace Norvik::CDBurner2
