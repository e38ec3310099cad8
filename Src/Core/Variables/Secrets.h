#pragma once

#include <vector>

#include "Platform/Rtl/String.h"

namespace Norvik::Core {

/// `text` with "*****" in place of each secret that it shows. A secret is found in the shapes in which programs and
/// expansions pass it on: in any letter case, each of its lines on its own, without its leading and trailing blanks,
/// and with any run of blanks where it has one. One shorter than four characters is found only as a word of its own,
/// so that it does not mask pieces of other words.
String WithoutSecrets(String text, const std::vector<String>& secrets);

}  // namespace Norvik::Core
