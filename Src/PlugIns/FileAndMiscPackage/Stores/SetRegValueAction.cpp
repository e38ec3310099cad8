#include "Platform/Rtl/Convert.h"
#include "PlugIns/FileAndMiscPackage/Stores/RegAction.h"

namespace Norvik::FilePackage {
namespace {

Os::TRegistryValue ToRegistryValue(StringView text, TRegValueType type) {
  using enum TRegValueType;
  switch (type) {
    case rtInteger: return Os::TRegistryValue(static_cast<uint32_t>(StrToInt(text)));
    case rtDWord: return Os::TRegistryValue(static_cast<uint32_t>(StrToInt64(text)));
    case rtBoolean: return Os::TRegistryValue(static_cast<uint32_t>(StrToBool(text)));
    case rtExpandString: return Os::TRegistryValue(text, Os::TRegistryType::ExpandString);
    case rtString: break;
  }
  return Os::TRegistryValue(text);
}

class TSetRegValueAction final : public TCustomRegAction {
  CZ_CLASS(TSetRegValueAction, TCustomRegAction)
 public:
  String RegValue;
  bool AllowCreateKey{false};

 protected:
  /// Writing the value makes the key.
  bool OpenKey(Os::TRegistry& registry, StringView key) override {
    return AllowCreateKey || Inherited::OpenKey(registry, key);
  }
  bool InternalDoRegAction(Os::TRegistry& registry, StringView key, StringView valueName) override;
  String GetExtraDescription() const override { return Format(u" %s => %s", RegValueName, RegValue); }
};

void TSetRegValueAction::Describe(TClassBuilder<TSetRegValueAction>& self) {
  self.StoredAs(u"action.registry.set")
      .Action({.Name = u"Set Registry Value", .QuickHelp = u"Plugins\\SetRegValue.html"});
  CZ_PROPERTY(self, RegValue).Caption(u"Value").Help(u"The new value");
  CZ_PROPERTY(self, AllowCreateKey)
      .Caption(u"AllowCreate")
      .Help(u"Allow the Registry Key to be Created if it does not already Exist");
}

bool TSetRegValueAction::InternalDoRegAction(Os::TRegistry& registry, StringView key, StringView valueName) {
  String text;
  std::optional<Os::TRegistryValue> value;
  try {
    text = ExpandExpression(RegValue);
    value = ToRegistryValue(text, RegValType);
  } catch (const Exception& error) {
    return Fail(u"Error expanding Value : " + error.Message());
  }
  registry.Write(key, valueName, *value);
  SendMessage(Format(u"Set Value %s to : %s", valueName, text), Success);
  return true;
}

}  // namespace

const TClassInfo& SetRegValueAction() { return TSetRegValueAction::Class(); }

}  // namespace Norvik::FilePackage
