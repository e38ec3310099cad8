/*
 * Names the three modes that decide how the file-exists action judges its finding.
 */
#pragma once

#include "Platform/Rtl/Enum.h"

namespace Norvik::FilePackage {

CZ_ENUM(TFileExistsMode, feFailIfExists, feFailIfMissing, feIgnore);

}  // namespace Norvik::FilePackage
