// In C++ libburn.h puts its names into a namespace of their own, where libisoburn.h does not find them.
#define DOXYGEN
// The header's declarations get plain C linkage at global scope through these two macros, which is
// what lets `using ::burn_disc_status` below find the type there. They have to stand before the
// include that reads them.
#define BURN_BEGIN_DECLS extern "C" {
#define BURN_END_DECLS }
#include <libburn/libburn.h>
#undef DOXYGEN
namespace burn {
using ::burn_disc_status;  // where libisoburn.h looks for it
}
// libisoburn.h needs the other two first.
#include <libisofs/libisofs.h>
// clang-format off
#include <libisoburn/libisoburn.h>
// clang-format on

#include <cstdlib>
#include <mutex>

#include "Platform/Crypto/Hash.h"
#include "Platform/Files/Path.h"
#include "Platform/Os/SharedLibrary.h"
#include "Platform/Rtl/Finally.h"
#include "PlugIns/CDBurner2/Image/IsoTree.h"
#include "PlugIns/CDBurner2/Recorder/Recorder.h"

namespace Norvik::CDBurner2 {
namespace {

/// What `burn_drive_get_drive_role` answers: an optical drive, or one of libburn's "stdio:" files.
enum class TDriveRole { None, Optical, RandomAccessFile, SequentialFile, ReadOnlyFile, WriteOnlyFile };

/// Milliseconds between two looks at a drive's progress.
constexpr uint32_t ProgressPoll = 100;

/// libburn, with libisoburn for sessions that add to a disc. Both are loaded when a recorder is first used; libisoburn
/// brings the libburn and libisofs that it was built with.
struct TLibIsoburn {
  // Members are initialized in the order of their declaration and destroyed in reverse, so the
  // library stays first: it is open before the entries below are set up and closes after them.
  Os::TSharedLibrary Library{u"libisoburn.so.1"};
  CZ_IMPORTED(isoburn_, initialize);
  CZ_IMPORTED(isoburn_, drive_scan_and_grab);
  CZ_IMPORTED(isoburn_, drive_release);
  CZ_IMPORTED(isoburn_, disc_get_status);
  CZ_IMPORTED(isoburn_, disc_erase);
  CZ_IMPORTED(isoburn_, disc_write);
  CZ_IMPORTED(isoburn_, activate_session);
  CZ_IMPORTED(isoburn_, ropt_new);
  CZ_IMPORTED(isoburn_, ropt_destroy);
  CZ_IMPORTED(isoburn_, ropt_set_extensions);
  CZ_IMPORTED(isoburn_, ropt_set_input_charset);
  CZ_IMPORTED(isoburn_, read_image);
  CZ_IMPORTED(isoburn_, igopt_new);
  CZ_IMPORTED(isoburn_, igopt_destroy);
  CZ_IMPORTED(isoburn_, igopt_set_level);
  CZ_IMPORTED(isoburn_, igopt_set_extensions);
  CZ_IMPORTED(isoburn_, igopt_set_relaxed);
  CZ_IMPORTED(isoburn_, prepare_disc);
  CZ_IMPORTED(isoburn_, cancel_prepared_write);
};

// The libburn functions that are called directly: listing drives, writing an image of our own,
// polling the drive, reading back, and fetching the messages that explain an error.
struct TLibBurn {
  Os::TSharedLibrary Library{u"libburn.so.4"};
  CZ_IMPORTED(burn_, msgs_set_severities);
  CZ_IMPORTED(burn_, msgs_obtain);
  CZ_IMPORTED(burn_, drive_scan);
  CZ_IMPORTED(burn_, drive_get_adr);
  CZ_IMPORTED(burn_, drive_info_free);
  CZ_IMPORTED(burn_, drive_get_status);
  CZ_IMPORTED(burn_, drive_cancel);
  CZ_IMPORTED(burn_, drive_wrote_well);
  CZ_IMPORTED(burn_, disc_get_profile);
  CZ_IMPORTED(burn_, disc_create);
  CZ_IMPORTED(burn_, disc_free);
  CZ_IMPORTED(burn_, disc_add_session);
  CZ_IMPORTED(burn_, disc_get_sectors);
  CZ_IMPORTED(burn_, disc_track_lba_nwa);
  CZ_IMPORTED(burn_, session_create);
  CZ_IMPORTED(burn_, session_free);
  CZ_IMPORTED(burn_, session_add_track);
  CZ_IMPORTED(burn_, track_create);
  CZ_IMPORTED(burn_, track_free);
  CZ_IMPORTED(burn_, track_define_data);
  CZ_IMPORTED(burn_, track_set_source);
  CZ_IMPORTED(burn_, source_free);
  CZ_IMPORTED(burn_, write_opts_new);
  CZ_IMPORTED(burn_, write_opts_free);
  CZ_IMPORTED(burn_, write_opts_set_perform_opc);
  CZ_IMPORTED(burn_, write_opts_set_multi);
  CZ_IMPORTED(burn_, write_opts_set_simulate);
  CZ_IMPORTED(burn_, write_opts_set_underrun_proof);
  CZ_IMPORTED(burn_, write_opts_auto_write_type);
  CZ_IMPORTED(burn_, read_data);
  CZ_IMPORTED(burn_, disc_write);
  CZ_IMPORTED(burn_, drive_get_drive_role);
};

// Isoburn stands before Burn so that libisoburn is loaded first and brings its own libburn along;
// swapping the two members would change which one comes first.
struct TLibraries {
  TLibIsoburn Isoburn;
  TLibBurn Burn;

