// Dproj files: a compile's settings read as the Delphi compiler action reads them, for a configuration and a
// platform and for a configuration alone, and the package manager's values.

#include "Fuzz.h"
#include "PlugIns/DelphiPackage/Projects/SettingsLoader.h"

using namespace Norvik;
using namespace Norvik::DelphiPackage;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const String file = Fuzz::WriteInput(data, size, u".dproj");
  // What the loader raises must be one of ours.
  const TCZUseProjectSettings all{TCZUseProjectSetting::usPackages, TCZUseProjectSetting::usCompiler,
                                  TCZUseProjectSetting::usLinker, TCZUseProjectSetting::usDirectories};
  for (const auto& [platform, configuration] :
       {std::pair<StringView, StringView>{u"Win32", u"Debug"}, {u"OSX64", u"Release"}, {u"", u"Base"}}) {
    Fuzz::Parse([&] {
      TCZCodeGearDelphiSettingsLoader loader(TCompilerVersion::Delphi12);
      TDelphiCompilerOptions options;
      loader.LoadSettings(file, all, options, platform, configuration);
    });
  }
  Fuzz::Parse([&] { TCZCodeGearDelphiSettingsLoader(TCompilerVersion::Delphi12).LoadZarnSettings(file, u"Win32"); });
  return 0;
}
