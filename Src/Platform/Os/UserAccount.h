#pragma once

#include <cstdint>

#include "Platform/Rtl/String.h"

namespace Norvik::Os {

struct TUserAccount {
  String Name;
  String Home;
  uint32_t UserId;
  uint32_t GroupId;
  std::vector<uint32_t> Groups;
};

/// Checks the password and the account with the PAM service "corzelle", or raises `EOSError`. A name "user@domain" is
/// looked up as it is, and then without its domain.
TUserAccount LogOn(StringView userName, StringView password);

}  // namespace Norvik::Os
