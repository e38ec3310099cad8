#include "PlugIns/FileAndMiscPackage/Stores/RegAction.h"

#include "Core/ScriptObjects/ScriptingService.h"
#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"

namespace Norvik::FilePackage {
namespace {

/// By `Os::TRootKey`.
constexpr StringView RootAbbreviations[] = {u"HKCR", u"HKCU", u"HKLM", u"HKU", u"HKPD", u"HKCC", u"HKD"};

}  // namespace

void TCustomRegAction::Describe(TClassBuilder<TCustomRegAction>& self) {
  self.Action({.HelpTopic = 1260});
  self.Section(u"Registry");
  CZ_PROPERTY(self, RegRoot).TypeName(u"HKEY").Caption(u"Root").Help(u"The root value in the registry");
  CZ_PROPERTY(self, RegKey).Caption(u"Key Name").Help(u"Registry Key containing the value");
  CZ_PROPERTY(self, RegValueName).Caption(u"Value Name").Help(u"Registry Value to read");
  CZ_PROPERTY(self, RegValType).Caption(u"Value Type").Help(u"The Value Type, ie integer or string");
  CZ_PROPERTY(self, Read64BitKey)
      .Caption(u"Read 64-bit Key")
      .Help(u"Read the 64-bit key if running a 64-bit operating system");
}

std::optional<Os::TRootKey> TCustomRegAction::FindRoot() const {
  const uint32_t index = RegRoot - HKeyOf(Os::TRootKey::ClassesRoot);
  return index < std::size(RootAbbreviations) ? std::optional(static_cast<Os::TRootKey>(index)) : std::nullopt;
}

String TCustomRegAction::GetFormattedDescription() const {
  const std::optional<Os::TRootKey> root = FindRoot();
  return Format(u"%s [ %s\\%s%s ]", GetActionName(), root ? RootAbbreviations[static_cast<int>(*root)] : StringView(),
                RegKey, GetExtraDescription());
}

bool TCustomRegAction::Validate(ICZActionValidationError& error) {
  return Require(error, RegKey, u"Registry Key", u"Registry Key has not been set");
}

bool TCustomRegAction::Execute() {
  String key, valueName;
  try {
    key = ExpandExpression(RegKey);
    valueName = ExpandExpression(RegValueName);
  } catch (const Exception& error) {
    return Fail(u"Error Expanding String property : " + error.Message());
  }
  if (const std::optional<Os::TRootKey> root = FindRoot()) {
    Os::TRegistry registry(*root);
    if (OpenKey(registry, key)) return InternalDoRegAction(registry, key, valueName);
  }
  return Fail(u"Key does not exist : [" + key + u"]");
}

void RegisterRegistryConstants() {
  ICoreScriptingService& scripting = CoreScriptingService();
  scripting.RegisterEnumConstants(EnumInfo<TRegValueType>());
  for (const Os::TRootKey root : OfferedRoots) scripting.RegisterConstant(Os::RootKeyName(root), HKeyOf(root));
}

}  // namespace Norvik::FilePackage