  // Nothing else of libisoburn may be called before `initialize` has succeeded. If this
  // constructor throws, the static in `Libraries` stays unbuilt, and the next use of a recorder
  // tries again.
  TLibraries() {
    char message[1024] = {};
    if (Isoburn.initialize(message, 0) <= 0) {
      throw EDiscError(DiscErrorCode::Library, u"libisoburn could not start: " + FromUtf8(message));
    }
    InitializeIsofs();
    // Messages are kept for the errors that they explain, and never printed.
    Burn.msgs_set_severities(const_cast<char*>("SORRY"), const_cast<char*>("NEVER"), const_cast<char*>("libburn"));
  }

  /// The last of the messages that are queued, which empties the queue.
  String LastMessage() const {
    // Each round overwrites the text, so of three queued messages the third is returned. An empty
    // queue gives an empty string, which `Raise` takes as the sign to use its fallback.
    String last;
    int code = 0, error = 0;
    char text[BURN_MSGS_MESSAGE_LEN] = {}, severity[80] = {};
    while (Burn.msgs_obtain(const_cast<char*>("ALL"), &code, text, &error, severity) == 1) last = FromUtf8(text);
    return last;
  }

  // Ends a failed branch for good, so callers need no return after it. The newest queued message
  // wins over the fallback, which is why long tasks empty the queue before they start.
  [[noreturn]] void Raise(uint32_t code, StringView fallback) const {
    const String message = LastMessage();
    throw EDiscError(code, message.empty() ? fallback : message);
  }
};

// The first caller loads both libraries, and the language makes callers from other threads wait
// for it. They then stay loaded until the process ends.
const TLibraries& Libraries() {
  static const TLibraries libraries;
  return libraries;
}
const TLibBurn& Burn() { return Libraries().Burn; }
const TLibIsoburn& Isoburn() { return Libraries().Isoburn; }

// A string instead of the raw bytes, because its `data()` ends with the zero that the C functions
// need and can be passed as a writable `char*`.
std::string Native(StringView text) {
  const TBytes bytes = Os::ToNativeText(text);
  return std::string(bytes.begin(), bytes.end());
}

/// libburn starts relative paths from the process's folder, which is not ours.
std::string NativeAddress(StringView address) {
  // "stdio:disc.iso" keeps its prefix and gets the absolute path of "disc.iso" behind it, while an
  // address such as "/dev/sr0" passes unchanged.
  constexpr StringView Stdio = u"stdio:";
  if (!address.starts_with(Stdio)) return Native(address);
  return Native(Stdio + Os::AbsolutePath(address.substr(Stdio.size())));
}

// The size of a quick verification's samples and of a read in `Verify`. At 1048576 bytes it is a
// whole number of 2048-byte sectors.
constexpr int64_t MegaByte = 1 << 20;

/// A stretch of the image whose checksum a verification compares.
struct TRange {
  // End is exclusive. The checksum starts at 0, grows in `ReadSource` while the image goes out,
  // and is compared with the disc in `Verify`.
  int64_t Begin, End;
  uint32_t Crc{0};
};

// A quick check takes the first and the last megabyte: an image of 10 MB gives 0 to 1 MB and 9 to
// 10 MB. Up to 2 MB the two would touch or overlap, so the whole image becomes one range.
std::vector<TRange> RangesToVerify(TVerification verification, int64_t size) {
  switch (verification) {
    case TVerification::None: return {};
    case TVerification::Quick:
      if (size <= 2 * MegaByte) return {{0, size}};
      return {{0, MegaByte}, {size - MegaByte, size}};
    case TVerification::Full: return {{0, size}};
  }
  // Reached only by a value outside the enumeration, which then verifies nothing.
  return {};
}

/// An image as libburn reads it, from its writing thread, while the checksums of the ranges grow.
struct TSourceData {
  // Borrowed, like this whole structure is by the burn_source that points to it: both have to live
  // until the drive is idle again. Position counts the bytes already handed to libburn.
  TImageStream* Image;
  int64_t Position{0};
  std::vector<TRange> Ranges;
};

// Called by libburn for each piece of the track. The number of bytes is the answer, 0 ends the
// data and -1 reports a failure.
int ReadSource(burn_source* source, unsigned char* buffer, int size) {
  auto& data = *static_cast<TSourceData*>(source->data);
  try {
    const size_t count = data.Image->Read({reinterpret_cast<char*>(buffer), static_cast<size_t>(size)});
    const int64_t end = data.Position + static_cast<int64_t>(count);
    // Only the part of the piece that lies in the range is added. With a range from 9437184, a
    // position of 9435136 and 4096 bytes read, `from` is 9437184 and `to` 9439232, so the last
    // 2048 bytes of the buffer count. A piece outside the range leaves `from` at or above `to`.
    for (TRange& range : data.Ranges) {
      const int64_t from = std::max(range.Begin, data.Position), to = std::min(range.End, end);
      if (from < to)
        range.Crc = Crypto::Crc32(
            {reinterpret_cast<char*>(buffer) + (from - data.Position), static_cast<size_t>(to - from)}, range.Crc);
    }
    // Moved on only after the loop, since the offsets into the buffer are taken from the old
    // position.
    data.Position = end;
    return static_cast<int>(count);
  } catch (const std::exception&) {
    // An exception must not run through libburn's C frames, so a failed read becomes an error code
    // here.
    return -1;
  }
}

off_t SourceSize(burn_source* source) { return static_cast<TSourceData*>(source->data)->Image->Size(); }
// The image alone decides its size; a size that libburn sets is acknowledged and dropped.
int SetSourceSize(burn_source*, off_t) { return 1; }
void FreeSource(burn_source*) {}  // the data belongs to the write
int CancelSource(burn_source*) { return 1; }

burn_source* NewSource(TSourceData& data) {
  // Zeroed memory matters: the fields that are not set below, such as the older `read` callback,
  // have to be null.
  auto* source = static_cast<burn_source*>(calloc(1, sizeof(burn_source)));  // NOLINT: libburn frees it with free
  if (!source) throw std::bad_alloc();
  // The one reference belongs to the caller. `NewDisc` gives it up once the track holds its own.
  source->refcount = 1;
  source->get_size = SourceSize;
  source->set_size = SetSourceSize;
  source->free_data = FreeSource;
  source->data = &data;
  // From version 1 on, libburn calls `read_xt` in place of `read`.
  source->version = 1;
  source->read_xt = ReadSource;
  source->cancel = CancelSource;
  return source;
}

/// The next session of a disc, as libisoburn prepared it from the imported image and the files added to it.
class TSessionStream final : public TImageStream {
 public:
  // Takes over the disc, which the destructor frees, but only borrows the drive. The stream
  // therefore has to go before the recorder releases that drive.
  TSessionStream(burn_drive* drive, burn_disc* disc) : FDrive(drive), FDisc(disc) {}
  ~TSessionStream() override {
    // A prepared session that was not written has to be called off, or libisoburn would still hold
    // it as pending for this drive.
    if (!FIsWritten) Isoburn().cancel_prepared_write(FDrive, nullptr, 0);
    Burn().disc_free(FDisc);
  }

