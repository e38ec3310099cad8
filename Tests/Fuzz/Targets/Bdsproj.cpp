// Bdsproj files: a compile's settings read as the Delphi compiler action reads them for Delphi 2006.

#include "Fuzz.h"
#include "PlugIns/DelphiPackage/Projects/SettingsLoader.h"

using namespace Norvik;
using namespace Norvik::DelphiPackage;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const String file = Fuzz::WriteInput(data, size, u".bdsproj");
  Fuzz::Parse([&] {
    const TCZUseProjectSettings all{TCZUseProjectSetting::usPackages, TCZUseProjectSetting::usCompiler,
                                    TCZUseProjectSetting::usLinker, TCZUseProjectSetting::usDirectories};
    TDelphiCompilerOptions options;
    // What the loader raises must be one of ours.
    CreateSettingsLoader(TCompilerVersion::Delphi2006)->LoadSettings(file, all, options, {}, {});
  });
  return 0;
}
