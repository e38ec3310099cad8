#pragma once

// This user's credential store: a user name and a secret under an application's name, in which case does not matter.
// Docs/Stores.md says where they lie and how they are protected.

#include <cstdint>
#include <optional>

#include "Platform/Rtl/String.h"

namespace Norvik::Os {

/// Credentials of different types are apart, also under one name.
using TCredentialType = uint32_t;
inline constexpr TCredentialType GenericCredential = 1;

enum class TCredentialPersistence { Session = 1, LocalMachine = 2, Enterprise = 3 };

struct TCredential {
  String ApplicationName;
  String UserName;
  String Secret;
  String Comment;
  TCredentialType CredentialType{GenericCredential};

  /// All fields, with a mask for the secret.
  String ToString() const;
};
using ICredential = TCredential;

struct TCredentialManager {
  /// Replaces one of the same name and type. A field that is missing or too long raises `EArgumentException`.
  static void WriteCredential(const TCredential& credential, TCredentialPersistence persistence);
  /// Nothing when it is missing. One that the store holds but cannot give raises an exception that says why.
  static std::optional<TCredential> ReadCredential(StringView applicationName,
                                                   TCredentialType type = GenericCredential);
  /// A missing one raises `EOSError`.
  static void DeleteCredential(StringView applicationName, TCredentialType type = GenericCredential);
};

}  // namespace Norvik::Os
