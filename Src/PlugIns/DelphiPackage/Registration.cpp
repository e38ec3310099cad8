/*
 * Makes the package known to its host: its serialized options, icons, actions, option pages, and
 * the constants and functions that scripts can use. Most of it is driven by tables, one row for
 * each action and one name for each compiler version, which CZRegister hands to the services in a
 * fixed order. Pages and user interface are registered only when the load context reports the IDE,
 * so a host without one gets the same actions and script names but no pages.
 */
#include "Core/Actions/ActionService.h"
#include "Core/Packages/PackageContext.h"
#include "Core/ScriptObjects/DispatchWrapper.h"
#include "Core/ScriptObjects/MethodInfo.h"
#include "Core/ScriptObjects/ScriptingService.h"
#include "Core/Serialization/SerializationRegistry.h"
#include "PlugIns/DelphiPackage/Compile/CompilerOptions.h"
#include "PlugIns/DelphiPackage/Options/DelphiOptions.h"
#include "PlugIns/DelphiPackage/Package.h"
#include "PlugIns/DelphiPackage/Pages/Pages.h"
#include "PlugIns/DelphiPackage/PascalAnalyzer/PALOptions.h"
#include "PlugIns/DelphiPackage/Versions/Installations.h"

namespace Norvik::DelphiPackage {
namespace {

constexpr TIconResource Icons[] = {
#include "Icons.inc"
};

constexpr StringView Compilers = u"Compilers";
constexpr StringView SourceCodeTools = u"Source Code Tools";
constexpr StringView UnitTesting = u"Unit Testing";

/// Within a category, this is the order that a toolbox shows.
std::vector<TActionRow> ActionRows() {
  // Each row gives category, action class, icon name and pages. Order counts within a category
  // only: "Compilers" shows the Delphi compiler, the resource compiler, then the BPG iterator,
  // although the PAL row stands between the last two.
  return {
      {Compilers,
       DelphiCompilerAction,
       u"DELPHI",
       {DelphiProjectPage, DelphiCompilerPage, DelphiLinkerFrame, DelphiDirFrame, DelphiVersionInfoFrame,
        DelphiResourceCompilerFrame, PlatformSDKFrame, CBuilderOutputFrame}},
      {Compilers, BorlandResourceCompilerAction, u"BRCC", {ResourceCompilerFrame}},
      {SourceCodeTools, PALAction, u"PAL", {PALActionFrame}},
      {Compilers, BPGFileIterator, u"BPG", {BPGFileIteratorFrame}},
      // The two test frameworks share an icon.
      {UnitTesting, DUnitAction, u"DUNIT", {DUnitFrame}},
      {UnitTesting, DUnitXAction, u"DUNIT", {DUnitXFrame}},
  };
}

/// "cvDelphi10" and so on: the script names of the versions, in their order.
constexpr StringView VersionConstants[] = {
    u"cvDelphi3",    u"cvDelphi4",   u"cvDelphi5",   u"cvDelphi6",    u"cvDelphi7",    u"cvBCB3",       u"cvBCB4",
    u"cvBCB5",       u"cvBCB6",      u"cvBCB7",      u"cvDelphi2005", u"cvDelphi2006", u"cvDelphi2007", u"cvDelphi2009",
    u"cvDelphi2010", u"cvDelphiXE",  u"cvDelphiXE2", u"cvDelphiXE3",  u"cvDelphiXE4",  u"cvDelphiXE5",  u"cvDelphiXE6",
    u"cvDelphiXE7",  u"cvDelphiXE8", u"cvDelphi10",  u"cvDelphi10_1", u"cvDelphi10_2", u"cvDelphi10_3", u"cvDelphi10_4",
    u"cvDelphi11",   u"cvDelphi12",  u"cvDelphi13",
};
// This catches a name that is missing or extra, but not two that are swapped: a name's place is
// its value, so a new version must go in at its place in TCompilerVersion.
static_assert(std::size(VersionConstants) == CompilerVersionCount);

/// The functions that every script may call by name.
class TDelphiGlobalWrapper final : public TGlobalWrapper {
  CZ_CLASS(TDelphiGlobalWrapper, TGlobalWrapper)
};

}  // namespace

void TDelphiGlobalWrapper::Describe(TClassBuilder<TDelphiGlobalWrapper>& self) {
  using TLookUp = int (*)(StringView);
  // The loop below takes only functions that turn a text into an int; a function of any other
  // signature needs a row of its own, like this one.
  self.Row(StaticScriptMethod(u"DelphiToZarnCompilerVersionString", DelphiToZarnCompilerVersionString, u"value")
               .Published());
  // The first element spells out the pair's type because the list's type is deduced from it; the
  // bare braces after it could not supply one.
  for (const auto& [name, function] :
       {std::pair<StringView, TLookUp>{u"ZarnCompilerToDelphiCompilerVersion", ZarnCompilerToDelphiCompilerVersion},
        {u"StringToDelphiCompilerVersion", StringToDelphiCompilerVersion},
        {u"StringToDelphiPlatform", StringToDelphiPlatform}})
    self.Row(StaticScriptMethod(name, function, u"value").Published());
}

namespace {}  // namespace

extern "C" void Initialize() { TSerializationRegistry::RegisterClass<TDelphiCompilerOptions>(); }

// A const array at namespace scope would have internal linkage; extern "C" on a single declaration
// also acts as extern, which makes the symbol visible outside this unit.
extern "C" const char16_t DESCRIPTION[] = u"Corzelle 7 Delphi Win32 Package";

extern "C" void CZRegister(IPackageLoadContext& context) {
  ActionService()->SetPackageIcons(Icons);
  OptionsService().RegisterOptions(TCZDelphiOptions::Class(), u"DELPHI");
  if (context.GetIsIDE()) OptionsService().RegisterOptionPages(TCZDelphiOptions::Class(), DelphiOptionPages());
  // Before the actions, whose new ones start with its values.
  RegisterPALOptions();
  GetSomeOptions();
  InitSystemVariables(context);
  ActionService()->RegisterActions(ActionRows(), context.GetIsIDE() ? TWithPages::Yes : TWithPages::No);
  RegisterCompilerSupport();
  ICoreScriptingService& scripting = CoreScriptingService();
  // Scripts see the ordinal itself: cvDelphi3 is 0, cvBCB3 is 5 and cvDelphi2005 is 10. The
  // resource compiler action stores its CompilerVersion as the same kind of number.
  for (size_t ordinal = 0; ordinal < std::size(VersionConstants); ++ordinal)
    scripting.RegisterConstant(VersionConstants[ordinal], Variant(static_cast<int>(ordinal)));
  scripting.RegisterEnumConstants(EnumInfo<TCompilerVersion>());
  scripting.RegisterEnumConstants(EnumInfo<TPlatform>());
  scripting.RegisterEnumFlagConstants(EnumInfo<TCZUseProjectSetting>());
  scripting.RegisterGlobalWrapper(TDelphiGlobalWrapper::Class());
  for (const StringView method : {u"GetReadEnvironmentVars", u"SetReadEnvironmentVars"})
    scripting.RegisterMethod(TCZDelphiOptions::Class(), method);
  if (context.GetIsIDE()) RegisterUserInterface();
}

}  // namespace Norvik::DelphiPackage
