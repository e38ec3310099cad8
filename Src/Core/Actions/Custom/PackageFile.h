#pragma once

// Package files: ".czap" is XML, and ".czapx" the same XML enciphered. Reading adds to what the definition holds.

#include "Core/Actions/Custom/Definitions.h"
#include "Platform/Crypto/PassPhrase.h"

namespace Norvik::Core {

/// The file is missing, is no package, is too new or has another password.
CZ_EXCEPTION(EActionPackageError, Exception);

struct TPackageReadOptions {
  bool IncludeDisabled = false;
  bool CheckVersion = true;
};
enum class TActionIDs { Keep, New };

void LoadFromXMLFile(TCZUserActionPackageDef& package, StringView fileName, TPackageReadOptions options = {});
/// Plain or enciphered, by the extension. It checks no password.
void LoadFromFile(TCZUserActionPackageDef& package, StringView fileName);
/// Plain XML. The definition keeps what was read even when the password is wrong.
void LoadFromBytes(TCZUserActionPackageDef& package, TBytesView xml, StringView password);
TBytes DecipherPackage(TBytesView bytes);

// Saving raises the versions of the actions that ask for it.

void SaveToXMLFile(TCZUserActionPackageDef& package, StringView fileName, TActionIDs ids = TActionIDs::Keep);
TBytes SaveToBytes(TCZUserActionPackageDef& package, StringView password);
/// Writes the enciphered form.
void ExportActionPackage(TCZUserActionPackageDef& package, StringView password, StringView fileName,
                         Crypto::TPassPhrase product = Crypto::TPassPhrase::ActionPackage);

}  // namespace Norvik::Core
