#include "Platform/Zip/Archive.h"

#include <zip.h>

#include <memory>

#include "Platform/Rtl/Finally.h"

namespace Norvik::Zip {
namespace {

template <auto Release>
struct TReleaser {
  void operator()(auto* handle) const { Release(handle); }
};
using TSource = std::unique_ptr<zip_source_t, TReleaser<zip_source_free>>;
using TArchive = std::unique_ptr<zip_t, TReleaser<zip_discard>>;
using TEntry = std::unique_ptr<zip_file_t, TReleaser<zip_fclose>>;

/// zlib's own default; libzip's is the slowest level.
constexpr zip_uint32_t DeflateLevel = 6;

void Check(bool succeeded, zip_error_t* error) {
  if (!succeeded) throw EZipError(u"ZIP archive error: " + FromUtf8(zip_error_strerror(error)));
}

/// Calls a function of libzip that makes a handle and reports its failure through the last argument.
template <class Handle, class... Parameters, class... Arguments>
Handle* Make(Handle* (*make)(Parameters...), Arguments... arguments) {
  zip_error_t error;
  zip_error_init(&error);
  const Finally release([&] { zip_error_fini(&error); });
  Handle* handle = make(arguments..., &error);
  Check(handle != nullptr, &error);
  return handle;
}

/// `bytes` must outlive the source.
TSource SourceOver(TBytesView bytes) { return TSource(Make(zip_source_buffer_create, bytes.data(), bytes.size(), 0)); }

TArchive OpenArchive(const TSource& source, int flags) {
  TArchive archive(Make(zip_open_from_source, source.get(), flags));
  zip_source_keep(source.get());  // the archive has taken over one reference
  return archive;
}

/// Sizes in an archive are only claims, so the result grows with what really arrives.
template <class Handle>
TBytes ReadToEnd(Handle* handle, zip_int64_t (*read)(Handle*, void*, zip_uint64_t), zip_error_t* error) {
  TBytes bytes;
  char block[32 * 1024];
  while (const zip_int64_t count = read(handle, block, sizeof block)) {
    Check(count > 0, error);
    bytes.append(block, count);
  }
  return bytes;
}

TBytes ReadEntry(zip_t* archive, zip_uint64_t index) {
  const TEntry entry(zip_fopen_index(archive, index, 0));
  Check(entry != nullptr, zip_get_error(archive));
  return ReadToEnd(entry.get(), zip_fread, zip_file_get_error(entry.get()));
}

void AddEntry(zip_t* archive, StringView name, TBytesView content, StringView password) {
  zip_error_t* error = zip_get_error(archive);
  const TSource source = SourceOver(content);
  const zip_int64_t index = zip_file_add(archive, ToUtf8(name).c_str(), source.get(), ZIP_FL_ENC_UTF_8);
  Check(index >= 0, error);
  zip_source_keep(source.get());
  Check(zip_set_file_compression(archive, index, ZIP_CM_DEFLATE, DeflateLevel) == 0, error);
  if (password.empty()) return;
  Check(zip_file_set_encryption(archive, index, ZIP_EM_TRAD_PKWARE, ToUtf8(password).c_str()) == 0, error);
}

}  // namespace

TBytes PackEntry(StringView name, TBytesView content, StringView password) {
  const TSource buffer = SourceOver({});
  TArchive archive = OpenArchive(buffer, ZIP_TRUNCATE);
  AddEntry(archive.get(), name, content, password);

  zip_t* closing = archive.release();  // only a close that succeeds frees it
  if (zip_close(closing) != 0) {
    archive.reset(closing);
    Check(false, zip_get_error(closing));
  }

  zip_error_t* error = zip_source_error(buffer.get());
  Check(zip_source_open(buffer.get()) == 0, error);
  return ReadToEnd(buffer.get(), zip_source_read, error);
}

std::optional<TBytes> UnpackEntry(TBytesView bytes, StringView name, StringView password) {
  const TArchive archive = OpenArchive(SourceOver(bytes), ZIP_RDONLY);
  if (zip_get_num_entries(archive.get(), 0) == 0) return std::nullopt;
  Check(zip_set_default_password(archive.get(), ToUtf8(password).c_str()) == 0, zip_get_error(archive.get()));

  const zip_int64_t index = zip_name_locate(archive.get(), ToUtf8(name).c_str(), ZIP_FL_NOCASE);
  TBytes content = index < 0 ? TBytes() : ReadEntry(archive.get(), index);
  return content.empty() ? ReadEntry(archive.get(), 0) : std::move(content);
}

}  // namespace Norvik::Zip
