/*
 * Builds UDF images by running genisoimage over a list of graft points, and chooses between that
 * tree and the libisofs one. Calls on the UDF tree only collect: each path is claimed against
 * duplicates, and the grafts gather as text until Create writes the list, runs the program and
 * wraps its output in a stream. The same stream class serves an image opened from a path, so both
 * are read from their start.
 */
#include <set>

#include "Platform/Files/File.h"
#include "Platform/Files/FileInfo.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Os/Spawn.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Finally.h"
#include "PlugIns/CDBurner2/DiscTexts.h"
#include "PlugIns/CDBurner2/Image/ImageTree.h"
#include "PlugIns/CDBurner2/Image/IsoTree.h"

namespace Norvik::CDBurner2 {
namespace {

/// An image in a file, which may have no name any more so that it goes with the stream.
class TFileStream final : public TImageStream {
 public:
  // FFile is declared before FSize, so the size is taken from the file that has already been moved
  // in. The position is reset because a program that wrote through the descriptor leaves it at the
  // end.
  explicit TFileStream(Os::TFile file) : FFile(std::move(file)), FSize(FFile.GetSize()) { FFile.SetPosition(0); }

  int64_t Size() const override { return FSize; }
  // Repeats short reads until the buffer is full, so a count below the buffer's size means that
  // the file has ended.
  size_t Read(std::span<char> buffer) override {
    size_t done = 0;
    while (done < buffer.size()) {
      const size_t count = FFile.Read(buffer.subspan(done));
      if (count == 0) break;
      done += count;
    }
    return done;
  }

 private:
  Os::TFile FFile;
  int64_t FSize;
};

/// libisofs writes no UDF, so genisoimage does, from a list of graft points: "image path=source", where "\" and "="
/// are escaped. Its size is that of the written image, since genisoimage's own estimate is a block short with UDF.
class TUdfTree final : public TImageTree {
 public:
  explicit TUdfTree(const TImageSettings& settings) : FSettings(settings) {}

  void AddDirectory(StringView path, const TTimes&) override {
    Claim(path);
    FDirectories.emplace_back(path);
  }

  void AddFile(StringView path, StringView source, const TTimes&) override {
    // The list has one graft per line and Escaped leaves line breaks alone, so a name with one
    // would split its entry in two.
    if (Contains(source, u"\n") || Contains(path, u"\n")) {
      throw EDiscError(DiscErrorCode::Library, u"A name with a line break cannot go into a UDF image: " + source);
    }
    // Claimed before the graft is added, so a duplicate throws and leaves the list as it was.
    Claim(path);
    // With path "a=b" and source "/s/a=b" the line is "a\=b=/s/a\=b": only the bare "=" separates
    // the two sides.
    FGrafts += Escaped(path) + "=" + Escaped(Os::AbsolutePath(source)) + "\n";
  }

  void SetBootImage(StringView source) override { FBootImage = Os::AbsolutePath(source); }