  // Widened before the multiplication: 1048576 sectors of 2048 bytes are already 2147483648, one
  // more than a 32-bit int holds.
  int64_t Size() const override { return int64_t{Burn().disc_get_sectors(FDisc)} * BlockSize; }
  // `Write` recognizes this class and hands its disc straight to libisoburn, so the bytes do not
  // pass through here.
  size_t Read(std::span<char>) override {
    throw EDiscError(DiscErrorCode::Library, u"A session that adds to a disc is only written to that disc.");
  }

  burn_disc* Disc() const { return FDisc; }
  void SetWritten() { FIsWritten = true; }

 private:
  burn_drive* FDrive;
  burn_disc* FDisc;
  bool FIsWritten{false};
};

// Sorts libburn's states into the few that the user sees; the ones not listed count as writing.
// `AwaitIdle` deals with idle and erasing before it asks here.
TWriterAction WriterActionOf(burn_drive_status status) {
  switch (status) {
    case BURN_DRIVE_SPAWNING:
    case BURN_DRIVE_GRABBING: return TWriterAction::Initializing;
    case BURN_DRIVE_FORMATTING: return TWriterAction::Formatting;
    case BURN_DRIVE_WRITING_LEADOUT:
    case BURN_DRIVE_CLOSING_TRACK:
    case BURN_DRIVE_CLOSING_SESSION:
    case BURN_DRIVE_WRITING_SYNC: return TWriterAction::Finalizing;
    case BURN_DRIVE_READING:
    case BURN_DRIVE_READING_SYNC: return TWriterAction::Verifying;
    default: return TWriterAction::Writing;
  }
}

// Holds a drive from the constructor until `Release`, which the destructor, `Eject` and `Load`
// use. Once it is ejected, the methods that go through `Drive` throw.
class TBurnRecorder final : public TRecorder {
 public:
  explicit TBurnRecorder(StringView address) {
    std::string native = NativeAddress(address);
    // The 0 leaves the tray as it is, while `Load` passes 1 to close it. The address is a local
    // string because the function takes a writable pointer.
    if (Isoburn().drive_scan_and_grab(&FInfos, native.data(), 0) <= 0 || !FInfos) {
      FInfos = nullptr;
      Libraries().Raise(DiscErrorCode::NoRecorder, u"No recorder at " + address);
    }
    FDrive = FInfos[0].drive;
    // A copy, so that `ProductId` still answers after `Release` has freed the drive list.
    FProduct = Trim(FromUtf8(FInfos[0].product));
  }
  ~TBurnRecorder() override { Release(false); }

