#pragma once

// Classes of the status codes that a Windows logon gives, in any of their forms: system code, HRESULT or NT status.

#include <cstdint>

namespace Norvik::Os {

bool CREDUIP_IS_USER_PASSWORD_ERROR(uint32_t status);
bool CREDUIP_IS_DOWNGRADE_ERROR(uint32_t status);
bool CREDUIP_IS_EXPIRED_ERROR(uint32_t status);
/// Any of the three above: asking for the password again may help.
bool CREDUI_IS_AUTHENTICATION_ERROR(uint32_t status);
/// The account is barred, so asking again does not help.
bool CREDUI_NO_PROMPT_AUTHENTICATION_ERROR(uint32_t status);

}  // namespace Norvik::Os
