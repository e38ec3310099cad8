#include "Platform/Rtl/Convert.h"
#include "Platform/Stores/IniFile.h"
#include "PlugIns/FileAndMiscPackage/Common/Helpers.h"
#include "PlugIns/FileAndMiscPackage/Stores/IniFileAction.h"

namespace Norvik::FilePackage {
namespace {

using enum TIniValueType;

class TReadIniFileAction final : public TCustomIniValueAction {
  CZ_CLASS(TReadIniFileAction, TCustomIniValueAction)
 public:
  String VariableName;
  String DefaultValue;

  /// Only text is expanded.
  void SetExpandVariablesInValue(bool expand) { FExpandsValue = expand && GetValueType() == vtString; }
  void SetValueType(TIniValueType type) override {
    Inherited::SetValueType(type);
    SetExpandVariablesInValue(FExpandsValue);
  }

 protected:
  bool Validate(ICZActionValidationError& error) override {
    const bool isValid = Inherited::Validate(error);
    return Require(error, VariableName, u"Variable", u"The variable name has not been set") && isValid;
  }
  bool Execute() override;

 private:
  Variant ConvertDefault(const String& text) const;
  Variant Read(const Os::TIniFile& file, StringView section, StringView name, const Variant& fallback) const;

  bool FExpandsValue{false};
};

void TReadIniFileAction::Describe(TClassBuilder<TReadIniFileAction>& self) {
  using T = TReadIniFileAction;
  self.StoredAs(u"action.ini.read")
      .Action({.Name = u"Read Ini File", .HelpTopic = 930, .QuickHelp = u"Plugins\\ReadIniFile.html"});
  CZ_PROPERTY(self, VariableName)
      .NamesVariable()
      .Caption(u"Variable Name")
      .Help(u"Name of the Variable which will store the ini file value");
  CZ_PROPERTY(self, DefaultValue)
      .Caption(u"Default Value")
      .Help(u"The default value to apply if the value is not present in the ini file.");
  self.Property(u"ExpandVariablesInValue", &T::FExpandsValue, &T::SetExpandVariablesInValue);
}

bool TReadIniFileAction::Execute() {
  constexpr StringView UnableToRead = u"Unable to Read from Ini File : ";
  const String fileName = ExpandIniFile(UnableToRead);
  const String name = Expand(ValueName, u"Unable to Read Value from Ini File : ");
  const String section = ExpandSection(u"Unable to Read from Section : ");
  const String defaultText = Expand(DefaultValue, u"Unable to use default Value  : ");
  const Variant fallback = ConvertDefault(defaultText);

  SendMessage(Format(u"Reading from IniFile: %s Section : %s ValueName: %s Default Value : %s", fileName, section, name,
                     defaultText));
  try {
    const Variant value = Read(*Os::TIniReader(fileName), section, name, fallback);
    SendMessage(u"New Value : " + value.AsString());
    if (value.IsText() && !FExpandsValue) {
      SetVariableToText(VariableName, value.Text());
    } else {
      SetVariable(VariableName, value);
    }
    return true;
  } catch (const Exception& error) {
    Abandon(UnableToRead + fileName, error.Message());
  }
}

Variant TReadIniFileAction::ConvertDefault(const String& text) const {
  if (GetValueType() == vtBool) {
    if (const std::optional<bool> truth = TryBooleanWord(Trim(text))) return *truth;
    throw EFailAction(u"Default Value is not True or False and the Value Type is Boolean");
  }
  if (GetValueType() == vtInteger) {
    constexpr int32_t NoInteger = -99098700;
    if (const int32_t number = TryStrToInt(text).value_or(NoInteger); number != NoInteger) return number;
    throw EFailAction(u"Default Value : " + text + u" : is not an integer and the Value Type is Integer");
  }
  return text;
}

Variant TReadIniFileAction::Read(const Os::TIniFile& file, StringView section, StringView name,
                                 const Variant& fallback) const {
  if (GetValueType() == vtBool) return TryStrToBool(file.ReadString(section, name)).value_or(fallback.AsBoolean());
  if (GetValueType() == vtInteger) return file.ReadInteger(section, name, fallback.AsInteger());
  const String text = file.ReadString(section, name, fallback.AsString());
  return FExpandsValue ? ExpandExpression(text) : text;
}

}  // namespace

const TClassInfo& ReadIniFileAction() { return TReadIniFileAction::Class(); }

}  // namespace Norvik::FilePackage
