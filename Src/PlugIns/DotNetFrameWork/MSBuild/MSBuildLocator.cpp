/*
 * Turns a version and an architecture into the path of msbuild.exe by one of several look-ups,
 * which Locate picks by comparing enumerators, so their ascending order matters. The version's
 * name from the table below links the steps: the frameworks are asked by it, and it begins the
 * cache key. Paths from the registry and from installations go into a map that the whole process
 * shares behind a mutex. The search itself runs outside the lock, so two threads may search for
 * the same key at once, and the first to store its path wins.
 */
#include "PlugIns/DotNetFrameWork/MSBuild/MSBuildLocator.h"

#include <mutex>

#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Kernel/Environment.h"
#include "Platform/Stores/Registry.h"

namespace Norvik::DotNetFrameWork {
namespace {

using enum TMSBuildVersion;
using enum TCZDotNetArchitectureVer;

// Indexed by the enumerator's value, so the order has to match TMSBuildVersion: `v35` is 2 and
// gives "v3.5". `vUnknown` has no entry and must not be used as an index.
constexpr StringView VersionNames[] = {u"v2.0",  u"v3.0",  u"v3.5",  u"v4.0",  u"v12.0",
                                       u"v14.0", u"v15.0", u"v16.0", u"v17.0", u"v18.0"};

/// The versions that live in Visual Studio installations.
struct TInstallation {
  TMSBuildVersion Version;
  StringView Major;
  StringView VisualStudio;
  StringView MSBuild;
};
// Each version from v15 on needs a row, because Locate dereferences the search in this table
// without testing for its end.
constexpr TInstallation Installations[] = {
    {v15, u"15", u"2017", u"15.0"},
    {v16, u"16", u"2019", u"Current"},
    {v17, u"17", u"2022", u"Current"},
    {v18, u"18", u"18", u"Current"},
};
constexpr StringView Editions[] = {u"Enterprise", u"Professional", u"Community",
                                   u"BuildTools", u"Preview",      u"Insiders"};

std::mutex CacheLock;
// The map is allocated once and never deleted, so it stays usable while static objects are
// destroyed at exit. Callers hold CacheLock for as long as they use the reference.
std::unordered_map<String, String>& Cache() {
  static auto& cache = *new std::unordered_map<String, String>;
  return cache;
}

String FromFrameWork(TCZDotNetArchitectureVer architecture, TMSBuildVersion version) {
  const Ref<Core::ICZDotNetFrameWork> framework =
      Core::DotNetFrameWorkInfoService().GetFrameWorkByVersion(GetMSBuildVersionName(version));
  return framework ? framework->GetToolPath(u"msbuild.exe", Core::TCZDotNetToolType::ttFramework, architecture)
                   : String();
}

/// The registry has one view here, so both architectures read the same key.
String FromRegistry(TMSBuildVersion version) {
  // Called for v12 and v14 alone; whatever is not v12 reads the 14.0 key.
  const StringView key = version == v12 ? u"SOFTWARE\\Microsoft\\MSBuild\\12.0" : u"SOFTWARE\\Microsoft\\MSBuild\\14.0";
  const std::optional<Os::TRegistryValue> folder =
      Os::TRegistry(Os::TRootKey::LocalMachine).Find(key, u"MSBuildOverrideTasksPath");
  return folder ? Os::IncludeTrailingPathDelimiter(folder->Text) + u"msbuild.exe" : String();
}

String FromInstallation(TCZDotNetArchitectureVer architecture, const TInstallation& installation,
                        const std::vector<String>& programFiles) {
  // The edition is the outer loop, so Enterprise under the second root is preferred to
  // Professional under the first.
  for (const StringView edition : Editions) {
    for (const String& root : programFiles) {
      // For v17, `ta64` and Community this gives "C:\Program Files\Microsoft Visual
      // Studio\2022\Community\MSBuild\Current\Bin\amd64\MSBuild.exe".
      const String path = root + u"\\Microsoft Visual Studio\\" + installation.VisualStudio + u"\\" + edition +
                          u"\\MSBuild\\" + installation.MSBuild + (architecture == ta64 ? u"\\Bin\\amd64" : u"\\Bin") +
                          u"\\MSBuild.exe";
      if (Os::FileExists(path)) return path;
    }
  }
  return {};
}

}  // namespace

TMSBuildVersion GetMSBuildVersionFromName(StringView name) {
  const auto found = std::ranges::find(VersionNames, name);
  return found == std::end(VersionNames) ? v4 : static_cast<TMSBuildVersion>(found - std::begin(VersionNames));
}

String GetMSBuildVersionName(TMSBuildVersion version) {
  return version == vUnknown ? String() : String(VersionNames[static_cast<int>(version)]);
}

const std::vector<String>& TMSBuildLocator::ProgramFilesFolders() {
  static const std::vector<String> folders = {u"C:\\Program Files", u"C:\\Program Files (x86)"};
  return folders;
}

String TMSBuildLocator::Locate(TCZDotNetArchitectureVer architecture, TMSBuildVersion version,
                               const std::vector<String>& programFiles) {
  // The frameworks' list is in memory already, and may be refreshed.
  if (version <= v4) return FromFrameWork(architecture, version);
  // "v17.0_64", for example, so the two architectures of a version are kept apart.
  const String key = GetMSBuildVersionName(version) + (architecture == ta32 ? u"_32" : u"_64");
  {
    const std::lock_guard lock(CacheLock);
    if (const auto cached = Cache().find(key); cached != Cache().end()) return cached->second;
  }
  String path;
  if (version == v12 || version == v14) {
    path = FromRegistry(version);
  } else if (version != vUnknown) {
    // Just v15 to v18 get here.
    const TInstallation& installation = *std::ranges::find(Installations, version, &TInstallation::Version);
    // For v17 this is MSBuild17Path64 or MSBuild17Path. It comes before the installations.
    const String variable = Os::GetEnvironmentVariable(u"MSBuild" + String(installation.Major) +
                                                       (architecture == ta64 ? u"Path64" : u"Path"));
    if (!variable.empty()) {
      // The variable may hold the program or its folder. Returning here passes over the cache.
      return EndsWithText(variable, u"msbuild.exe") ? variable
                                                    : Os::IncludeTrailingPathDelimiter(variable) + u"MSBuild.exe";
    }
    path = FromInstallation(architecture, installation, programFiles);
  }
  // A failure is not stored, so a version installed later is found by the next call.
  if (path.empty()) return {};
  const std::lock_guard lock(CacheLock);
  // If another thread has stored this key meanwhile, its path is kept and returned. The result is
  // copied while the lock is still held.
  return Cache().try_emplace(key, path).first->second;
}

}  // namespace Norvik::DotNetFrameWork
