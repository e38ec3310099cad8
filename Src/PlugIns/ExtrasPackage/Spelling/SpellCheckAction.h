/*
 * Names three sources of text: a file, a file set or plain text.
 */
#pragma once

#include "PlugIns/ExtrasPackage/Package.h"

namespace Norvik::ExtrasPackage {

CZ_ENUM(TSpellCheckSource, scFile, scFileSet, scText);

}  // namespace Norvik::ExtrasPackage
