/*
 * Publishes the .NET hosting options on the options page and lets the domain switch be read
 * without the options object.
 */
#include "Core/DotNet/CLROptions.h"

namespace Norvik::Core {

constexpr StringView Section = u"CLRHOST";

void TCZCLROptions::Describe(TClassBuilder<TCZCLROptions>& self) {
  self.Options({.Category = u"Corzelle", .Name = u".NET Framework Version", .Key = Section});
  CZ_PROPERTY(self, HostedFrameworkVersion).With(TIfMissing{u"v4.0"});
  CZ_PROPERTY(self, UseCustomAppDomain);
  CZ_PROPERTY(self, UnloadOnBuildEnd).Unpublished();
}

void RegisterCLROptions() { OptionsService().RegisterOptions(TCZCLROptions::Class(), u"DOTNETOPT"); }

bool GetUseCustomAppDomain() {
  TCZOptionsStore store(TCZOptionType::ktMachine);
  store.SetKey(Section);
  // The name must stay that of the property in Describe; the default matches the field's initial
  // value.
  return store.ReadBool(u"UseCustomAppDomain", true);
}

}  // namespace Norvik::Core
