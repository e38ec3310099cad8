/*
 * Looks up type libraries, the assembly cache and assembly folders in the registry, with the
 * Windows folder as a fallback for the cache. The four look-ups are independent of each other and
 * keep no state. Two of them read through `DefaultValue`, which tells a missing key from one
 * without text. A look-up that finds nothing gives an empty string, so a caller has to test for
 * that.
 */
#include "PlugIns/DotNetFrameWork/Base/DotNetUtils.h"

#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Stores/Registry.h"

namespace Norvik::DotNetFrameWork {
namespace {

using Os::TRegistry;
using Os::TRootKey;

/// The default value of a key that exists.
std::optional<String> DefaultValue(TRootKey root, StringView key) {
  const TRegistry registry(root);
  // A missing key gives no value at all, a key without a default value an empty string.
  // `FindTypLib` needs the difference to know whether to try its next spelling of the version.
  if (!registry.KeyExists(key)) return std::nullopt;
  const std::optional<Os::TRegistryValue> value = registry.Find(key, {});
  return value ? value->Text : String();
}

}  // namespace

String FindTypLib(StringView guid, int major, int minor, int lcid) {
  const auto keyOf = [&](StringView version) {
    return u"TypeLib\\" + String(guid) + u"\\" + version + u"\\" + IntToHex(lcid) + u"\\win32";
  };
  const String hexadecimal = IntToHex(major) + u"." + IntToHex(minor);
  const String decimal = IntToStr(major) + u"." + IntToStr(minor);
  for (const String& version : {hexadecimal, decimal}) {
    // The first key that exists ends the search, even when its text is empty; the decimal spelling
    // is tried only when the hexadecimal key is missing.
    if (std::optional<String> file = DefaultValue(TRootKey::ClassesRoot, keyOf(version))) return *file;
  }
  return {};
}

String GetGACFolder() {
  const std::optional<Os::TRegistryValue> location =
      TRegistry(TRootKey::LocalMachine).Find(u"Software\\Microsoft\\Fusion", u"CacheLocation");
  // A location from the registry is returned as it stands, while the folder guessed below is
  // returned only if it exists.
  if (location && !location->Text.empty()) return location->Text;
  const String folder = Os::IncludeTrailingPathDelimiter(Os::TPathUtils::GetWinDirectory()) + u"assembly/GAC/";
  return Os::DirectoryExists(folder) ? folder : String();
}

String FindAssemblyKeyFolder(StringView path) {
  const size_t slash = path.find_last_of(Os::PathDelimiters);
  if (slash == StringView::npos) return {};
  const StringView component = path.substr(slash + 1);
  // This one component has a fixed folder and never reaches the registry. The comparison is exact,
  // so the same words in other letter cases are looked up as a key.
  if (component == u"primary interop assemblies") return u"/Program Files/Microsoft.NET/Primary Interop Assemblies/";
  return DefaultValue(TRootKey::LocalMachine,
                      u"SOFTWARE\\Microsoft\\.NETFramework\\AssemblyFolders\\" + String(component))
      .value_or(String());
}

String FindAssemblyPath(StringView name, TRootKey root, StringView key) {
  const String wanted = UpperCase(name);
  for (const String& subKey : TRegistry(root).GetKeyNames(key).value_or(std::vector<String>())) {
    // The name may stand anywhere in the key's name, so an empty `name` matches the first key
    // there is.
    if (UpperCase(subKey).find(wanted) == String::npos) continue;
    String path = subKey;
    // A key's name cannot hold a backslash, so paths are stored with bars: "C:|Lib|a.dll" becomes
    // "C:\Lib\a.dll".
    std::ranges::replace(path, u'|', u'\\');
    return path;
  }
  return {};
}

}  // namespace Norvik::DotNetFrameWork