  String ProductId() const override { return FProduct; }

  bool IsSupported() override {
    // The cast relies on TDriveRole listing its values in the order of libburn's role numbers,
    // from 0 for none to 5.
    switch (static_cast<TDriveRole>(Burn().drive_get_drive_role(Drive()))) {
      case TDriveRole::Optical: {
        const burn_drive_info& info = FInfos[0];
        return info.write_dvdram || info.write_dvdr || info.write_cdr || info.write_cdrw;
      }
      case TDriveRole::RandomAccessFile:
      case TDriveRole::SequentialFile:
      case TDriveRole::WriteOnlyFile: return true;
      default: return false;  // a drive that only reads, or none
    }
  }

  bool IsMediaSupported() override {
    // A full disc still counts if it is written in place, since a new image simply goes over the
    // old one. A full write-once disc does not.
    const burn_disc_status status = Isoburn().disc_get_status(Drive());
    return status == BURN_DISC_BLANK || status == BURN_DISC_APPENDABLE ||
           (status == BURN_DISC_FULL && IsOverwritable());
  }

  int MediaType() override { return MediaTypeOfProfile(Profile()); }
  bool IsBlank() override { return Isoburn().disc_get_status(Drive()) == BURN_DISC_BLANK; }

  std::unique_ptr<TImageTree> ImportLastSession(const TImageSettings& settings) override {
    isoburn_read_opts* options = nullptr;
    if (Isoburn().ropt_new(&options, 0) <= 0) Libraries().Raise(DiscErrorCode::Library, u"No memory");
    const Finally freeing([&] { Isoburn().ropt_destroy(&options, 0); });
    // Only the ISO 9660:1999 tree is left out of the import; names from Rock Ridge or Joliet are
    // still read.
    Isoburn().ropt_set_extensions(options, isoburn_ropt_noiso1999);
    Isoburn().ropt_set_input_charset(options, const_cast<char*>("UTF-8"));
    IsoImage* image = nullptr;
    if (Isoburn().read_image(Drive(), options, &image) <= 0) {
      Libraries().Raise(DiscErrorCode::Library, u"The last session could not be read.");
    }
    const bool joliet = settings.FileSystems.Contains(TFileSystem::Joliet);
    // Runs later, when the tree is turned into a stream. It captures the recorder, so the tree
    // must not outlive it, and a copy of `joliet`, because `settings` is only a reference. The
    // image parameter goes unused, as libisoburn works on the image attached to the drive.
    return NewIsoTree(settings, image, [this, joliet](IsoImage*) -> std::unique_ptr<TImageStream> {
      isoburn_imgen_opts* options = nullptr;
      if (Isoburn().igopt_new(&options, 0) <= 0) Libraries().Raise(DiscErrorCode::Library, u"No memory");
      const Finally freeing([&] { Isoburn().igopt_destroy(&options, 0); });
      Isoburn().igopt_set_level(options, 2);
      Isoburn().igopt_set_extensions(options, joliet ? isoburn_igopt_joliet : 0);
      // Without this, folders nested deeper than the eight levels of ISO 9660 would be refused.
      Isoburn().igopt_set_relaxed(options, isoburn_igopt_allow_deep_paths);
      burn_disc* disc = nullptr;
      if (Isoburn().prepare_disc(Drive(), &disc, options) <= 0) {
        Libraries().Raise(DiscErrorCode::Library, u"The next session could not be prepared.");
      }
      return std::make_unique<TSessionStream>(Drive(), disc);
    });
  }

