#include "Core/Utils/ValidationErrors.h"
#include "Platform/Files/FileSystem.h"
#include "PlugIns/CDBurner2/BurnerBaseAction.h"

namespace Norvik::CDBurner2 {
namespace {

/// Burns an ISO file to the disc in the recorder of an alias.
class TCZCDBurnISOAction final : public TCZCDBurnerBaseAction {
  CZ_CLASS(TCZCDBurnISOAction, TCZCDBurnerBaseAction)
 public:
  String ISOFile;
  TIMAPI2BurnVerificationLevel BurnVerificationLevel = TIMAPI2BurnVerificationLevel::None;

  String GetFormattedDescription() const override {
    return GetActionName() + u" [ " + CDBurner + u" - " + ISOFile + u" ]";
  }

 protected:
  bool Validate(ICZActionValidationError& error) override;
  void TerminateAction() override {
    TCZCDBurnerBaseAction::TerminateAction();
    RequestAbort();
  }
  bool DoAction() override;
};

void TCZCDBurnISOAction::Describe(TClassBuilder<TCZCDBurnISOAction>& self) {
  using T = TCZCDBurnISOAction;
  self.StoredAs(u"action.iso.burn")
      .Action({.Name = u"Burn ISO Image", .HelpTopic = 2150, .QuickHelp = u"Plugins\\BurnISO.html"});
  self.Section(u"Burn ISO");
  self.Property(u"CDBurner", &T::CDBurner)
      .Caption(u"CD/DVD Burner Alias")
      .Help(u"The alias of the CD/DVD Burner, see the CD Burner options")
      .ShownReadOnly();
  self.Property(u"ISOFile", &T::ISOFile).Caption(u"ISO Filename").Help(u"The filename of the ISO image to burn");
  self.Property(u"CloseDisc", &T::CloseDisc)
      .Caption(u"Close Disc")
      .Help(u"Closes the disc after writing - this prevents further session being added");
  self.Property(u"TestWrite", &T::TestWrite)
      .Caption(u"Test Write")
      .Help(u"Simulates the write process - the laser is not turned on to burn to the disc.  Useful for testing.");
  self.Property(u"EjectAfter", &T::EjectAfter)
      .Caption(u"Eject After Burn")
      .Help(u"Ejects the CD after writing has finished");
  self.Property(u"BurnVerificationLevel", &T::BurnVerificationLevel);
}

bool TCZCDBurnISOAction::Validate(ICZActionValidationError& error) {
  bool isValid = true;
  ValidateBurner(error, isValid);
  if (ISOFile.empty()) {
    error.AddError(u"ISO File", u"A ISO file has not been selected");
    isValid = false;
  }
  return isValid;
}

bool TCZCDBurnISOAction::DoAction() {
  FAborting = false;
  SendProgress({}, 0);
  const std::optional<String> file = TryExpandExpression(u"ISOFile", ISOFile);
  if (!file) return false;
  if (!Os::FileExists(*file)) return Fail(u"ISO file not found: " + *file);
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
