/*
 * Burns an existing ISO file: it expands the file name, opens the image, checks the media and
 * hands the stream to the base's `BurnStream`. The recorder is already in `FRecorder` by then,
 * since the base's `Execute` opens it before it calls `DoAction`.
 */
#include "Platform/Files/FileSystem.h"
#include "PlugIns/CDBurner2/BurnerBaseAction.h"

namespace Norvik::CDBurner2 {
namespace {

/// Burns an ISO file to the disc in the recorder of an alias.
class TCZCDBurnISOAction final : public TCZCDBurnerBaseAction {
  CZ_CLASS(TCZCDBurnISOAction, TCZCDBurnerBaseAction)
 public:
  String ISOFile;
  TIMAPI2BurnVerificationLevel BurnVerificationLevel{TIMAPI2BurnVerificationLevel::None};

  String GetFormattedDescription() const override {
    return GetActionName() + u" [ " + CDBurner + u" - " + ISOFile + u" ]";
  }

 protected:
  bool Validate(ICZActionValidationError& error) override;
  // Sets the flag that `BurnStream` reads at each progress update.
  void TerminateAction() override { TerminateAndAbort(); }
  bool DoAction() override;
};

void TCZCDBurnISOAction::Describe(TClassBuilder<TCZCDBurnISOAction>& self) {
  self.StoredAs(u"action.iso.burn")
      .Action({.Name = u"Burn ISO Image", .HelpTopic = 2150, .QuickHelp = u"Plugins\\BurnISO.html"});
  self.Section(u"Burn ISO");
  DescribeAlias(self, u"The alias of the CD/DVD Burner, see the CD Burner options");
  CZ_PROPERTY(self, ISOFile).Caption(u"ISO Filename").Help(u"The filename of the ISO image to burn");
  DescribeWriteRows(self);
  CZ_PROPERTY(self, BurnVerificationLevel);
}

bool TCZCDBurnISOAction::Validate(ICZActionValidationError& error) {
  const bool hasBurner = Inherited::Validate(error);
  // `RequireISOFile` comes first so that a missing file is reported even when the burner is
  // missing too.
  return RequireISOFile(error, ISOFile) && hasBurner;
}

bool TCZCDBurnISOAction::DoAction() {
  // A terminate request leaves the flag set, so without this a later run of the same action would
  // cancel its burn at the first progress update.
  FAborting = false;
  SendProgress({}, 0);
  const std::optional<String> file = TryExpandExpression(u"ISOFile", ISOFile);
  if (!file) return false;
  if (!Os::FileExists(*file)) return Fail(u"ISO file not found: " + *file);
  // `BurnStream` takes the image by reference, so it is owned here until the burn returns.
  std::unique_ptr<TImageStream> image;
  try {
    image = OpenImageFile(*file);
  } catch (const std::exception& error) {
    return Fail(u"Unable to open iso file : " + *file + LineBreak + ExceptionMessage(error));
  }
  if (!CheckMedia()) return false;
  return BurnStream(*image, GetBurnVerificationLevel(BurnVerificationLevel));
}

}  // namespace

const TClassInfo& BurnISOAction() { return TCZCDBurnISOAction::Class(); }

}  // namespace Norvik::CDBurner2