  void Write(TImageStream& image, const TWriteOptions& options, const TTaskControl& control) override {
    // Two kinds of image arrive here: a session prepared by libisoburn, which brings its own disc,
    // and a plain stream, for which a disc with one track is built.
    auto* session = dynamic_cast<TSessionStream*>(&image);
    // Lives on this frame while libburn's thread reads through it. That works because `AwaitIdle`
    // returns only when the drive is idle, after a cancel too.
    TSourceData data{.Image = &image};
    burn_disc* disc = session ? session->Disc() : NewDisc(data);
    // The guards run in reverse order, so the write options go before the disc. A session's disc
    // is left to its stream, which would otherwise free it a second time.
    const Finally freeingDisc([&] {
      if (!session) Burn().disc_free(disc);
    });
    burn_write_opts* writing = Burn().write_opts_new(Drive());
    const Finally freeingOptions([&] { Burn().write_opts_free(writing); });
    Burn().write_opts_set_perform_opc(writing, 0);
    Burn().write_opts_set_multi(writing, options.Close ? 0 : 1);
    Burn().write_opts_set_simulate(writing, options.Simulate ? 1 : 0);
    Burn().write_opts_set_underrun_proof(writing, 1);
    char reasons[BURN_REASONS_LEN] = {};
    if (Burn().write_opts_auto_write_type(writing, disc, reasons, 0) == BURN_WRITE_NONE && !options.Close) {
      // Media that is written in place, a file too, holds no sessions of its own: libisoburn adds them.
      Burn().write_opts_set_multi(writing, 0);
      if (Burn().write_opts_auto_write_type(writing, disc, reasons, 0) == BURN_WRITE_NONE) {
        throw EDiscError(DiscErrorCode::Library, u"The disc cannot be written: " + Trim(FromUtf8(reasons)));
      }
    }
    int64_t start = 0;
    // A session has no readable stream to take checksums from, and a simulation leaves nothing on
    // the disc to compare.
    if (!session && !options.Simulate && options.Verification != TVerification::None) {
      // Filled before the write starts, because `ReadSource` adds to these ranges as the data
      // passes. The next writable address then gives the place to read back: sector 1000 means
      // byte 2048000, and without an answer `start` stays 0.
      data.Ranges = RangesToVerify(options.Verification, image.Size());
      int lba = 0, nwa = 0;
      if (Burn().disc_track_lba_nwa(Drive(), writing, 0, &lba, &nwa) > 0)
        start = int64_t{nwa} * TImageStream::BlockSize;
    }

    // Empties the queue, so that a message raised below stems from this write.
    Libraries().LastMessage();
    // libisoburn writes a session where it belongs and points the disc's head at it; an image of our own goes where
    // the recorder puts it.
    if (session) {
      Isoburn().disc_write(writing, disc);
    } else {
      Burn().disc_write(writing, disc);
    }
    // From here on the prepared session is used up, whatever comes of it, and the stream's
    // destructor must not cancel it.
    if (session) session->SetWritten();
    // The calls above return while libburn is still writing on its own thread. A cancel is thrown
    // only once the drive has come to rest.
    if (AwaitIdle(control, TWriterAction::Writing)) throw EDiscError(DiscErrorCode::Canceled);
    // An idle drive says only that the work has ended, so success is asked for separately.
    if (Burn().drive_wrote_well(Drive()) <= 0)
      Libraries().Raise(DiscErrorCode::WriteFailed, GetIMAPIErrorString(DiscErrorCode::WriteFailed));
    // Has to follow a good write; a simulation has written no session that could be activated.
    if (session && !options.Simulate && Isoburn().activate_session(Drive()) <= 0) {
      Libraries().Raise(DiscErrorCode::WriteFailed, u"The session could not be completed.");
    }
    // The ranges are empty unless a plain image was really written and a verification was asked
    // for, so this one test covers all three conditions.
    if (!data.Ranges.empty()) Verify(start, data.Ranges, control);
  }

