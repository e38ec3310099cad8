/*
 * Builds a disc image from the chosen files and saves it to a file on disk. DoAction expands the
 * destination first, then has the image prepared and built into FParams, and WriteImage copies the
 * finished stream out. FParams.DataStream joins the two halves: BuildImage must have succeeded
 * before WriteImage dereferences it, and DoAction releases it whether or not the copy worked.
 */
#include "Core/Actions/Destination.h"
#include "Core/Utils/ValidationErrors.h"
#include "Platform/Files/File.h"
#include "Platform/Rtl/Convert.h"
#include "PlugIns/CDBurner2/ImageAction.h"

namespace Norvik::CDBurner2 {
namespace {

/// Writes an image of files to an ISO file. It takes no recorder. The file is replaced only by a whole image.
class TCZCDCreateISOAction final : public TCZCDImageAction {
  CZ_CLASS(TCZCDCreateISOAction, TCZCDImageAction)
 public:
  String ISOFile;

  String GetFormattedDescription() const override { return GetActionName() + u" [ " + ISOFile + u" ]"; }

 protected:
  bool UseDrive() const override { return false; }
  bool Validate(ICZActionValidationError& error) override;
  bool DoAction() override;

 private:
  bool WriteImage(const Os::TGuardedPath& file);
};

void TCZCDCreateISOAction::Describe(TClassBuilder<TCZCDCreateISOAction>& self) {
  self.StoredAs(u"action.iso.create")
      .Action({.Name = u"Create ISO Image", .HelpTopic = 2140, .QuickHelp = u"Plugins\\CreateISO.html"});
  self.Section(u"Create ISO");
  CZ_PROPERTY(self, ISOFile).Writes().Caption(u"ISO Filename").Help(u"The filename of the ISO image to burn");
  DescribeImageRows(self);
}

bool TCZCDCreateISOAction::Validate(ICZActionValidationError& error) {
  // Both checks run before their results are combined, so a missing file name does not keep
  // ValidateFiles from reporting its own findings.
  const bool hasFile = RequireISOFile(error, ISOFile);
  return ValidateFiles(error) && hasFile;
}

bool TCZCDCreateISOAction::DoAction() {
  const std::optional<Os::TGuardedPath> file =
      TryExpandDestination(*this, u"ISOFile", ISOFile, Os::TGuardedOperation::Write);
  if (!file) return false;
  // ISO 9660 always comes with the others; it stands alone only when neither is asked for.
  TFileSystems fileSystems{TFileSystem::Iso9660};
  if (JolietFS) fileSystems.Include(TFileSystem::Joliet);
  if (UDFFS) fileSystems.Include(TFileSystem::Udf);
  if (!PrepareImage(fileSystems)) return false;
  SendMessage(u"Creating ISO File System");
  if (!BuildImage()) return false;
  SendMessage(u"ISO File System OK.");
  if (IsAborting()) return false;
  const bool written = WriteImage(*file);
  FParams.DataStream.reset();
  return written;
}

bool TCZCDCreateISOAction::WriteImage(const Os::TGuardedPath& file) {
  TImageStream& image = *FParams.DataStream;
  const int64_t size = image.Size();
  // A block count that was rounded up is refused here. With blocks of 2048 bytes, 6144 bytes in 3
  // blocks pass, while 5000 bytes in 3 blocks do not.
  if (FParams.BlockSize * FParams.TotalBlocks != size) return Fail(u"Block size * totalblocks <> totalsize!");
  std::optional<Os::TFileReplacement> output;
  try {
    output.emplace(file);
  } catch (const std::exception& error) {
    return Fail(u"Unabled to create output ISO file : " + ExceptionMessage(error));
  }
  SendMessage(u"Writing to file...");
  constexpr size_t PieceSize = 1 << 20;
  std::string piece(PieceSize, '\0');
  int64_t done = 0;
  int lastPercent = -1;
  try {
    while (done < size) {
      // The last request is cut to what remains, so done cannot pass size. An image of 2.5 MiB is
      // asked for in pieces of 1, 1 and 0.5 MiB.
      const size_t count = image.Read({piece.data(), static_cast<size_t>(std::min<int64_t>(PieceSize, size - done))});
      if (count == 0) return Fail(u"The image ended after " + IntToStr(done) + u" of " + IntToStr(size) + u" bytes.");
      output->File().Write({piece.data(), count});
      done += static_cast<int64_t>(count);
      if (done % (16 * PieceSize) == 0) output->File().StartWriteback();
      // The division is sound for an empty image too, because the loop is entered only while done
      // is below size. Starting lastPercent at -1 lets 0 percent be reported once.
      const int percent = static_cast<int>(done * 100 / size);
      if (percent != lastPercent) SendProgress(u"Writing...", lastPercent = percent);
      if (IsAborting()) return Fail(u"Aborted");
    }
    // The commit comes after the last byte; the returns inside the loop leave before it.
    output->Commit();
  } catch (const std::exception& error) {
    return Fail(u"Error writing ISO file : " + ExceptionMessage(error));
  }
  SendMessage(u"ISO file writtten.", Success);
  return true;
}

}  // namespace

const TClassInfo& CreateISOAction() { return TCZCDCreateISOAction::Class(); }

}  // namespace Norvik::CDBurner2
