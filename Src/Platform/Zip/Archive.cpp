#include "Platform/Zip/Archive.h"

#include <zip.h>

#include <functional>
#include <memory>

#include "Platform/Os/SharedLibrary.h"
#include "Platform/Rtl/Finally.h"
#include "Platform/Rtl/Format.h"

namespace Norvik::Zip {
namespace {

/// libzip and the libcrypto that it needs are loaded when an archive is first packed or unpacked, since loading them
/// costs a short build as much as all its other libraries together.
struct TLibZip {
  Os::TSharedLibrary Library{u"libzip.so.4"};
  CZ_IMPORTED(zip_, close);
  CZ_IMPORTED(zip_, discard);
  CZ_IMPORTED(zip_, error_fini);
  CZ_IMPORTED(zip_, error_init);
  CZ_IMPORTED(zip_, error_strerror);
  CZ_IMPORTED(zip_, fclose);
  CZ_IMPORTED(zip_, file_add);
  CZ_IMPORTED(zip_, file_get_error);
  CZ_IMPORTED(zip_, file_set_encryption);
  CZ_IMPORTED(zip_, fopen_index);
  CZ_IMPORTED(zip_, fread);
  CZ_IMPORTED(zip_, get_error);
  CZ_IMPORTED(zip_, get_num_entries);
  CZ_IMPORTED(zip_, name_locate);
  CZ_IMPORTED(zip_, open_from_source);
  CZ_IMPORTED(zip_, set_default_password);
  CZ_IMPORTED(zip_, set_file_compression);
  CZ_IMPORTED(zip_, source_buffer_create);
  CZ_IMPORTED(zip_, source_error);
  CZ_IMPORTED(zip_, source_free);
  CZ_IMPORTED(zip_, source_keep);
  CZ_IMPORTED(zip_, source_open);
  CZ_IMPORTED(zip_, source_read);
  CZ_IMPORTED(zip_, stat_index);
};

const TLibZip& LibZip() {
  static const TLibZip library;
  return library;
}

template <auto TLibZip::*Release>
struct TReleaser {
  void operator()(auto* handle) const { (LibZip().*Release)(handle); }
};
using TSource = std::unique_ptr<zip_source_t, TReleaser<&TLibZip::source_free>>;
using TArchive = std::unique_ptr<zip_t, TReleaser<&TLibZip::discard>>;
using TEntry = std::unique_ptr<zip_file_t, TReleaser<&TLibZip::fclose>>;

/// zlib's own default; libzip's is the slowest level.
constexpr zip_uint32_t DeflateLevel = 6;

void Check(bool succeeded, zip_error_t* error) {
  if (!succeeded) throw EZipError(u"ZIP archive error: " + FromUtf8(LibZip().error_strerror(error)));
}

/// Calls a function of libzip that makes a handle and reports its failure through the last argument.
template <class Handle, class... Parameters, class... Arguments>
Handle* Make(Handle* (*make)(Parameters...), Arguments... arguments) {
  zip_error_t error;
  LibZip().error_init(&error);
  const Finally release([&] { LibZip().error_fini(&error); });
  Handle* handle = make(arguments..., &error);
  Check(handle != nullptr, &error);
  return handle;
}

/// `bytes` must outlive the source.
TSource SourceOver(TBytesView bytes) {
  return TSource(Make(LibZip().source_buffer_create, bytes.data(), bytes.size(), 0));
}

TArchive OpenArchive(const TSource& source, int flags) {
  TArchive archive(Make(LibZip().open_from_source, source.get(), flags));
  LibZip().source_keep(source.get());  // the archive has taken over one reference
  return archive;
}

/// Sizes in an archive are only claims, so the result grows with what really arrives, up to `limit`.
template <class Handle>
TBytes ReadToEnd(Handle* handle, zip_int64_t (*read)(Handle*, void*, zip_uint64_t), zip_error_t* error,
                 const std::function<void()>& beyondLimit = nullptr, uint64_t limit = UINT64_MAX) {
  TBytes bytes;
  char block[32 * 1024];
  while (const zip_int64_t count = read(handle, block, sizeof block)) {
    Check(count > 0, error);
    if (bytes.size() + count > limit) beyondLimit();
    bytes.append(block, count);
  }
  return bytes;
}

/// Refuses an entry whose stated size is beyond the limits before anything is unpacked, and stops one that gives more.
TBytes ReadEntry(zip_t* archive, zip_uint64_t index) {
  zip_stat_t stat;
  Check(LibZip().stat_index(archive, index, 0, &stat) == 0, LibZip().get_error(archive));
  const String name = stat.valid & ZIP_STAT_NAME ? FromUtf8(stat.name) : String();
  const uint64_t size = stat.valid & ZIP_STAT_SIZE ? stat.size : UINT64_MAX;
  const uint64_t packed = stat.valid & ZIP_STAT_COMP_SIZE ? stat.comp_size : 0;
  if (size > MaxUnpackedSize || (size > RatioCheckedAbove && size > MaxUnpackRatio * packed)) {
    throw EZipTooLarge(
        Format(u"its entry \"%s\" unpacks to %u bytes from %u, more than %u bytes or, beyond %u, %u "
               u"times as many",
               name, size, packed, MaxUnpackedSize, RatioCheckedAbove, MaxUnpackRatio));
  }

  const TEntry entry(LibZip().fopen_index(archive, index, 0));
  Check(entry != nullptr, LibZip().get_error(archive));
  const auto beyondSize = [&] {
    throw EZipTooLarge(Format(u"its entry \"%s\" gives more than the %u bytes that it states", name, size));
  };
  return ReadToEnd(entry.get(), LibZip().fread, LibZip().file_get_error(entry.get()), beyondSize, size);
}

void AddEntry(zip_t* archive, StringView name, TBytesView content, StringView password) {
  zip_error_t* error = LibZip().get_error(archive);
  const TSource source = SourceOver(content);
  const zip_int64_t index = LibZip().file_add(archive, ToUtf8(name).c_str(), source.get(), ZIP_FL_ENC_UTF_8);
  Check(index >= 0, error);
  LibZip().source_keep(source.get());
  Check(LibZip().set_file_compression(archive, index, ZIP_CM_DEFLATE, DeflateLevel) == 0, error);
  if (password.empty()) return;
  Check(LibZip().file_set_encryption(archive, index, ZIP_EM_TRAD_PKWARE, ToUtf8(password).c_str()) == 0, error);
}

}  // namespace

TBytes PackEntry(StringView name, TBytesView content, StringView password) {
  const TSource buffer = SourceOver({});
  TArchive archive = OpenArchive(buffer, ZIP_TRUNCATE);
  AddEntry(archive.get(), name, content, password);

  zip_t* closing = archive.release();  // only a close that succeeds frees it
  if (LibZip().close(closing) != 0) {
    archive.reset(closing);
    Check(false, LibZip().get_error(closing));
  }

  zip_error_t* error = LibZip().source_error(buffer.get());
  Check(LibZip().source_open(buffer.get()) == 0, error);
  return ReadToEnd(buffer.get(), LibZip().source_read, error);
}

std::optional<TBytes> UnpackEntry(TBytesView bytes, StringView name, StringView password) {
  const TArchive archive = OpenArchive(SourceOver(bytes), ZIP_RDONLY);
  if (LibZip().get_num_entries(archive.get(), 0) == 0) return std::nullopt;
  Check(LibZip().set_default_password(archive.get(), ToUtf8(password).c_str()) == 0, LibZip().get_error(archive.get()));

  const zip_int64_t index = LibZip().name_locate(archive.get(), ToUtf8(name).c_str(), ZIP_FL_NOCASE);
  TBytes content = index < 0 ? TBytes() : ReadEntry(archive.get(), index);
  return content.empty() ? ReadEntry(archive.get(), 0) : std::move(content);
}

}  // namespace Norvik::Zip
