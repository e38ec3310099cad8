#pragma once

// Package files: ".czap" is XML, and ".czapx" the same XML enciphered. Reading adds to what the definition holds.

#include "Core/CustomActions/Definitions.h"
#include "Platform/Crypto/PassPhrase.h"
#include "Platform/Files/DeletionGuard.h"

namespace Norvik::Core {

/// The file is missing, is no package, is too new or has another password.
CZ_EXCEPTION(EActionPackageError, Exception);

struct TPackageReadOptions {
  bool IncludeDisabled{false};
  bool CheckVersion{true};
};
enum class TActionIDs { Keep, New };

void LoadFromXMLFile(TCZUserActionPackageDef& package, StringView fileName, TPackageReadOptions options = {});
/// Plain or enciphered, by the extension. It checks no password.
void LoadFromFile(TCZUserActionPackageDef& package, StringView fileName);
/// Plain XML, from no file. The definition keeps what was read even when the password is wrong.
void LoadFromBytes(TCZUserActionPackageDef& package, TBytesView xml, StringView password);
TBytes DecipherPackage(TBytesView bytes);

/// The element of one definition, alone in a document, as text. A page's document declares its encoding. Writing an
/// action gives a COM or .NET one its UI script language as its language.
template <class T>
String GetXML(T& member);
/// Reads the element into the definition, and adds to its lists. A missing element reads nothing.
template <class T>
void LoadFromXML(const Xml::TNode& element, T& member);
/// A document whose root is the page.
Xml::TDocument GetXMLDocument(TCZUserActionPropertyPageDef& page);

// Saving raises the versions of the actions that ask for it.

void SaveToXMLFile(TCZUserActionPackageDef& package, const Os::TGuardedPath& fileName,
                   TActionIDs ids = TActionIDs::Keep);
TBytes SaveToBytes(TCZUserActionPackageDef& package, StringView password);
/// Writes the enciphered form.
void ExportActionPackage(TCZUserActionPackageDef& package, StringView password, const Os::TGuardedPath& fileName,
                         Crypto::TPassPhrase product = Crypto::TPassPhrase::ActionPackage);

}  // namespace Norvik::Core
