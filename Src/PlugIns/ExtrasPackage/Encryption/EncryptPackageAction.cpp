#include "Core/Actions/Destination.h"
#include "Core/CustomActions/PackageFile.h"
#include "Core/Utils/Require.h"
#include "PlugIns/ExtrasPackage/Pages.h"

namespace Norvik::ExtrasPackage {
namespace {

/// Writes a custom action package enciphered, as a ".czapx" file, with a password that it keeps enciphered itself.
class TCZDeckwrightEncryptPkgAction final : public TCZAction {
  CZ_CLASS(TCZDeckwrightEncryptPkgAction, TCZAction)
 public:
  String ActionPackageFile;
  String OutputEncryptedFile;
  String PWDCookie;
  bool EncryptForRavelle{false};

  int GetPackageVersion() const { return FPackageVersion; }
  /// 0 stands for the current format.
  void SetPackageVersion(int version) { FPackageVersion = version == 0 ? CurrentVersion : version; }

 protected:
  bool Validate(ICZActionValidationError& error) override;
  bool Execute() override;

 private:
  static constexpr int CurrentVersion = 80;
  int FPackageVersion{CurrentVersion};
};

void TCZDeckwrightEncryptPkgAction::Describe(TClassBuilder<TCZDeckwrightEncryptPkgAction>& self) {
  using T = TCZDeckwrightEncryptPkgAction;
  self.StoredAs(u"action.actionpackage.encrypt")
      .Action({.Name = u"Encrypt ActionPackage",
               .HelpTopic = 7750,
               .QuickHelp = u"Plugins\\EncryptPkgAction.html",
               .Keywords = u"czap czapx custom export"});
  self.Section(u"Export Options");
  CZ_PROPERTY(self, ActionPackageFile).Caption(u"ActionPackage File").Help(u"The \".czap\" package to encipher");
  CZ_PROPERTY(self, OutputEncryptedFile)
      .Writes()
      .Caption(u"Output Encrypted File")
      .Help(u"The \".czapx\" file to write");
  CZ_PROPERTY(self, PWDCookie).Hidden().Encrypted(Crypto::TPassPhrase::PackageActionPassword);
  CZ_PROPERTY(self, EncryptForRavelle)
      .Caption(u"Encrypt For Ravelle")
      .Help(u"Encipher the package for Ravelle rather than for this product");
  self.Property(u"PackageVersion", &T::GetPackageVersion, &T::SetPackageVersion).Hidden();
}

bool TCZDeckwrightEncryptPkgAction::Validate(ICZActionValidationError& error) {
  struct TRequired {
    StringView Value, Caption, Message;
  };
  const TRequired required[] = {{ActionPackageFile, u"ActionPackageFile", u"ActionPackageFile has not been set"},
                                {PWDCookie, u"Password", u"Password has not been set"},
                                {OutputEncryptedFile, u"OutputEncryptedFile", u"OutputEncryptedFile has not been set"}};
  bool isValid = true;
  for (const auto& [value, caption, message] : required) isValid = Require(error, value, caption, message) && isValid;
  return isValid;
}

bool TCZDeckwrightEncryptPkgAction::Execute() {
  const std::optional<String> input = TryExpandExpression(u"ActionPackageFile", ActionPackageFile);
  if (!input) return false;
  const std::optional<Os::TGuardedPath> output =
      TryExpandDestination(*this, u"OutputFile", OutputEncryptedFile, Os::TGuardedOperation::Write);
  if (!output) return false;

  TCZUserActionPackageDef package;
  package.PackageVersion = FPackageVersion;
  try {
    LoadFromXMLFile(package, *input, {.IncludeDisabled = false, .CheckVersion = false});
  } catch (const std::exception& error) {
    return Fail(u"Error loading action package: " + *input + LineBreak + ExceptionMessage(error));
  }
  try {
    ExportActionPackage(
        package, PWDCookie, *output,
        EncryptForRavelle ? Crypto::TPassPhrase::RavelleActionPackage : Crypto::TPassPhrase::ActionPackage);
  } catch (const std::exception& error) {
    return Fail(u"Error: " + ExceptionMessage(error));
  }
  SendMessage(u"ActionPackage encrypted to: " + output->Path(), Success);
  return true;
}

}  // namespace

const TClassInfo& EncryptPackageAction() { return TCZDeckwrightEncryptPkgAction::Class(); }

void DeckwrightEncryptPkgFrame(TPageBuilder& page) {
  page.Name(u"Export Options");
  page.Section(u"Export options");
  page.File(u"Corzelle ActionPackage file", u"ActionPackageFile",
            {.Title = u"Select File", .Filter = u"ActionPackages (*.czap)|*.czap"});
  page.File(u"Encrypted output file", u"OutputEncryptedFile",
            {.Title = u"Select File", .Filter = u"Encrypted ActionPackages (*.czapx)|*.czapx"});
  page.Password(u"Password", u"PWDCookie");
}

}  // namespace Norvik::ExtrasPackage
