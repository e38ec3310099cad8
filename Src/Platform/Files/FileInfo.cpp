/*
 * Reads and sets file times, computes checksums and makes temporary files and folders. Reading
 * goes through `FindFileStatus`, whose empty answer becomes an empty optional or a default time.
 * Both setters end in `TrySetTimes`, which turns system errors into false. New names are claimed
 * by creating the entry itself, and a name that is taken leads to another attempt.
 */
#include "Platform/Files/FileInfo.h"

#include <sys/stat.h>

#include "Platform/Crypto/Hash.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Guid.h"

namespace Norvik::Os {
namespace {

// Clearing the lowest bit rounds down to an even second, so 7 becomes 6. Only the seconds are
// carried over, so a fraction is dropped.
TDateTime ToEvenSeconds(TFileTime time) { return TFileTime{time.Seconds & ~int64_t{1}}.ToLocal(); }

/// Creates the first of the names for 0, 1, 2... that is free.
TFile CreateFirstFree(const std::function<String(int)>& nameFor) {
  for (int attempt = 0;; ++attempt) {
    try {
      // `CreatePrivate` opens with `O_EXCL`, so testing the name and taking it are one step, and
      // two processes cannot both get it.
      return TFile(TGuardedPath::Own(ProductFile(nameFor(attempt))), TWriteMode::CreatePrivate);
    } catch (const EOSError& error) {
      // Only a taken name is worth another attempt; a lasting error such as a missing folder would
      // otherwise loop for ever.
      if (error.Code() != EEXIST) throw;
    }
  }
}

/// Eight hexadecimal digits. Those at the front of an id are the time, which repeat for a minute.
String RandomPart() { return NewGUIDString().substr(25, 8); }

// The read-only check comes first because an owner may change the times even of a file without
// write permission.
bool TrySetTimes(const TGuardedPath& fileName, std::optional<TFileTime> modified, std::optional<TFileTime> accessed) {
  try {
    if (GetFileStatus(fileName).IsReadOnly()) return false;
    SetFileTime(fileName, modified, accessed);
    return true;
  } catch (const EOSError&) {
    return false;
  }
}

}  // namespace

std::optional<TFileInfo> TFileInfo::GetFileInfo(StringView fileName) {
  const std::optional<TFileStatus> status = FindFileStatus(fileName);
  if (!status || status->IsFolder()) return std::nullopt;
  return TFileInfo{ToEvenSeconds(status->Created), status->Size, ToEvenSeconds(status->Modified)};
}

TDateTime TFileInfo::GetFileDateTime(StringView fileName) {
  return GetFileTimes(fileName, TFileTimes::ftModified).value_or(TDateTime());
}

bool TFileInfo::IsFileSameExceptExt(StringView first, StringView second) {
  return SamePath(ChangeFileExt(first, u""), ChangeFileExt(second, u""));
}

String TFileInfo::GetFileCRC(StringView fileName) {
  TFile file(fileName, TOpenMode::Read);
  TBytes block(256 << 10, '\0');
  // Each block continues from the checksum so far, so the result does not depend on how many bytes
  // a read returns.
  uint32_t checksum = 0;
  while (const size_t count = file.Read(block)) checksum = Crypto::Crc32({block.data(), count}, checksum);
  return u"$" + IntToHex(checksum, 8);
}

// The temporary `TFile` closes at the end of the statement, but the file stays and holds the name.
String TFileInfo::GetTemporaryFileName(StringView prefix) { return CreateTemporaryFile(prefix).Path(); }

String TFileInfo::GetUniqueTempFile(StringView prefix, StringView extension) {
  try {
    const String start = IncludeTrailingPathDelimiter(TPathUtils::GetTemporaryPath()) + prefix;
    // Attempt 0 adds no number: prefix "a" and extension ".txt" try "a.txt", then "a1.txt", then
    // "a2.txt".
    return CreateFirstFree([&](int number) { return start + (number ? IntToStr(number) : u"") + extension; }).Path();
  } catch (const Exception&) {
    return {};
  }
}

TFile CreateTemporaryFile(StringView prefix) {
  const String start = IncludeTrailingPathDelimiter(TPathUtils::GetTemporaryPath()) + prefix;
  // The attempt number is ignored, since each call draws new random digits.
  return CreateFirstFree([&](int) { return start + RandomPart() + u".tmp"; });
}

String CreateTemporaryFolder(StringView prefix, StringView folder) {
  const String start = IncludeTrailingPathDelimiter(folder.empty() ? TPathUtils::GetTemporaryPath() : folder) + prefix;
  for (;;) {
    const String path = start + RandomPart();
    // `mkdir` fails with `EEXIST` on any existing entry, even a dangling link, so success proves
    // the folder is new.
    if (mkdir(ToNativePath(path).c_str(), 0700) == 0) return path;
    if (errno != EEXIST) throw EOSError(errno, u"create directory", path);
  }
}

std::optional<TFileDates> GetFileTimes(StringView fileName) {
  const std::optional<TFileStatus> status = FindFileStatus(fileName);
  if (!status) return std::nullopt;
  return TFileDates{status->Created.ToLocal(), status->Modified.ToLocal(), status->Accessed.ToLocal()};
}

std::optional<TDateTime> GetFileTimes(StringView fileName, TFileTimes which) {
  const std::optional<TFileDates> dates = GetFileTimes(fileName);
  if (!dates) return std::nullopt;
  if (which == TFileTimes::ftCreated) return dates->Created;
  return which == TFileTimes::ftModified ? dates->Modified : dates->Accessed;
}

bool SetFileTimes(const TGuardedPath& fileName, const TFileDates& dates) {
  return TrySetTimes(fileName, TFileTime::FromLocal(dates.Modified), TFileTime::FromLocal(dates.Accessed));
}

bool SetFileTimes(const TGuardedPath& fileName, TFileTimes which, TDateTime time) {
  if (which == TFileTimes::ftCreated) return false;
  const TFileTime moment = TFileTime::FromLocal(time);
  return which == TFileTimes::ftModified ? TrySetTimes(fileName, moment, {}) : TrySetTimes(fileName, {}, moment);
}

}  // namespace Norvik::Os
