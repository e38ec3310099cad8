/*
 * Implements the image tree and its stream on top of libisofs. Entries go straight into the
 * library's image; each added file is wrapped in a stream whose callbacks read it later, while the
 * image is generated. Create adds the boot image last, sets the write options and returns a
 * TIsoStream that pulls the bytes from the library, unless the caller supplied its own creation
 * function. Negative library results become EDiscError through Check, while exceptions inside the
 * callbacks become library codes.
 */
#include "PlugIns/CDBurner2/Image/IsoTree.h"

// The image stream is read here, without libburn.
#define LIBISOFS_WITHOUT_LIBBURN
#include <libisofs/libisofs.h>

#include <cstdlib>
#include <cstring>

#include "Platform/Files/File.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Os/SharedLibrary.h"
#include "Platform/Rtl/Convert.h"
#include "PlugIns/CDBurner2/DiscTexts.h"

namespace Norvik::CDBurner2 {
namespace {

/// libisofs is loaded when the first image is made, so that loading the package costs nothing.
struct TLibIsofs {
  // Declared first, so that the library is loaded before the members below are initialised and
  // outlives them on destruction.
  Os::TSharedLibrary Library{u"libisofs.so.6"};
  CZ_IMPORTED(iso_, init);
  CZ_IMPORTED(iso_, set_local_charset);
  CZ_IMPORTED(iso_, set_msgs_severities);
  CZ_IMPORTED(iso_, error_to_msg);
  CZ_IMPORTED(iso_, image_new);
  CZ_IMPORTED(iso_, image_unref);
  CZ_IMPORTED(iso_, image_set_volume_id);
  CZ_IMPORTED(iso_, image_get_root);
  CZ_IMPORTED(iso_, image_set_boot_image);
  CZ_IMPORTED(iso_, image_set_boot_catalog_hidden);
  CZ_IMPORTED(iso_, image_create_burn_source);
  CZ_IMPORTED(iso_, tree_add_new_dir);
  CZ_IMPORTED(iso_, tree_add_new_node);
  CZ_IMPORTED(iso_, tree_add_new_file);
  CZ_IMPORTED(iso_, tree_path_to_node);
  CZ_IMPORTED(iso_, dir_get_node);
  CZ_IMPORTED(iso_, node_set_hidden);
  CZ_IMPORTED(iso_, node_set_mtime);
  CZ_IMPORTED(iso_, node_set_atime);
  CZ_IMPORTED(iso_, node_set_ctime);
  CZ_IMPORTED(iso_, write_opts_new);
  CZ_IMPORTED(iso_, write_opts_free);
  CZ_IMPORTED(iso_, write_opts_set_iso_level);
  CZ_IMPORTED(iso_, write_opts_set_joliet);
  CZ_IMPORTED(iso_, write_opts_set_joliet_longer_paths);
  CZ_IMPORTED(iso_, write_opts_set_allow_deep_paths);
  CZ_IMPORTED(iso_, write_opts_set_relaxed_vol_atts);
  CZ_IMPORTED(iso_, write_opts_set_fifo_size);
  CZ_IMPORTED(el_torito_, set_load_size);
  CZ_IMPORTED(el_torito_, set_boot_platform_id);

  TLibIsofs() {
    Check(init());
    // Names are UTF-8 whatever the locale, and failures come back as codes rather than as lines on our error stream.
    set_local_charset(const_cast<char*>("UTF-8"), 0);
    set_msgs_severities(const_cast<char*>("NEVER"), const_cast<char*>("NEVER"), const_cast<char*>("libisofs"));
  }

