#include "Platform/Os/SystemInfo.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <pwd.h>
#include <sched.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <array>
#include <atomic>

#include "Platform/Kernel/Clock.h"
#include "Platform/Kernel/Environment.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Finally.h"
#include "Platform/Rtl/Guid.h"

namespace Norvik::Os {
namespace {

std::atomic<bool> isIde = false;

}  // namespace

bool TWindowsUtils::IsAdministrator() { return geteuid() == 0; }

bool TWindowsUtils::IsRemoteSession() { return FindEnvironmentVariable(u"SSH_CONNECTION").has_value(); }

String TWindowsUtils::MachineName() {
  utsname system = {};
  uname(&system);
  const String name = FromUtf8(system.nodename);
  return name.substr(0, name.find(u'.'));
}

String TWindowsUtils::WindowsUserID() {
  passwd entry;
  passwd* found = nullptr;
  std::array<char, 4096> buffer;
  getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found);
  return found ? FromUtf8(found->pw_name) : IntToStr(geteuid());
}

uint32_t TWindowsUtils::GetElapsedTime(uint32_t lastTick) {
  return static_cast<uint32_t>(TickCount().count()) - lastTick;
}

String TSystemUtils::NewGUIDString() { return Norvik::NewGUIDString(); }

String TSystemUtils::GetIPAddress() {
  if (ifaddrs* list = nullptr; getifaddrs(&list) == 0) {
    const Finally release([&] { freeifaddrs(list); });
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
      if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || (entry->ifa_flags & IFF_LOOPBACK)) continue;
      char text[INET_ADDRSTRLEN];
      return FromUtf8(
          inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr, text, sizeof text));
    }
  }
  return u"Unable to detect.";
}

uint32_t TSystemUtils::GetSystemProcessorAffinity() {
  cpu_set_t processors;
  if (sched_getaffinity(0, sizeof processors, &processors) != 0) return 0;
  uint32_t mask = 0;
  for (int number = 0; number < 32; ++number) {
    if (CPU_ISSET(number, &processors)) mask |= 1u << number;
  }
  return mask;
}

uint32_t TSystemUtils::GetRGBColor(uint32_t color) {
  constexpr uint32_t NoColor = 0x1FFFFFFF;
  constexpr uint32_t DefaultColor = 0x20000000;
  if (color == NoColor) return 0xFFFFFFFF;
  return color == DefaultColor ? 0xFF000000 : color & 0x00FFFFFF;
}

bool IsIDE() { return isIde; }

void SetIsIDE() { isIde = true; }

}  // namespace Norvik::Os