  void Erase(bool quick, const TTaskControl& control) override {
    Libraries().LastMessage();
    Isoburn().disc_erase(Drive(), quick ? 1 : 0);
    // An erase runs to its end: the answer of `Update` is ignored, and only the progress is
    // reported.
    AwaitIdle(control, TWriterAction::Formatting, TCancel::No);
    if (Burn().drive_wrote_well(Drive()) <= 0)
      Libraries().Raise(DiscErrorCode::NotErasable, GetIMAPIErrorString(DiscErrorCode::NotErasable));
  }

  void Eject() override { Release(true); }

  void Load() override {
    // Called for its check alone: after `Eject` it throws, before `FInfos` is read below.
    burn_drive* drive = Drive();
    (void)drive;
    // A drive that is grabbed with "load" closes its tray; libburn grabs only through a scan of the address.
    std::string address(BURN_DRIVE_ADR_LEN, '\0');
    // The address has to be copied out first, because `Release` frees the list that it comes from.
    Burn().drive_get_adr(&FInfos[0], address.data());
    Release(false);
    if (Isoburn().drive_scan_and_grab(&FInfos, address.data(), 1) <= 0 || !FInfos) {
      FInfos = nullptr;
      Libraries().Raise(DiscErrorCode::NoRecorder, u"The recorder could not be grabbed again.");
    }
    FDrive = FInfos[0].drive;
  }

 private:
  enum class TCancel { No, Yes };

  burn_drive* Drive() const {
    if (!FDrive) throw EDiscError(DiscErrorCode::NoRecorder);
    return FDrive;
  }

  // Answers 0 when the drive names no profile. `IsOverwritable` matches none of its values then,
  // so an unknown disc is not treated as one written in place.
  int Profile() const {
    int profile = 0;
    char name[80] = {};
    return Burn().disc_get_profile(Drive(), &profile, name) == 1 ? profile : 0;
  }
  /// Media that is written in place, like a file or a DVD+RW.
  bool IsOverwritable() const {
    const int profile = Profile();
    return profile == 0xffff || profile == 0x12 || profile == 0x13 || profile == 0x1A || profile == 0x43;
  }

  // Builds a disc of one session with one track. Each container takes a reference of its own to
  // what is added, so the local handles are given up at once and the caller's `disc_free` releases
  // the rest.
  burn_disc* NewDisc(TSourceData& data) const {
    burn_disc* disc = Burn().disc_create();
    burn_session* session = Burn().session_create();
    burn_track* track = Burn().track_create();
    Burn().disc_add_session(disc, session, BURN_POS_END);
    // No offset and no tail, but the last sector is padded when the image ends inside it.
    Burn().track_define_data(track, 0, 0, 1, BURN_MODE1);
    burn_source* source = NewSource(data);
    Burn().track_set_source(track, source);
    Burn().source_free(source);
    Burn().session_add_track(session, track, BURN_POS_END);
    Burn().track_free(track);
    Burn().session_free(session);
    return disc;
  }