  std::unique_ptr<TImageStream> Create() override {
    const Os::TOwnPath listName = Os::TemporaryName(u"czudf");
    const Os::TGuardedPath list = Os::TGuardedPath::Own(listName);
    const Os::TGuardedPath empty = Os::TGuardedPath::Own(listName.Plus(u".d"));
    // Set up before the folder is made, so a throw anywhere below cleans up as well; that is why
    // the folder may not exist yet. The list file and the folder are needed only while the program
    // runs.
    const Finally removing([&] {
      Os::TryDeleteFile(list);
      try {
        if (Os::DirectoryExists(empty)) Os::RemoveDir(empty);
      } catch (const std::exception&) {
        // A folder in the temporary folder is left; nothing depends on it.
      }
    });
    Os::CreateDir(empty);
    std::string grafts;
    // Each directory is grafted from the same empty folder, so it appears in the image even when
    // no file goes into it.
    for (const String& directory : FDirectories) grafts += Escaped(directory) + "/=" + Escaped(empty) + "\n";
    grafts += FGrafts;
    std::vector<String> arguments = {u"-quiet", u"-input-charset", u"utf-8", u"-iso-level", u"2", u"-udf"};
    if (FSettings.FileSystems.Contains(TFileSystem::Joliet))
      arguments.insert(arguments.end(), {u"-J", u"-joliet-long"});
    arguments.insert(arguments.end(), {u"-V", FSettings.VolumeName});
    if (!FBootImage.empty()) {
      // The name is picked here, when the names of the collected entries are known. The image and
      // its catalogue must be in the tree to boot from, and the hide options keep them out of the
      // ISO 9660 and Joliet listings.
      const String name = BootName();
      grafts += Escaped(name) + "=" + Escaped(FBootImage) + "\n";
      arguments.insert(arguments.end(),
                       {u"-b", name, u"-c", name + u".cat", u"-no-emul-boot", u"-boot-load-size", u"4", u"-hide", name,
                        u"-hide-joliet", name, u"-hide", name + u".cat", u"-hide-joliet", name + u".cat"});
    }
    Os::ReplaceFile(list, grafts);
    arguments.insert(arguments.end(), {u"-graft-points", u"-path-list", list.Path()});

    Os::TFile image = Os::CreateTemporaryFile(u"czimg");
    Os::TFile errors = Os::CreateTemporaryFile(u"czerr");
    // Only the names go; the open descriptors keep the data. Nothing is left on disk, however this
    // function ends.
    Os::DeleteFile(Os::TGuardedPath::Own(Os::ProductFile(image.Path())));
    Os::DeleteFile(Os::TGuardedPath::Own(Os::ProductFile(errors.Path())));
    Os::TSpawnOptions options{.Program = u"genisoimage", .Arguments = arguments};
    options.Output = image.Descriptor();
    options.Error = errors.Descriptor();
    const Os::TChildProcess child(options);
    const std::optional<int> code = child.WaitFor();
    // An empty optional is unequal to 0 too, so a child without an exit code counts as failed.
    if (code != 0) {
      // The child wrote through this descriptor, so it must be rewound before its messages can be
      // read.
      errors.SetPosition(0);
      const String message = Trim(FromUtf8(errors.ReadToEnd(Os::ReadBounds::ProgramOutput)));
      throw EDiscError(DiscErrorCode::Library, u"genisoimage failed: " + (message.empty() ? u"no image" : message));
    }
    return std::make_unique<TFileStream>(std::move(image));
  }

 private:
  // Files and directories share one set, so a file cannot take the path of a directory either.
  void Claim(StringView path) {
    if (!FNames.emplace(path).second) throw EDiscError(DiscErrorCode::NameExists);
  }

  String BootName() const {
    String name = u"boot.img";
    // With "boot.img" and "boot1.img" taken, the answer is "boot2.img".
    for (int index = 1; FNames.contains(name); ++index) name = u"boot" + IntToStr(index) + u".img";
    return name;
  }

  static std::string Escaped(StringView path) {
    const TBytes bytes = Os::ToNativeText(path);
    std::string escaped;
    for (const char c : bytes) {
      if (c == '\\' || c == '=') escaped += '\\';
      escaped += c;
    }
    return escaped;
  }

  TImageSettings FSettings;
  std::set<String> FNames;
  std::vector<String> FDirectories;
  std::string FGrafts;
  String FBootImage;
};

}  // namespace

std::unique_ptr<TImageStream> OpenImageFile(StringView path) {
  return std::make_unique<TFileStream>(Os::TFile(path, Os::TOpenMode::Read));
}

std::unique_ptr<TImageTree> NewImageTree(const TImageSettings& settings) {
  // UDF decides alone: when Joliet is asked for as well, the UDF tree adds it through its own
  // arguments.
  if (settings.FileSystems.Contains(TFileSystem::Udf)) return std::make_unique<TUdfTree>(settings);
  return NewIsoTree(settings);
}

}  // namespace Norvik::CDBurner2