  // Only negative results are failures. Others are passed on, because some callers tell 0 from 1.
  // A duplicate name gets its own code, which lets the image builder accept a directory that
  // exists already.
  int Check(int result) const {
    if (result >= 0) return result;
    if (result == static_cast<int>(ISO_NODE_NAME_NOT_UNIQUE)) throw EDiscError(DiscErrorCode::NameExists);
    throw EDiscError(DiscErrorCode::Library, FromUtf8(error_to_msg(result)));
  }
};

const TLibIsofs& Isofs() {
  // Constructed once, on first use, even when several threads arrive together. If loading throws,
  // the next call tries again.
  static const TLibIsofs library;
  return library;
}

std::string Native(StringView text) {
  const TBytes bytes = Os::ToNativeText(text);
  return std::string(bytes.begin(), bytes.end());
}

std::string NativePath(StringView path) {
  const TBytes bytes = Os::ToNativePath(path);
  // An empty conversion is treated as a path without a native form and is refused before the
  // library sees it.
  if (bytes.empty()) throw EDiscError(DiscErrorCode::Library, u"Invalid path: " + path);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace
}  // namespace Norvik::CDBurner2

/// What libisofs.h keeps from C++, whose keyword its first member's name is: a stream that it reads a file through.
struct iso_stream {
  // The members must match the library's own definition in order and type, since both sides work
  // on the same memory.
  IsoStreamIface* Class;
  int refcount;
  void* data;
};

namespace Norvik::CDBurner2 {
namespace {

/// A file as the image reads it. libisofs asks for one block at a time, so this reads ahead in larger pieces, which
/// makes the image twice as fast to write.
struct TSourceFile {
  String Path;
  // Taken when the entry is added. Size and GetId answer from it, so the layout can be computed
  // without opening the file.
  Os::TFileStatus Status;
  std::optional<Os::TFile> File;
  // Allocated by Open and released by Close, so an image of many files does not hold a buffer for
  // each.
  std::string Buffer;
  // The bytes from Offset up to Filled have been read but not yet handed out; equal values mean
  // that the buffer is used up.
  size_t Offset{0};
  size_t Filled{0};

  static TSourceFile& Of(IsoStream* stream) { return *static_cast<TSourceFile*>(stream->data); }

  // This and the other callbacks are called from C code, which an exception must not cross; hence
  // the catch blocks that return codes.
  static int Open(IsoStream* stream) {
    TSourceFile& source = Of(stream);
    try {
      source.File.emplace(source.Path, Os::TOpenMode::Read);
      source.Buffer.resize(ReadAhead);
      source.Offset = source.Filled = 0;
      return ISO_SUCCESS;
    } catch (const std::exception&) {
      return static_cast<int>(ISO_FILE_ACCESS_DENIED);
    }
  }
  static int Close(IsoStream* stream) {
    TSourceFile& source = Of(stream);
    source.File.reset();
    // Swapping with an empty string gives the memory back, which clear need not do.
    std::string().swap(source.Buffer);
    return ISO_SUCCESS;
  }
  static off_t Size(IsoStream* stream) { return Of(stream).Status.Size; }
  // Keeps going until count bytes are delivered or the file ends, so a short result means the end
  // and not a short read below. With blocks of 2048 bytes, one full buffer of 256 KiB serves 128
  // calls.
  static int Read(IsoStream* stream, void* buffer, size_t count) {
    TSourceFile& source = Of(stream);
    try {
      size_t done = 0;
      while (done < count) {
        if (source.Offset == source.Filled) {
          source.Filled = source.File->Read({source.Buffer.data(), source.Buffer.size()});
          source.Offset = 0;
          if (source.Filled == 0) break;
        }
        const size_t piece = std::min(count - done, source.Filled - source.Offset);
        std::memcpy(static_cast<char*>(buffer) + done, source.Buffer.data() + source.Offset, piece);
        source.Offset += piece;
        done += piece;
      }
      return static_cast<int>(done);
    } catch (const std::exception&) {
      return static_cast<int>(ISO_FILE_READ_ERROR);
    }
  }
  // Each Open starts again at the beginning of the file, so the content can be read more than
  // once.
  static int IsRepeatable(IsoStream*) { return 1; }
  static void GetId(IsoStream* stream, unsigned int* fileSystem, dev_t* device, ino_t* inode) {
    *fileSystem = FileSystemId;
    *device = Of(stream).Status.Device;
    *inode = Of(stream).Status.Inode;
  }
  // Deletes only the data behind the stream. The stream itself came from calloc and is freed
  // separately.
  static void Free(IsoStream* stream) { delete &Of(stream); }

  static constexpr size_t ReadAhead = 256 * 1024;
  /// Tells these streams from those of libisofs; one file that two entries name is written once.
  static constexpr unsigned int FileSystemId = 0x435a;
};

// The entries are positional and must keep the order of the library's interface. The null ones at
// the end are operations that these streams do not offer.
IsoStreamIface SourceFileClass = {0,
                                  {'c', 'z', 'f', 's'},
                                  TSourceFile::Open,
                                  TSourceFile::Close,
                                  TSourceFile::Size,
                                  TSourceFile::Read,
                                  TSourceFile::IsRepeatable,
                                  TSourceFile::GetId,
                                  TSourceFile::Free,
                                  nullptr,
                                  nullptr,
                                  nullptr,
                                  nullptr};

/// The image as libisofs writes it, from a thread of its own, into a ring buffer that this reads.
class TIsoStream final : public TImageStream {
 public:
  explicit TIsoStream(burn_source* source) : FSource(source), FSize(source->get_size(source)) {}
  ~TIsoStream() override {
    // The flag is set only by a read that returned 0, so a reader that stops after exactly Size()
    // bytes comes through here as well. Cancelling has to precede the release, because the writer
    // thread may still be using the source.
    if (!FIsAtEnd) FSource->cancel(FSource);
    // The memory goes only with the last reference; another holder keeps the source alive.
    if (--FSource->refcount > 0) return;
    FSource->free_data(FSource);
    free(FSource);  // NOLINT: libisofs allocated it with malloc
  }

