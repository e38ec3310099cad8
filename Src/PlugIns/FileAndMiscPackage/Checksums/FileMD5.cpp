/*
 * Streams a file through the platform's MD5 and returns the digest as hexadecimal text, turning
 * system errors into EHashError so that callers handle one type.
 */
#include "PlugIns/FileAndMiscPackage/Checksums/FileMD5.h"

#include "Platform/Crypto/Hash.h"
#include "Platform/Files/FileStream.h"
#include "Platform/Rtl/BinaryText.h"

namespace Norvik::FilePackage {

String HashFile(StringView fileName) {
  try {
    Os::TBufferedFileStream file(fileName, Os::TOpenMode::Read);
    return BytesToHex(Crypto::Hash(Crypto::THashAlgorithm::MD5, file));
  } catch (const Os::EOSError&) {
    throw EHashError(u"Hash of file " + fileName + u" failed");
  }
}

}  // namespace Norvik::FilePackage
