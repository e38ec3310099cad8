#include "PlugIns/CDBurner2/Image/IsoTree.h"

// The image stream is read here, without libburn.
#define LIBISOFS_WITHOUT_LIBBURN
#include <libisofs/libisofs.h>

#include <cstdlib>

#include "Platform/Files/Path.h"
#include "Platform/Os/SharedLibrary.h"
#include "Platform/Rtl/Convert.h"
#include "PlugIns/CDBurner2/DiscTexts.h"

namespace Norvik::CDBurner2 {
namespace {

/// libisofs is loaded when the first image is made, so that loading the package costs nothing.
struct TLibIsofs {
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
  CZ_IMPORTED(el_torito_, set_load_size);
  CZ_IMPORTED(el_torito_, set_boot_platform_id);

  TLibIsofs() {
    Check(init());
    // Names are UTF-8 whatever the locale, and failures come back as codes rather than as lines on our error stream.
    set_local_charset(const_cast<char*>("UTF-8"), 0);
    set_msgs_severities(const_cast<char*>("NEVER"), const_cast<char*>("NEVER"), const_cast<char*>("libisofs"));
  }

  int Check(int result) const {
    if (result >= 0) return result;
    if (result == static_cast<int>(ISO_NODE_NAME_NOT_UNIQUE)) throw EDiscError(DiscErrorCode::NameExists);
    throw EDiscError(DiscErrorCode::Library, FromUtf8(error_to_msg(result)));
  }
};

const TLibIsofs& Isofs() {
  static const TLibIsofs library;
  return library;
}

std::string Native(StringView text) {
  const TBytes bytes = Os::ToNativeText(text);
  return std::string(bytes.begin(), bytes.end());
}

std::string NativePath(StringView path) {
  const TBytes bytes = Os::ToNativePath(path);
  if (bytes.empty()) throw EDiscError(DiscErrorCode::Library, u"Invalid path: " + path);
  return std::string(bytes.begin(), bytes.end());
}

/// The image as libisofs writes it, from a thread of its own, into a ring buffer that this reads.
class TIsoStream final : public TImageStream {
 public:
  explicit TIsoStream(burn_source* source) : FSource(source), FSize(source->get_size(source)) {}
  ~TIsoStream() override {
    if (!FIsAtEnd) FSource->cancel(FSource);
    if (--FSource->refcount > 0) return;
    FSource->free_data(FSource);
    free(FSource);  // NOLINT: libisofs allocated it with malloc
  }

  int64_t Size() const override { return FSize; }

  size_t Read(std::span<char> buffer) override {
    size_t done = 0;
    while (done < buffer.size() && !FIsAtEnd) {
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
  bool FIsAtEnd = false;
};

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
    IsoNode* added = nullptr;
    Isofs().Check(Isofs().tree_add_new_node(FImage, Parent(path), Native(Os::ExtractFileName(path)).c_str(),
                                            NativePath(source).c_str(), &added));
    SetTimes(added, times);
  }

  void SetBootImage(StringView source) override { FBootImage = source; }

  std::unique_ptr<TImageStream> Create() override {
    if (!FBootImage.empty()) AddBootImage();
    if (FCreate) return FCreate(FImage);
    IsoWriteOpts* options = nullptr;
    Isofs().Check(Isofs().write_opts_new(&options, 0));
    const std::unique_ptr<IsoWriteOpts, void (*)(IsoWriteOpts*)> freeing(options, Isofs().write_opts_free);
    Isofs().write_opts_set_iso_level(options, 2);
    Isofs().write_opts_set_allow_deep_paths(options, 1);
    Isofs().write_opts_set_relaxed_vol_atts(options, 1);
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
    if (parent.empty()) return Isofs().image_get_root(FImage);
    IsoNode* node = nullptr;
    if (Isofs().Check(Isofs().tree_path_to_node(FImage, Native(u"/" + parent).c_str(), &node)) == 0) {
      throw EDiscError(DiscErrorCode::Library, u"No folder " + parent + u" in the image");
    }
    return reinterpret_cast<IsoDir*>(node);
  }

  static void SetTimes(IsoNode* node, const TTimes& times) {
    Isofs().node_set_mtime(node, times.Modified.Seconds);
    Isofs().node_set_atime(node, times.Accessed.Seconds);
    Isofs().node_set_ctime(node, times.Created.Seconds);
  }

  /// The boot image is written, but appears in none of the trees; its name only has to be free.
  void AddBootImage() {
    IsoDir* root = Isofs().image_get_root(FImage);
    String name = u"boot.img";
    IsoNode* taken = nullptr;
    for (int index = 1; Isofs().dir_get_node(root, Native(name).c_str(), &taken) == 1; ++index) {
      name = u"boot" + IntToStr(index) + u".img";
    }
    IsoNode* node = nullptr;
    Isofs().Check(Isofs().tree_add_new_node(FImage, root, Native(name).c_str(), NativePath(FBootImage).c_str(), &node));
    Isofs().node_set_hidden(node,
                            LIBISO_HIDE_ON_RR | LIBISO_HIDE_ON_JOLIET | LIBISO_HIDE_ON_1999 | LIBISO_HIDE_BUT_WRITE);
    ElToritoBootImage* boot = nullptr;
    Isofs().Check(Isofs().image_set_boot_image(FImage, Native(u"/" + name).c_str(), ELTORITO_NO_EMUL,
                                               Native(u"/" + name + u".cat").c_str(), &boot));
    Isofs().set_boot_platform_id(boot, 0);  // x86
    Isofs().set_load_size(boot, 4);
    Isofs().image_set_boot_catalog_hidden(FImage, LIBISO_HIDE_ON_RR | LIBISO_HIDE_ON_JOLIET | LIBISO_HIDE_ON_1999);
  }

  TImageSettings FSettings;
  IsoImage* FImage = nullptr;
  String FBootImage;
  TCreate FCreate;
};

}  // namespace

void InitializeIsofs() { Isofs(); }

std::unique_ptr<TImageTree> NewIsoTree(const TImageSettings& settings) { return std::make_unique<TIsoTree>(settings); }

std::unique_ptr<TImageTree> NewIsoTree(const TImageSettings& settings, Iso_Image* image,
                                       std::function<std::unique_ptr<TImageStream>(Iso_Image*)> create) {
  return std::make_unique<TIsoTree>(settings, image, std::move(create));
}

}  // namespace Norvik::CDBurner2
