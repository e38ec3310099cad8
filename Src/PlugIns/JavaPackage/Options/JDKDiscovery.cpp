/*
 * Finds the JDKs installed on the machine and hands them on in two ways, through the options file
 * and through a list in memory. DiscoverJDKs gathers into a local list, from the registry or else
 * from folders, and Write stores it under numbered keys that TCZJDKOptions::LoadOptions reads
 * back. Whatever way the search ends, its result is moved into the shared list, from which
 * DiscoveredJDKs gives copies.
 */
#include "PlugIns/JavaPackage/Options/JDKDiscovery.h"

#include <mutex>

#include "Platform/Files/FileMutex.h"
#include "Platform/Files/FileOperations.h"
#include "Platform/Files/FileReader.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/ProductFiles.h"
#include "Platform/Files/ReadBounds.h"
#include "Platform/Kernel/Environment.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Rtl/Finally.h"
#include "Platform/Stores/IniFile.h"
#include "Platform/Stores/Registry.h"

namespace Norvik::JavaPackage {
namespace {

// The same word as the Key of TCZJDKOptions, whose LoadOptions reads the names that Write stores.
constexpr StringView Section = u"JDK";
constexpr StringView RegistryKey = u"SOFTWARE\\JavaSoft\\Java Development Kit";
constexpr StringView JvmFolder = u"/usr/lib/jvm";

// Guards the list below. The search itself runs without it, so a reader waits only for the final
// move and not for the disk.
std::mutex foundLock;
std::vector<Ref<IJDKInfo>> found;

/// What the installers registered, as they registered it.
std::vector<Ref<IJDKInfo>> FromRegistry() {
  const Os::TRegistry registry(Os::TRootKey::LocalMachine);
  std::vector<Ref<IJDKInfo>> jdks;
  const std::optional<std::vector<String>> versions = registry.GetKeyNames(RegistryKey);
  // A missing key gives an empty list, which sends DiscoverJDKs on to the folders.
  if (!versions) return jdks;
  const std::optional<Os::TRegistryValue> current = registry.Find(RegistryKey, u"CurrentVersion");
  for (const String& version : *versions) {
    const std::optional<Os::TRegistryValue> home = registry.Find(String(RegistryKey) + u"\\" + version, u"JavaHome");
    if (!home || home->Text.empty()) continue;
    // Key "1.6.0_45" becomes "JDK 1.6.0_45" with the type "Sun Javac 1.6". The default needs an
    // exact match, so a CurrentVersion of "1.6" marks the key "1.6" but not "1.6.0_45".
    jdks.push_back(New<TJDKInfo>(u"JDK " + version, home->Text,
                                 home->Text + u"\\lib\\tools.jar;" + home->Text + u"\\jre\\lib\\rt.jar",
                                 u"Sun Javac " + version.substr(0, 3), current && current->Text == version));
  }
  return jdks;
}

/// JAVA_VERSION of the JDK's "release" file; the folder's name when it has none.
String VersionOf(StringView home) {
  try {
    TStringList lines;
    lines.SetText(Os::TFileReader::LoadFromFile(Os::CombinePath(home, u"release"), Os::ReadBounds::TextFile));
    for (const String& line : lines) {
      if (!line.starts_with(u"JAVA_VERSION=")) continue;
      // The prefix has 13 characters. JAVA_VERSION="17.0.15" leaves the quoted value, and the next
      // step strips the quotes to 17.0.15; its size check keeps a lone quote from counting as both
      // ends.
      String version = line.substr(13);
      if (version.size() >= 2 && version.front() == u'"' && version.back() == u'"')
        version = version.substr(1, version.size() - 2);
      if (!version.empty()) return version;
    }
  } catch (const Exception&) {
    // A JDK without the file is still one.
  }
  // The trailing delimiter goes first, because the file name after it would be empty.
  return Os::ExtractFileName(Os::ExcludeTrailingPathDelimiter(home));
}

bool HoldsCompiler(StringView home) { return Os::FileExists(Os::CombinePath(home, u"bin/javac")); }

/// JAVA_HOME, and each real folder below /usr/lib/jvm that holds a compiler. It never raises.
std::vector<Ref<IJDKInfo>> FromFolders() {
  std::vector<std::pair<String, String>> homes;  // as named, and as resolved
  const auto add = [&](StringView home) {
    if (home.empty() || !HoldsCompiler(home)) return;
    const String real = Os::CanonicalPath(home);
    // Compared by resolved path, so a JDK reached through a link and directly is listed once,
    // under the name that came first.
    if (std::ranges::find(homes, real, &std::pair<String, String>::second) == homes.end())
      homes.emplace_back(String(home), real);
  };
  const String javaHome = Os::GetEnvironmentVariable(u"JAVA_HOME");
  // Added before the folders, so JAVA_HOME leads the list and keeps its own spelling.
  add(javaHome);
  if (Os::DirectoryExists(JvmFolder)) {
    for (const Os::TFolderEntry& entry : Os::ListFolder(JvmFolder)) {
      if (entry.Status.IsFolder()) add(Os::CanonicalPath(entry.Path));
    }
  }
  // JAVA_HOME decides the default, or else the target of default-java. If neither matches a home,
  // no JDK is marked, and TCZJDKOptions::DefaultIndex later marks the first.
  const String chosen =
      Os::CanonicalPath(!javaHome.empty() ? StringView(javaHome) : Os::CombinePath(JvmFolder, u"default-java"));
  std::vector<Ref<IJDKInfo>> jdks;
  for (const auto& [home, real] : homes) {
    const String version = VersionOf(real);
    jdks.push_back(New<TJDKInfo>(u"JDK " + version, home, String(), CompilerTypeForVersion(version), real == chosen));
  }
  return jdks;
}

void Write(const std::vector<Ref<IJDKInfo>>& jdks) {
  Os::TryForceDirectories(Os::TGuardedPath::Own(Os::ProductFile(Os::ExtractFileDir(Os::GetProductIniFileName()))));
  Os::TIniFile ini(Os::TGuardedPath::Own(Os::ProductFile(Os::GetProductIniFileName())));
  ini.GroupChanges([&] {
    // Numbers run from 0 without gaps, as LoadOptions stops at the first missing name.
    for (int i = 0; const Ref<IJDKInfo>& jdk : jdks) {
      const String n = IntToStr(i++);
      ini.WriteString(Section, u"Name" + n, jdk->Name);
      ini.WriteString(Section, u"Home" + n, jdk->JDKDir);
      ini.WriteString(Section, u"ClassPath" + n, jdk->ClassPath);
      ini.WriteString(Section, u"CompilerType" + n, jdk->CompilerType);
      ini.WriteBool(Section, u"IsDefault" + n, jdk->IsDefault);
    }
  });
}

}  // namespace

String CompilerTypeForVersion(StringView version) {
  // Before 9, versions began with "1.".
  const bool isOld = version.starts_with(u"1.");
  // "1.6.0_45" gives "6" and so "Sun Javac 1.6"; "1.8.0_292" gives "8" and "17.0.15" is not old,
  // so both get the Oracle adapter. In "1.6" no second dot is found, and substr cuts the oversized
  // count at the end.
  const StringView number =
      isOld ? version.substr(2, version.find(u'.', 2) - 2) : version.substr(0, version.find(u'.'));
  const int major = TryStrToInt(number).value_or(0);
  if (!isOld || major >= 8) return u"Oracle Javac 1.8";
  return u"Sun Javac " + String(version.substr(0, 3));
}

void DiscoverJDKs() {
  std::vector<Ref<IJDKInfo>> jdks;
  // Runs on each way out, the early returns included. A stored list therefore leaves the list in
  // memory empty.
  const Finally keep([&] {
    const std::lock_guard guard(foundLock);
    found = std::move(jdks);
  });
  try {
    // Held from the check to the write, so that another holder of this lock cannot store a list in
    // between.
    const Os::TFileMutex lock(Os::GetProductIniFileName());
    if (!Os::TIniReader(Os::GetProductIniFileName())->ReadString(Section, u"Name0").empty())
      return;  // the list is stored
    jdks = FromRegistry();
    if (jdks.empty()) jdks = FromFolders();
    if (jdks.empty()) return;
    // Has its own handler so that a failed write leaves the JDKs already found untouched.
    try {
      Write(jdks);
    } catch (const Exception&) {
      // An options file that cannot be written gets the list from memory.
    }
  } catch (const Exception&) {
    // A machine whose options cannot be read or locked still compiles with what was found.
    if (jdks.empty()) jdks = FromFolders();
  }
}

std::vector<Ref<IJDKInfo>> DiscoveredJDKs() {
  const std::lock_guard guard(foundLock);
  std::vector<Ref<IJDKInfo>> copies;
  // Callers may change what they get, such as the default mark, without touching the shared list.
  for (const Ref<IJDKInfo>& jdk : found) copies.push_back(TJDKInfo::CopyOf(*jdk));
  return copies;
}

}  // namespace Norvik::JavaPackage
