/*
 * Declares the exception that Check and the cipher code raise on failure.
 */
#pragma once

#include "Platform/Rtl/Exception.h"

namespace Norvik::Crypto {

CZ_EXCEPTION(ECryptoError, Exception);

}  // namespace Norvik::Crypto
