/*
 * Builds an image from the selected files and burns it, optionally on top of the disc's last
 * session. The run prepares the image, checks the media, imports the session, builds the image and
 * burns it, in that order, and a step that fails ends it with false. The steps share `FParams`,
 * which carries the imported image into the build and the finished stream into the burn.
 */
#include "PlugIns/CDBurner2/ImageAction.h"

namespace Norvik::CDBurner2 {
namespace {

/// Burns an image of files to the disc in the recorder of an alias, as a new session that may keep the last one's
/// files.
class TCZCDBurnCDAction final : public TCZCDImageAction {
  CZ_CLASS(TCZCDBurnCDAction, TCZCDImageAction)
 public:
  bool ImportSession{false};
  TIMAPI2BurnVerificationLevel BurnVerificationLevel{TIMAPI2BurnVerificationLevel::None};

  String GetFormattedDescription() const override {
    return GetActionName() + u" [ " + CDBurner + (UseFileSet ? u" - ( FileSet : " + FileSetName + u" )" : u"") + u" ]";
  }

 protected:
  bool Validate(ICZActionValidationError& error) override;
  bool DoAction() override;
};

void TCZCDBurnCDAction::Describe(TClassBuilder<TCZCDBurnCDAction>& self) {
  self.StoredAs(u"action.disc.burn")
      .Action({.Name = u"Burn CD/DVD", .HelpTopic = 2130, .QuickHelp = u"Plugins\\BurnCD.html"});
  self.Section(u"Burn CD/DVD");
  DescribeAlias(self);
  DescribeWriteRows(self);
  CZ_PROPERTY(self, ImportSession)
      .Caption(u"Import Session")
      .Help(u"Import the previous session on the disc if it exists");
  CZ_PROPERTY(self, BurnVerificationLevel);
  DescribeImageRows(self);
}

bool TCZCDBurnCDAction::Validate(ICZActionValidationError& error) {
  const bool hasBurner = Inherited::Validate(error);
  // The file check stands left of `&&`, so it runs even when no burner is chosen and both problems
  // can reach `error`.
  return ValidateFiles(error) && hasBurner;
}

bool TCZCDBurnCDAction::DoAction() {
  SendProgress({}, 0);
  // ISO 9660 is always in the set; with `JolietFS` on and `UDFFS` off, it holds `Iso9660` and
  // `Joliet`.
  TFileSystems fileSystems{TFileSystem::Iso9660};
  if (JolietFS) fileSystems.Include(TFileSystem::Joliet);
  if (UDFFS) fileSystems.Include(TFileSystem::Udf);
  if (!PrepareImage(fileSystems)) return false;
  // genisoimage, which writes UDF, cannot add to the image of a disc.
  if (UDFFS && ImportSession) return Fail(u"A session cannot be imported into a UDF image.");
  if (!CheckMedia()) return false;
  // A blank disc has no session to import, so the run goes on as a plain burn.
  if (ImportSession && !FRecorder->IsBlank()) {
    SendMessage(u"Importing previous sessions...");
    try {
      FParams.ImportedImage =
          FRecorder->ImportLastSession({.VolumeName = FParams.VolumeName, .FileSystems = fileSystems});
    } catch (const std::exception& error) {
      return Fail(u"Exception while creating ISO file system : " + ExceptionMessage(error));
    }
    SendMessage(u"Importing previous sessions...done");
  }
  if (!BuildImage()) return false;
  const bool burned = BurnStream(*FParams.DataStream, GetBurnVerificationLevel(BurnVerificationLevel));
  // The stream is released whether or not the burn succeeded.
  FParams.DataStream.reset();
  return burned;
}

}  // namespace

const TClassInfo& BurnCDAction() { return TCZCDBurnCDAction::Class(); }

}  // namespace Norvik::CDBurner2
