/*
 * Sorts logon failures by comparing a status with small tables of codes. Each table entry pairs a
 * system code with its NT status, and the two helpers also accept the HRESULT made from either, so
 * a caller can pass a status on without converting it.
 */
#include "Platform/Stores/CredentialErrors.h"

#include <algorithm>
#include <initializer_list>

namespace Norvik::Os {
namespace {

struct TErrorCodes {
  uint32_t System;
  uint32_t NtStatus;
};

// An HRESULT carries a system code in its low 16 bits: 1326 is 0x52E, so 0x8007052E matches as
// well.
bool IsSystemCode(uint32_t status, uint32_t code) { return status == code || status == (0x80070000 | code); }

bool IsAnyOf(uint32_t status, std::initializer_list<TErrorCodes> errors) {
  return std::ranges::any_of(errors, [&](TErrorCodes error) {
    // The added bit marks an NT status wrapped in an HRESULT: 0xC000006D also matches as
    // 0xD000006D.
    return IsSystemCode(status, error.System) || status == error.NtStatus || status == (0x10000000 | error.NtStatus);
  });
}

}  // namespace

bool CREDUIP_IS_USER_PASSWORD_ERROR(uint32_t status) {
  constexpr TErrorCodes LogonFailure{1326, 0xC000006D}, AccessDenied{5, 0xC0000022}, WrongPassword{86, 0xC000006A};
  // These two are HRESULTs already, so they are compared as they stand.
  constexpr uint32_t NoCredentials = 0x8009030E, LogonDenied = 0x8009030C;
  return IsAnyOf(status, {LogonFailure, AccessDenied, WrongPassword}) || status == NoCredentials ||
         status == LogonDenied;
}

bool CREDUIP_IS_DOWNGRADE_ERROR(uint32_t status) { return IsAnyOf(status, {{1265, 0xC0000388}}); }

bool CREDUIP_IS_EXPIRED_ERROR(uint32_t status) {
  constexpr TErrorCodes PasswordExpired{1330, 0xC0000071}, PasswordMustChange{1907, 0xC0000224};
  constexpr uint32_t NetworkPasswordExpired = 2242;
  return IsAnyOf(status, {PasswordExpired, PasswordMustChange}) || IsSystemCode(status, NetworkPasswordExpired);
}

bool CREDUI_IS_AUTHENTICATION_ERROR(uint32_t status) {
  return CREDUIP_IS_USER_PASSWORD_ERROR(status) || CREDUIP_IS_DOWNGRADE_ERROR(status) ||
         CREDUIP_IS_EXPIRED_ERROR(status);
}

bool CREDUI_NO_PROMPT_AUTHENTICATION_ERROR(uint32_t status) {
  constexpr TErrorCodes FirewallFailed{1935, 0xC0000413}, Disabled{1331, 0xC0000072}, Restricted{1327, 0xC000006E},
      LockedOut{1909, 0xC0000234}, Expired{1793, 0xC0000193}, LogonTypeNotGranted{1385, 0xC000015B};
  return IsAnyOf(status, {FirewallFailed, Disabled, Restricted, LockedOut, Expired, LogonTypeNotGranted});
}

}  // namespace Norvik::Os