  int64_t Size() const override { return FSize; }

  size_t Read(std::span<char> buffer) override {
    size_t done = 0;
    // Several reads may be needed to fill the buffer, as a result below its size is the sign of
    // the end.
    while (done < buffer.size() && !FIsAtEnd) {
      // The library takes the count as an int, so one request is capped at 1 GiB and the loop
      // fetches the rest.
      const int count = FSource->read_xt(FSource, reinterpret_cast<unsigned char*>(buffer.data() + done),
                                         static_cast<int>(std::min<size_t>(buffer.size() - done, 1 << 30)));
      if (count < 0) throw EDiscError(DiscErrorCode::Library, u"The image could not be generated.");
      FIsAtEnd = count == 0;
      done += count;
    }
    return done;
  }

 private:
  burn_source* FSource;
  int64_t FSize;
  bool FIsAtEnd{false};
};

// Owns one reference to a libisofs image, either made here or taken over from the caller, and
// gives it back on destruction. FCreate tells the two cases apart when the stream is made.
class TIsoTree final : public TImageTree {
 public:
  using TCreate = std::function<std::unique_ptr<TImageStream>(Iso_Image*)>;

  explicit TIsoTree(const TImageSettings& settings) : FSettings(settings) {
    Isofs().Check(Isofs().image_new(Native(settings.VolumeName).c_str(), &FImage));
    Isofs().image_set_volume_id(FImage, Native(settings.VolumeName).c_str());
  }
  TIsoTree(const TImageSettings& settings, IsoImage* image, TCreate create)
      : FSettings(settings), FImage(image), FCreate(std::move(create)) {
    Isofs().image_set_volume_id(FImage, Native(settings.VolumeName).c_str());
  }
  ~TIsoTree() override { Isofs().image_unref(FImage); }

  void AddDirectory(StringView path, const TTimes& times) override {
    IsoDir* added = nullptr;
    Isofs().Check(Isofs().tree_add_new_dir(Parent(path), Native(Os::ExtractFileName(path)).c_str(), &added));
    SetTimes(reinterpret_cast<IsoNode*>(added), times);
  }

  void AddFile(StringView path, StringView source, const TTimes& times) override {
    // Looked up before anything is allocated, since it throws when the folder is not in the image.
    IsoDir* parent = Parent(path);
    auto* stream = static_cast<IsoStream*>(calloc(1, sizeof(IsoStream)));  // NOLINT: libisofs frees it with free
    if (!stream) throw std::bad_alloc();
    stream->Class = &SourceFileClass;
    stream->refcount = 1;
    stream->data = new TSourceFile{.Path = String(source), .Status = Os::GetFileStatus(source)};
    IsoFile* added = nullptr;
    const int result = Isofs().tree_add_new_file(parent, Native(Os::ExtractFileName(path)).c_str(), stream, &added);
    // The image owns the stream only after success. On failure both the data and the stream are
    // released here, before Check throws.
    if (result < 0) {
      TSourceFile::Free(stream);
      free(stream);  // NOLINT: as libisofs would
    }
    Isofs().Check(result);
    SetTimes(reinterpret_cast<IsoNode*>(added), times);
  }

  // Only remembers the path. The image is added in Create, when all other names are known and a
  // free one can be picked.
  void SetBootImage(StringView source) override { FBootImage = source; }

