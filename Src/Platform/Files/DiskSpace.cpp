/*
 * Multiplies the blocks `statvfs` reports as open to unprivileged users by `f_frsize`, the unit
 * they are counted in.
 */
#include "Platform/Files/DiskSpace.h"

#include <sys/statvfs.h>

#include "Platform/Files/Path.h"

namespace Norvik::Os {

std::optional<int64_t> FindFreeSpace(StringView path) {
  struct statvfs status {};
  if (statvfs(ToNativePath(path).c_str(), &status) != 0) return {};
  return static_cast<int64_t>(status.f_bavail * status.f_frsize);
}

}  // namespace Norvik::Os