  /// Polls the drive until it is idle, and answers whether the task was canceled. A task that ended between two polls
  /// is still reported as done.
  bool AwaitIdle(const TTaskControl& control, TWriterAction during, TCancel canCancel = TCancel::Yes) const {
    bool isCanceled = false, wasSeen = false;
    for (;;) {
      burn_progress progress{};
      const burn_drive_status status = Burn().drive_get_status(Drive(), &progress);
      if (status == BURN_DRIVE_IDLE) {
        // A quick erase may be over before the first poll. `during` was not reported then, so it
        // is sent once with 100 percent; after a cancel it is not.
        if (!wasSeen && !isCanceled) control.Update(during, 100);
        return isCanceled;
      }
      // `WriterActionOf` would call erasing a write, so it is named after the task here.
      const TWriterAction action = status == BURN_DRIVE_ERASING ? during : WriterActionOf(status);
      wasSeen = wasSeen || action == during;
      // Sector 500 of 2000 gives 25. The total is 0 until libburn knows it, which must not be
      // divided by, and the clamp below catches a count that runs past the total.
      const int percent =
          progress.sectors > 0 ? static_cast<int>(int64_t{progress.sector} * 100 / progress.sectors) : 0;
      // `Update` stands first so that progress is reported even when the task cannot be canceled.
      // The cancel is sent once, and polling goes on because the drive needs time to stop.
      if (!control.Update(action, std::clamp(percent, 0, 100)) && canCancel == TCancel::Yes && !isCanceled) {
        Burn().drive_cancel(Drive());
        isCanceled = true;
      }
      control.Wait(ProgressPoll);
    }
  }

  void Verify(int64_t start, const std::vector<TRange>& ranges, const TTaskControl& control) const {
    std::string buffer(MegaByte, '\0');
    for (const TRange& range : ranges) {
      uint32_t crc = 0;
      // A range of 2.5 MB is read as 1, 1 and 0.5 MB. The offsets are those of the image, and
      // `start` moves them to where it lies on the disc.
      for (int64_t at = range.Begin; at < range.End;) {
        const off_t wanted = std::min<int64_t>(MegaByte, range.End - at);
        off_t count = 0;
        // A short read counts as a failure too, since the checksum would cover less than the one
        // from writing.
        if (Burn().read_data(Drive(), start + at, buffer.data(), wanted, &count, 2) <= 0 || count != wanted) {
          throw EDiscError(DiscErrorCode::VerificationFailed);
        }
        crc = Crypto::Crc32({buffer.data(), static_cast<size_t>(count)}, crc);
        at += count;
        control.Update(TWriterAction::Verifying, static_cast<int>(at * 100 / std::max<int64_t>(range.End, 1)));
      }
      if (crc != range.Crc) throw EDiscError(DiscErrorCode::VerificationFailed);
    }
  }

  void Release(bool eject) {
    // Makes a second call harmless: after `Eject` the destructor finds nothing left to release.
    if (!FInfos) return;
    Isoburn().drive_release(FInfos[0].drive, eject ? 1 : 0);
    // Only after the drive is released, because the list holds the pointer to it.
    Burn().drive_info_free(FInfos);
    FInfos = nullptr;
    FDrive = nullptr;
  }

  // The list that the scan allocated, owned here and freed by `Release`. `FDrive` is its first
  // drive, and both are null while no drive is held.
  burn_drive_info* FInfos{nullptr};
  burn_drive* FDrive{nullptr};
  String FProduct;
};

class TBurnSystem final : public TRecorderSystem {
 public:
  std::vector<String> ListBurners() override {
    burn_drive_info* infos = nullptr;
    unsigned int count = 0;
    // A scan that fails shows as a machine without burners, not as an error.
    if (Burn().drive_scan(&infos, &count) <= 0) return {};
    const Finally freeing([&] { Burn().drive_info_free(infos); });
    std::vector<String> burners;
    for (unsigned int index = 0; index < count; ++index) {
      char address[BURN_DRIVE_ADR_LEN] = {};
      // A drive that cannot name its address could not be opened later, so it is left out of the
      // list.
      if (Burn().drive_get_adr(&infos[index], address) <= 0) continue;
      burners.push_back(FromUtf8(address) + u" " + Trim(FromUtf8(infos[index].product)));
    }
    return burners;
  }

  std::unique_ptr<TRecorder> Open(StringView address) override { return std::make_unique<TBurnRecorder>(address); }
};

}  // namespace

namespace {

// Guards the pointer, not the recorders behind it. `Recorders` hands out a reference after
// unlocking, so a replacement has to stay in place while that reference is in use.
std::mutex ReplacementLock;
std::shared_ptr<TRecorderSystem> Replacement;

}  // namespace

TRecorderSystem& Recorders() {
  // Building this object loads nothing; the libraries come with its first call, so a run with a
  // replacement does not need them.
  static TBurnSystem system;
  const std::lock_guard locked(ReplacementLock);
  return Replacement ? *Replacement : system;
}

void ReplaceRecorders(std::shared_ptr<TRecorderSystem> system) {
  const std::lock_guard locked(ReplacementLock);
  Replacement = std::move(system);
}

}  // namespace Norvik::CDBurner2