  std::unique_ptr<TImageStream> Create() override {
    if (!FBootImage.empty()) AddBootImage();
    // A supplied function makes the whole stream, so none of the options below apply to it; the
    // boot image has been added by then.
    if (FCreate) return FCreate(FImage);
    IsoWriteOpts* options = nullptr;
    Isofs().Check(Isofs().write_opts_new(&options, 0));
    // Frees the options on return and also when creating the source throws.
    const std::unique_ptr<IsoWriteOpts, void (*)(IsoWriteOpts*)> freeing(options, Isofs().write_opts_free);
    // Level 2 allows names of up to 31 characters in the ISO 9660 tree; the next option lifts its
    // limit on directory depth.
    Isofs().write_opts_set_iso_level(options, 2);
    Isofs().write_opts_set_allow_deep_paths(options, 1);
    Isofs().write_opts_set_relaxed_vol_atts(options, 1);
    // The writer fills the buffer while the reader copies a megabyte at a time; 16 MiB keeps both busy.
    Isofs().write_opts_set_fifo_size(options, 8192);
    if (FSettings.FileSystems.Contains(TFileSystem::Joliet)) {
      Isofs().write_opts_set_joliet(options, 1);
      Isofs().write_opts_set_joliet_longer_paths(options, 1);
    }
    burn_source* source = nullptr;
    Isofs().Check(Isofs().image_create_burn_source(FImage, options, &source));
    return std::make_unique<TIsoStream>(source);
  }

 private:
  IsoDir* Parent(StringView path) const {
    const String parent = Os::ExtractFileDir(path);
    // A path without a folder part belongs to the root: "c.txt" ends here, while "a/b/c.txt" is
    // looked up as "/a/b".
    if (parent.empty()) return Isofs().image_get_root(FImage);
    IsoNode* node = nullptr;
    // A path that is not found gives 0, which Check lets through, so it is tested separately.
    if (Isofs().Check(Isofs().tree_path_to_node(FImage, Native(u"/" + parent).c_str(), &node)) == 0) {
      throw EDiscError(DiscErrorCode::Library, u"No folder " + parent + u" in the image");
    }
    return reinterpret_cast<IsoDir*>(node);
  }

  static void SetTimes(IsoNode* node, const TTimes& times) {
    Isofs().node_set_mtime(node, times.Modified.Seconds);
    Isofs().node_set_atime(node, times.Accessed.Seconds);
    // The creation time is stored in the ctime field, and like the others in whole seconds.
    Isofs().node_set_ctime(node, times.Created.Seconds);
  }

  /// The boot image is written, but appears in none of the trees; its name only has to be free.
  void AddBootImage() {
    IsoDir* root = Isofs().image_get_root(FImage);
    String name = u"boot.img";
    IsoNode* taken = nullptr;
    // Tries boot.img, then boot1.img, boot2.img and so on, until the root has no entry of that
    // name.
    for (int index = 1; Isofs().dir_get_node(root, Native(name).c_str(), &taken) == 1; ++index) {
      name = u"boot" + IntToStr(index) + u".img";
    }
    IsoNode* node = nullptr;
    Isofs().Check(Isofs().tree_add_new_node(FImage, root, Native(name).c_str(), NativePath(FBootImage).c_str(), &node));
    Isofs().node_set_hidden(node,
                            LIBISO_HIDE_ON_RR | LIBISO_HIDE_ON_JOLIET | LIBISO_HIDE_ON_1999 | LIBISO_HIDE_BUT_WRITE);
    ElToritoBootImage* boot = nullptr;
    // Refers to the boot image by its path inside the image, so the node must have been added
    // first. The catalog's name is derived from it, as in boot.img.cat.
    Isofs().Check(Isofs().image_set_boot_image(FImage, Native(u"/" + name).c_str(), ELTORITO_NO_EMUL,
                                               Native(u"/" + name + u".cat").c_str(), &boot));
    Isofs().set_boot_platform_id(boot, 0);  // x86
    // Counted in sectors of 512 bytes, so 4 of them are one block of 2048 bytes.
    Isofs().set_load_size(boot, 4);
    Isofs().image_set_boot_catalog_hidden(FImage, LIBISO_HIDE_ON_RR | LIBISO_HIDE_ON_JOLIET | LIBISO_HIDE_ON_1999);
  }

  TImageSettings FSettings;
  IsoImage* FImage{nullptr};
  String FBootImage;
  // Empty for an image made from settings alone.
  TCreate FCreate;
};

}  // namespace

// Loads and sets up the library at once, so that a failure to do so is raised here and not at the
// first image.
void InitializeIsofs() { Isofs(); }

std::unique_ptr<TImageTree> NewIsoTree(const TImageSettings& settings) { return std::make_unique<TIsoTree>(settings); }

std::unique_ptr<TImageTree> NewIsoTree(const TImageSettings& settings, Iso_Image* image,
                                       std::function<std::unique_ptr<TImageStream>(Iso_Image*)> create) {
  return std::make_unique<TIsoTree>(settings, image, std::move(create));
}

}  // namespace Norvik::CDBurner2
