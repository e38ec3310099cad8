// The lists of installed, disabled and removed packages, which the options files keep and each start reads: the input
// stands as both files. Then, as the loaders do, each package is asked whether it is enabled, those that fail to load
// are taken out, and each name that a folder scan finds is looked up. Last, the section "Remote" is loaded as the
// values of a package's options that define a property for each of its keys.

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Core/CustomActions/UserOptions.h"
#include "Core/Init.h"
#include "Core/Options/OptionsStore.h"
#include "Core/Packages/PackagesList.h"
#include "Fuzz.h"
#include "Platform/Files/File.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/ProductFiles.h"

using namespace Norvik;

namespace {

/// The options files lie below the user's and the machine's folders, which the process reads once: it has its own.
const std::string& ConfigFolder() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "CZFuzzPackages.XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
  }();
  return folder;
}

void Write(const String& file, TBytesView bytes) {
  Os::ForceDirectories(Os::TGuardedPath::Own(Os::ProductFile(Os::ExtractFileDir(file))));
  Os::ReplaceFile(Os::TGuardedPath::Own(Os::ProductFile(file)), bytes);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("XDG_CONFIG_HOME", (ConfigFolder() + "/user").c_str(), 1);
  setenv("XDG_CONFIG_DIRS", (ConfigFolder() + "/machine").c_str(), 1);
  std::atexit([] { std::filesystem::remove_all(ConfigFolder()); });
  Core::InitCore();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::Parse([&] {
    Write(Os::GetProductIniFileName(), Fuzz::BytesOf(data, size));
    Write(Os::GetProductUserIniFileName(), Fuzz::BytesOf(data, size));
    Core::TCZOptionsStore::ForgetFiles();
    Core::TCZPackagesList installed;
    installed.Load();
    std::vector<String> names;
    for (int index = 0; index < installed.GetCount(); ++index) {
      names.push_back(Os::ExtractFileName(installed.GetFileName(index)));
      if (installed.IsEnabled(index) && index % 2 == 1) installed.Delete(index--);
    }
    for (const String& name : names) installed.IsKnown(name) || installed.IsRemovedActionDefPackage(name);
  });
  Fuzz::Parse([&] {
    Core::TCZOptionsStore machine(Core::TCZOptionType::ktMachine);
    machine.SetKey(u"Remote");
    const auto definition = std::make_shared<Core::TCZUserOptionsDef>();
    definition->OptionTitle = u"Remote";
    for (const String& key : machine.ReadCurrentSectionNames()) {
      Core::TCZUserActionPropertyDef& property = definition->Properties.emplace_back();
      property.Name = key;
    }
    const auto options = New<Core::TCZUserOptionsObject>();
    options->Define(definition);
    options->LoadOptions(machine);
  });
  return 0;
}
