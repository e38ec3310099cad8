// The registry's text files, which a user may edit: the input stands as the current user's root. The values of its
// first key are read, and then written all in one go below another key, as saving a property set to the registry does.

#include "Platform/Stores/Registry.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Fuzz.h"
#include "Platform/Files/File.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"

using namespace Norvik;

namespace {

/// The registry lies below the user's folder, which the process reads once: the process has one of its own.
const std::string& UserFolder() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "CZFuzzRegistry.XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("XDG_CONFIG_HOME", UserFolder().c_str(), 1);
  std::atexit([] { std::filesystem::remove_all(UserFolder()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::Parse([&] {
    Os::TRegistry registry(Os::TRootKey::CurrentUser);
    const String file = registry.FileName();
    Os::ForceDirectories(Os::TGuardedPath::Own(Os::ProductFile(Os::ExtractFileDir(file))));
    Os::ReplaceFile(Os::TGuardedPath::Own(Os::ProductFile(file)), Fuzz::BytesOf(data, size));
    const std::vector<String> keys = registry.GetKeyNames(u"").value_or(std::vector<String>());
    if (keys.empty()) return;
    Os::TRegistry::TNamedValues values;
    for (const String& name : registry.GetValueNames(keys.front()).value_or(std::vector<String>())) {
      if (const std::optional<Os::TRegistryValue> value = registry.Find(keys.front(), name))
        values.emplace_back(name, *value);
    }
    registry.Write(u"Copied", values);
  });
  return 0;
}
