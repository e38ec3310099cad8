// Dof files: a compile's settings read as the Delphi compiler action reads them, for a version that gives the
// alignment a number and for one that has it on or off; and the version information read and written back.

#include "Fuzz.h"
#include "PlugIns/DelphiPackage/Projects/SettingsLoader.h"
#include "PlugIns/DelphiPackage/Projects/VersionInfoFiler.h"

using namespace Norvik;
using namespace Norvik::DelphiPackage;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const String file = Fuzz::WriteInput(data, size, u".dof");
  const TCZUseProjectSettings all{TCZUseProjectSetting::usPackages, TCZUseProjectSetting::usCompiler,
                                  TCZUseProjectSetting::usLinker, TCZUseProjectSetting::usDirectories};
  for (const TCompilerVersion version : {TCompilerVersion::Delphi7, TCompilerVersion::Delphi5}) {
    // What the loader raises must be one of ours.
    Fuzz::Parse([&] {
      TDelphiCompilerOptions options;
      CreateSettingsLoader(version)->LoadSettings(file, all, options, {}, {});
    });
  }
  Fuzz::Parse([&] {
    const std::unique_ptr<ICZDelphiVersionInfoFiler> filer =
        CreateVersionInfoFiler(TCompilerVersion::Delphi7, {}, {}, [](StringView text) { return String(text); });
    Core::TVersionInfoContainer info;
    filer->LoadVersionInfo(file, info, TVersionFields::All);
    filer->SaveVersionInfo(file, info, TVersionFields::All);
  });
  return 0;
}
