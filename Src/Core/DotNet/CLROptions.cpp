#include "Core/DotNet/CLROptions.h"

namespace Norvik::Core {

constexpr StringView Section = u"CLRHOST";

void TCZCLROptions::Describe(TClassBuilder<TCZCLROptions>& self) {
  self.Options({.Category = u"Corzelle", .Name = u".NET Framework Version", .Key = Section});
  self.Property(u"HostedFrameworkVersion", &TCZCLROptions::HostedFrameworkVersion).With(TIfMissing{u"v4.0"});
  self.Property(u"UseCustomAppDomain", &TCZCLROptions::UseCustomAppDomain);
  self.Property(u"UnloadOnBuildEnd", &TCZCLROptions::UnloadOnBuildEnd).Unpublished();
}

void RegisterCLROptions() { OptionsService().RegisterOptions(TCZCLROptions::Class(), u"DOTNETOPT"); }

bool GetUseCustomAppDomain() {
  TCZOptionsStore store(TCZOptionType::ktMachine);
  store.SetKey(Section);
  return store.ReadBool(u"UseCustomAppDomain", true);
}

}  // namespace Norvik::Core
