#pragma once

// The image tree over libisofs.

#include "PlugIns/CDBurner2/Image/ImageTree.h"

namespace Norvik::CDBurner2 {

/// ISO 9660 and, when asked, Joliet.
std::unique_ptr<TImageTree> NewIsoTree(const TImageSettings& settings);
/// Makes the library ready, once.
void InitializeIsofs();

}  // namespace Norvik::CDBurner2
