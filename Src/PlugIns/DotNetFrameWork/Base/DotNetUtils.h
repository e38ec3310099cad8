#pragma once

// Look-ups in the registry and the file system that several .NET actions, pages and options share. Keys are only read.

#include "Platform/Rtl/String.h"

namespace Norvik::Os {
enum class TRootKey;
}

namespace Norvik::DotNetFrameWork {

/// The file of a registered type library; empty when it is not registered. The numbers are tried in hexadecimal, then
/// major and minor in decimal.
String FindTypLib(StringView guid, int major, int minor, int lcid);
/// Where the global assembly cache lives; empty when nowhere.
String GetGACFolder();
/// The folder that the assembly folder named by the last component of `path` stands for.
String FindAssemblyKeyFolder(StringView path);
/// The first key below `key` whose name holds `name` (case ignored), with each "|" made a "\"; empty when none.
String FindAssemblyPath(StringView name, Os::TRootKey root, StringView key);

}  // namespace Norvik::DotNetFrameWork
