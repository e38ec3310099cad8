#include "PlugIns/DelphiPackage/PascalAnalyzer/PALOptions.h"

#include "Platform/Rtl/Convert.h"

namespace Norvik::DelphiPackage {
namespace {

using enum TPALCompilerVersion;

/// Up to Delphi XE, where the names follow no rule.
constexpr StringView EarlyNames[] = {
    u"Borland Pascal 7 (or earlier)",
    u"Delphi 1",
    u"Delphi 2",
    u"Delphi 3",
    u"Delphi 4",
    u"Delphi 5",
    u"Delphi 6",
    u"Delphi 7",
    u"Delphi 8 for .NET",
    u"Delphi 2005 for Win32",
    u"Delphi 2005 for .NET",
    u"Delphi 2006 for Win32 (also Turbo Delphi for Win32)",
    u"Delphi 2006 for .NET   (also Turbo Delphi for .NET)",
    u"Delphi 2007 for Win32",
    u"Delphi 2007 for .NET",
    u"Delphi 2009 for Win32",
    u"Delphi 2010 for Win32",
    u"Delphi XE for Win32",
};
static_assert(std::size(EarlyNames) == static_cast<size_t>(CDXE2W32));

/// The platforms of the value names from XE2 on. A platform that later gained a 64-bit twin is then called 32-bits.
struct TPlatformName {
  StringView Suffix;
  StringView Name;
  /// From this compiler on, `Later` replaces `Name` where there is one.
  TPALCompilerVersion From{cvBP};
  StringView Later{};
};

constexpr TPlatformName Platforms[] = {
    {u"W32", u"Win32"},
    {u"W64", u"Win64"},
    {u"OSX", u"OSX", CD103W32, u"OSX 32-bits"},
    {u"OSX64", u"OSX 64-bits"},
    {u"OSXARM64", u"OSX ARM 64-bits"},
    {u"IOSDEV", u"iOS Device", CDXE8W32, u"iOS Device 32-bits"},
    {u"IOSDEV64", u"iOS Device 64-bits"},
    {u"IOSSIM", u"iOS Simulator"},
    {u"ANDROID", u"Android", CD103W32, u"Android 32-bits"},
    {u"ANDROID64", u"Android 64-bits"},
    {u"LINUX64", u"Linux 64-bits"},
};

}  // namespace

String PALCompilerName(TPALCompilerVersion version) {
  if (version < CDXE2W32) return String(EarlyNames[static_cast<size_t>(version)]);
  // "CDXE2W32", "CD101IOSDEV64" and the misspelt "CXDXE3OSX": the version, then the platform.
  const StringView name = EnumInfo<TPALCompilerVersion>().Names()[static_cast<size_t>(version)];
  StringView rest = name.substr(name.starts_with(u"CXD") ? 3 : 2);
  String number;
  if (rest.starts_with(u"XE")) {
    number = String(rest.substr(0, 3));
    rest.remove_prefix(3);
  } else {
    while (!rest.empty() && rest.front() >= u'0' && rest.front() <= u'9') {
      number += rest.front();
      rest.remove_prefix(1);
    }
    // "101" is 10.1.
    if (number.size() == 3) number.insert(2, u".");
  }
  for (const TPlatformName& platform : Platforms) {
    if (platform.Suffix != rest) continue;
    return u"Delphi " + number + u" for " +
           String(!platform.Later.empty() && version >= platform.From ? platform.Later : platform.Name);
  }
  return String(name);
}

String PalCompilerToString(TPALCompilerVersion version) {
  switch (version) {
    case cvD8: return u"CD7";
    case CXDXE3OSX: return u"CDXE3OSX";
    default: break;
  }
  const StringView name = EnumInfo<TPALCompilerVersion>().Names()[static_cast<size_t>(version)];
  // "cvD1" and "cvCD9W" lose their "cv", and the Delphi versions before 2005 gain a "C".
  if (version <= cvD7) return u"C" + String(name.substr(2));
  if (version <= cvCD10N) return String(name.substr(2));
  return String(name);
}

void TPALOptions::Describe(TClassBuilder<TPALOptions>& self) {
  self.Options({.Category = u"Source Code Tools", .Name = u"Pascal Analyzer", .Key = u"PAL"});
  CZ_PROPERTY(self, PALLocation).With(TOptionKey{u"PALPath"});
  CZ_PROPERTIES(self, PALDebugLogging, Quiet, PALVersion, DefaultCompiler);
}

void RegisterPALOptions() { OptionsService().RegisterOptions(TPALOptions::Class(), u"PAL"); }

}  // namespace Norvik::DelphiPackage
