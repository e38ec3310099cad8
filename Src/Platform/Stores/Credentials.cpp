/*
 * Keeps credentials in a text file per folder, with each secret sealed under a random key from a
 * second file beside it. The manager's calls build a short-lived `TCredentialFile` for each
 * folder, which loads the lines when constructed; a change edits those lines in memory and then
 * replaces the whole file. Writing and deleting hold one file mutex from the load to the save, so
 * that neither drops lines that the other has just added. The session folder, if there is one,
 * comes before the user folder, so its entry wins when reading.
 */
#include "Platform/Stores/Credentials.h"

#include "Platform/Crypto/Seal.h"
#include "Platform/Files/File.h"
#include "Platform/Files/FileMutex.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/ProductFiles.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Kernel/Environment.h"
#include "Platform/Rtl/BinaryText.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Encoding.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Os {
namespace {

constexpr size_t MaxSecretBytes = 2560;
constexpr size_t CommentLimit = 256;

/// The credentials in one folder: a line for each, with its fields in Base64 and the secret sealed.
class TCredentialFile {
 public:
  // The lines are a snapshot taken here. Whoever means to change them must hold the mutex before
  // constructing, or the save would undo what another process wrote in between. A missing file
  // counts as an empty one.
  explicit TCredentialFile(StringView folder) : FFolder(folder) {
    if (FileExists(FileName())) FLines = SplitLines(FromUtf8(ReadFileBytes(FileName(), ReadBounds::Store)));
  }

  /// Raises an exception that says why, when it holds the credential but cannot give its secret.
  std::optional<TCredential> Find(StringView name, TCredentialType type) const {
    for (const String& line : FLines) {
      if (!Names(line, name, type)) continue;
      const std::vector<String> fields = SplitAt(line, u':');
      // The index is within range because `Names` has accepted only lines with exactly
      // `FieldCount` fields.
      const String secret = Unsealed(name, fields[SecretField]);
      return TCredential{Decode(fields[NameField]), Decode(fields[UserField]), secret, Decode(fields[CommentField]),
                         type};
    }
    return std::nullopt;
  }

  void Put(const TCredential& credential) {
    ForceDirectories(TGuardedPath::Own(ProductFile(FFolder)));
    // The key is made once and then kept: every other secret in the folder is sealed with it, and
    // a new key would make them unreadable.
    if (!FileExists(KeyFileName())) Save(KeyFileName(), Crypto::RandomBytes(Crypto::SealKeySize));
    const TBytes sealed =
        Crypto::Seal(TEncoding::Unicode.GetBytes(credential.Secret), ReadFileBytes(KeyFileName(), ReadBounds::Store));
    const String fields[FieldCount] = {UIntToStr(credential.CredentialType), Encode(credential.ApplicationName),
                                       Encode(credential.UserName), Encode(credential.Comment), EncodeBase64(sealed)};
    // Sealing comes first, so if it raises, the old entry is still there. Erasing before the
    // append keeps one line for each name and type.
    Erase(credential.ApplicationName, credential.CredentialType);
    FLines.push_back(Join(fields, u":"));
    SaveLines();
  }

  bool Remove(StringView name, TCredentialType type) {
    if (!Erase(name, type)) return false;
    SaveLines();
    return true;
  }

 private:
  // The order of the fields in a line, and so part of the file format: `Put` fills its array in
  // the same order.
  enum { TypeField, NameField, UserField, CommentField, SecretField, FieldCount };

  // Base64 uses neither a colon nor a line break, so any text fits in a field without breaking the
  // line apart.
  static String Encode(StringView text) { return EncodeBase64(ToUtf8(text)); }
  static String Decode(StringView field) { return FromUtf8(TryDecodeBase64(field).value_or("")); }

  String Unsealed(StringView name, StringView field) const {
    const String secret = Format(u"The secret of \"%s\" in %s", name, FileName());
    TBytes key;
    try {
      key = ReadFileBytes(KeyFileName(), ReadBounds::Store);
    } catch (const Exception& error) {
      throw Exception(secret + u" cannot be read: " + error.Message());
    }
    // The exception for bad Base64 is caught just below, so it too gets the text that names the
    // credential and the key file.
    try {
      const std::optional<TBytes> sealed = TryDecodeBase64(field);
      if (!sealed) throw Exception(u"the entry is not Base64");
      return TEncoding::Unicode.GetString(Crypto::Unseal(*sealed, key));
    } catch (const Exception& error) {
      throw Exception(secret + u" cannot be unsealed with the key " + KeyFileName() + u": " + error.Message());
    }
  }

