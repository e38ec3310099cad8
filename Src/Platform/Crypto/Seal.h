#pragma once

// Real protection, for data whose key is a secret: AES-256-GCM.

#include "Platform/Crypto/CryptoError.h"

namespace Norvik::Crypto {

inline constexpr size_t SealKeySize = 32;

/// Unpredictable bytes, fit for a key.
TBytes RandomBytes(size_t count);

/// A fresh 12-byte nonce, the cipher text and a 16-byte tag.
TBytes Seal(TBytesView plain, TBytesView key);
/// Raises `ECryptoError` when the key is wrong or a byte was changed.
TBytes Unseal(TBytesView sealed, TBytesView key);

}  // namespace Norvik::Crypto
