// The dproj files of Delphi 2007: a compile's settings read as the Delphi compiler action reads them, for a
// configuration that the file may define and for the empty name.

#include "Fuzz.h"
#include "PlugIns/DelphiPackage/Projects/SettingsLoader.h"

using namespace Norvik;
using namespace Norvik::DelphiPackage;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const String file = Fuzz::WriteInput(data, size, u".dproj");
  const TCZUseProjectSettings all{TCZUseProjectSetting::usPackages, TCZUseProjectSetting::usCompiler,
                                  TCZUseProjectSetting::usLinker, TCZUseProjectSetting::usDirectories};
  for (const StringView configuration : {u"Debug", u""}) {
    // What the loader raises must be one of ours.
    Fuzz::Parse([&] {
      TDelphiCompilerOptions options;
      CreateSettingsLoader(TCompilerVersion::Delphi2007)->LoadSettings(file, all, options, u"Win32", configuration);
    });
  }
  return 0;
}
