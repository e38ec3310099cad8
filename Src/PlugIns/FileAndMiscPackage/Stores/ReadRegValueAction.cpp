#include "PlugIns/FileAndMiscPackage/Stores/RegAction.h"

namespace Norvik::FilePackage {
namespace {

using enum TRegValueType;

class TReadRegValueAction final : public TCustomRegAction {
  CZ_CLASS(TReadRegValueAction, TCustomRegAction)
 public:
  String CZVariable;

 protected:
  bool InternalDoRegAction(Os::TRegistry& registry, StringView key, StringView valueName) override;
  String GetExtraDescription() const override { return Format(u" %s into %s", RegValueName, CZVariable); }

 private:
  Variant Convert(const Os::TRegistryValue& stored, StringView valueName) const;
};

void TReadRegValueAction::Describe(TClassBuilder<TReadRegValueAction>& self) {
  self.StoredAs(u"action.registry.read")
      .Action({.Name = u"Read Registry Value", .QuickHelp = u"Plugins\\ReadRegValue.html"});
  CZ_PROPERTY(self, CZVariable).NamesVariable().Caption(u"Variable").Help(u"Variable to set");
}

bool TReadRegValueAction::InternalDoRegAction(Os::TRegistry& registry, StringView key, StringView valueName) {
  if (!IsVariableDefined(CZVariable)) return Fail(u"Variable : " + CZVariable + u" is not defined");
  try {
    const std::optional<Os::TRegistryValue> stored = registry.Find(key, valueName);
    if (!stored) return Fail(Format(u"Failed to get data for '%s'", valueName));
    const Variant value = Convert(*stored, valueName);
    // The references of an expandable string are what it means, and a later expansion is to reach them.
    if (value.IsText() && stored->Type == Os::TRegistryType::PlainString) {
      SetVariableToText(CZVariable, value.Text());
    } else {
      SetVariable(CZVariable, value);
    }
    SendMessage(u"Read Value : " + value.AsString());
    return true;
  } catch (const Exception& error) {
    return Fail(error.Message());
  }
}

Variant TReadRegValueAction::Convert(const Os::TRegistryValue& stored, StringView valueName) const {
  using enum Os::TRegistryType;
  const bool wantsText = RegValType == rtString || RegValType == rtExpandString;
  const bool fits = wantsText ? stored.Type == PlainString || stored.Type == ExpandString : stored.Type == DWord;
  if (!fits) throw EConvertError(Format(u"Invalid data type for '%s'", valueName));
  switch (RegValType) {
    case rtInteger: return static_cast<int32_t>(stored.Number);
    case rtDWord: return stored.Number;
    case rtBoolean: return stored.Number != 0;
    case rtString:
    case rtExpandString: return stored.Text;
  }
  throw EConvertError(u"Invalid value type");
}

}  // namespace

const TClassInfo& ReadRegValueAction() { return TReadRegValueAction::Class(); }

}  // namespace Norvik::FilePackage
