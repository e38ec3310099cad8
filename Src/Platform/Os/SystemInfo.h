#pragma once

// The machine, the user and the host program. Projects and scripts may ask which Windows this is: it is none.

#include <cstdint>

#include "Platform/Rtl/Enum.h"

namespace Norvik::Os {

CZ_ENUM(TOSProduct, osUnknown, osWin95, osWin98, osWinMe, osWinNT4, osWin2000, osWinXP, osWinServer2003);
CZ_ENUM(TOSProductType, ptNA, ptUnknown, ptNTWorkstation, ptNTServer, ptNTDomainController, ptNTAdvancedServer);

struct TOSInfo {
  static bool IsWin9x() { return false; }
  static bool IsWinNT() { return false; }
  static bool IsServer() { return false; }
  static bool IsNT4SP6a() { return false; }
  static bool IsMediaCenter() { return false; }
  static bool IsTablet() { return false; }
  static bool IsWOW64() { return false; }
  static bool CheckSuite(uint32_t /*mask*/) { return false; }
  static TOSProduct Product() { return TOSProduct::osUnknown; }
  static TOSProductType ProductType() { return TOSProductType::ptNA; }
  static TOSProductType GetNT4ProductType() { return TOSProductType::ptUnknown; }
  static String Edition() { return {}; }
  static String ServicePack() { return {}; }
  static int ServicePackMajor() { return 0; }
  static int ServicePackMinor() { return 0; }
  static int BuildNumber() { return 0; }
};

struct TWindowsUtils {
  static bool IsVista() { return false; }
  static bool IsWin64() { return false; }
  static bool IsPowerUser() { return false; }
  /// Whether the effective user is root.
  static bool IsAdministrator();
  static bool IsAdminOrPowerUser() { return IsAdministrator(); }
  static bool IsElevated() { return IsAdministrator(); }
  /// Whether we were reached through SSH.
  static bool IsRemoteSession();
  /// The host name without its domain.
  static String MachineName();
  /// The effective user's name, or number when it has none.
  static String WindowsUserID();
  /// The milliseconds since the low 32 bits of `TickCount` were `lastTick`.
  static uint32_t GetElapsedTime(uint32_t lastTick);
};

struct TSystemUtils {
  static String NewGUIDString();
  static String GetComputerName() { return TWindowsUtils::MachineName(); }
  /// The first IPv4 address that is not a loopback one, or "Unable to detect.".
  static String GetIPAddress();
  /// Which of the first 32 processors we may use; 0 when that cannot be told.
  static uint32_t GetSystemProcessorAffinity();
  /// A stored colour without its flags. "None" gives 0xFFFFFFFF and "default" 0xFF000000.
  static uint32_t GetRGBColor(uint32_t color);
};

/// No folder is redirected here, so there is nothing to switch off.
struct TWow64Redirect {
  bool GetIs64Bit() const { return false; }
  void DisableRedirection() {}
  void RevertRedirection() {}
};
using IWow64Redirect = TWow64Redirect;
inline IWow64Redirect NewWow64Redirect() { return {}; }

/// Whether the host is the IDE, which says so at start-up.
bool IsIDE();
void SetIsIDE();

}  // namespace Norvik::Os
