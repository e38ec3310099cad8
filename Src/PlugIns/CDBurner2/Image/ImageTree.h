#pragma once

// The tree of a disc image while it is filled, and the stream of the finished image.

#include <memory>
#include <span>

#include "Platform/Files/FileSystem.h"
#include "PlugIns/CDBurner2/Package.h"

namespace Norvik::CDBurner2 {

/// The bytes of a finished image, whose size is known before the first read.
class TImageStream {
 public:
  static constexpr int BlockSize = 2048;

  virtual ~TImageStream() = default;
  virtual int64_t Size() const = 0;
  /// The number of bytes read, which is below the buffer's size only at the end. Failures raise.
  virtual size_t Read(std::span<char> buffer) = 0;
};

enum class TFileSystem { Iso9660, Joliet, Udf };
using TFileSystems = TSet<TFileSystem>;

struct TImageSettings {
  String VolumeName;
  TFileSystems FileSystems;
};

/// The files and folders of an image. Paths in it are relative to its root and use "/". What cannot be added raises
/// `EDiscError`, whose code is `DiscErrorCode::NameExists` for a name that the image holds already.
class TImageTree {
 public:
  /// The times that an entry gets.
  struct TTimes {
    Os::TFileTime Created, Modified, Accessed;
  };

  virtual ~TImageTree() = default;
  /// The folder above it must be in the image.
  virtual void AddDirectory(StringView path, const TTimes& times) = 0;
  /// `source` is read only when the image is written.
  virtual void AddFile(StringView path, StringView source, const TTimes& times) = 0;
  /// An El Torito image without emulation, for x86. It is not among the image's files.
  virtual void SetBootImage(StringView source) = 0;
  /// The tree takes no more entries after this.
  virtual std::unique_ptr<TImageStream> Create() = 0;
};

/// An image that is a file already. Raises `EFOpenError`.
std::unique_ptr<TImageStream> OpenImageFile(StringView path);

/// A new, empty image. UDF comes with ISO 9660 always.
std::unique_ptr<TImageTree> NewImageTree(const TImageSettings& settings);

}  // namespace Norvik::CDBurner2