  static bool Names(StringView line, StringView name, TCredentialType type) {
    const std::vector<String> fields = SplitAt(line, u':');
    // The type must match exactly, the name without regard to case. A line with another number of
    // fields matches nothing, so it is skipped but survives the next save.
    return fields.size() == FieldCount && fields[TypeField] == UIntToStr(type) &&
           SameText(Decode(fields[NameField]), name);
  }

  static void Save(StringView fileName, TBytesView bytes) {
    ReplaceFile(TGuardedPath::Own(ProductFile(fileName)), bytes, TFileAccess::Private);
  }

  String FileName() const { return FFolder + u"Credentials.dat"; }
  String KeyFileName() const { return FFolder + u"Credentials.key"; }
  void SaveLines() const { Save(FileName(), ToUtf8(Join(FLines, LineBreak))); }

  bool Erase(StringView name, TCredentialType type) {
    return std::erase_if(FLines, [&](const String& line) { return Names(line, name, type); }) > 0;
  }

  String FFolder;
  std::vector<String> FLines;
};

/// The folder for those that last a session, if there is one, and then the folder for those that stay.
std::vector<String> StoreFolders() {
  const String session = GetProductSessionFolder();
  if (session.empty()) return {GetProductUserFolder()};
  return {session, GetProductUserFolder()};
}

/// One lock covers both folders.
String LockName() { return GetProductUserFolder() + u"Credentials.dat"; }

void Require(bool condition, StringView message) {
  if (!condition) throw EArgumentException(message);
}

}  // namespace

// The secret gives way to a fixed number of asterisks, so not even its length shows.
String TCredential::ToString() const {
  return Format(u"CredentialType: %d, ApplicationName: %s, UserName: %s, Secret: *****, Comment: %s", CredentialType,
                ApplicationName, UserName, Comment);
}

void TCredentialManager::WriteCredential(const TCredential& credential, TCredentialPersistence persistence) {
  Require(!credential.ApplicationName.empty(), u"applicationName is required");
  Require(!credential.UserName.empty(), u"userName is required");
  Require(!credential.Secret.empty(), u"secret is required");
  // A secret is sealed as UTF-16, two bytes a unit: 1280 units make 2560 bytes and pass, 1281
  // raise.
  Require(2 * credential.Secret.size() <= MaxSecretBytes, u"The secret message has exceeded 2560 bytes.");
  Require(credential.Comment.size() < CommentLimit, u"The comment message has exceeded 256 characters.");

  const TFileMutex mutex(LockName());
  const std::vector<String> folders = StoreFolders();
  // Without a session folder the list has one entry, so front and back are the same and a session
  // credential goes to the user folder.
  const String& home = persistence == TCredentialPersistence::Session ? folders.front() : folders.back();
  TCredentialFile(home).Put(credential);
  // The copy in the other folder goes only after the new one is saved. Left there, an old session
  // entry would hide a newer one in the user folder.
  for (const String& folder : folders) {
    if (folder != home) TCredentialFile(folder).Remove(credential.ApplicationName, credential.CredentialType);
  }
}

std::optional<TCredential> TCredentialManager::ReadCredential(StringView applicationName, TCredentialType type) {
  for (const String& folder : StoreFolders()) {
    if (std::optional<TCredential> credential = TCredentialFile(folder).Find(applicationName, type)) return credential;
  }
  return std::nullopt;
}

void TCredentialManager::DeleteCredential(StringView applicationName, TCredentialType type) {
  Require(!applicationName.empty(), u"applicationName is required");
  const TFileMutex mutex(LockName());
  bool wasFound = false;
  // `|=` does not short-circuit, so the second folder is cleared even when the first had the
  // entry.
  for (const String& folder : StoreFolders()) wasFound |= TCredentialFile(folder).Remove(applicationName, type);
  if (!wasFound) throw EOSError(ENOENT);
}

}  // namespace Norvik::Os
