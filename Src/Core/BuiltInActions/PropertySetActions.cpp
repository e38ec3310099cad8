// The actions that define a property set, and that read and change its values.

#include "Core/BuiltInActions/PropertySetBaseAction.h"
#include "Core/BuiltInActions/Registration.h"
#include "Platform/Rtl/Convert.h"

namespace Norvik::Core {
namespace {

// Owns a property set and gives it the list of properties to leave out. The list is applied once
// after loading and again when the action runs.
class TCZPropertySetDefineAction final : public TDefineObjectAction {
  CZ_CLASS(TCZPropertySetDefineAction, TDefineObjectAction)
 public:
  TStringList ExcludedProperties;

  // The base class keeps a reference to `Kind`, not a copy, so `Kind` has to outlive the action.
  // As a static member it does.
  TCZPropertySetDefineAction() : TDefineObjectAction(Kind) {}

  void Loaded() override {
    Inherited::Loaded();
    // Applies the exclusions at load time, so the set has them before the action has run. A
    // project may hold the action without an object, hence the check.
    if (GetObject()) Define();
  }

 protected:
  bool Define() override {
    // Needs an object: `Loaded` checks for one, and the base class's `Execute` fails before it
    // gets here without one. `AddChildObject` has let in only an object of the property set
    // category.
    GetObject().As<IPropertySet>()->SetExcludedProperties(ExcludedProperties);
    return true;
  }

 private:
  static constexpr TKind Kind{PropertySetCategory, u"Property set name is blank",
                              u"Property set object is nil - have you set the property set name?",
                              u"PropertySet names cannot contain spaces."};
};

void TCZPropertySetDefineAction::Describe(TClassBuilder<TCZPropertySetDefineAction>& self) {
  using T = TCZPropertySetDefineAction;
  self.StoredAs(u"action.propertyset.define")
      .Action({.Name = u"PropertySet define", .HelpTopic = 4690, .QuickHelp = u"PropertySets.html"});
  // Goes through the setter, so a name read from a project also gets its "Copy_of_" prefix when
  // another object has it.
  self.Property(u"PropertySetName", &T::GetObjectName, &T::SetObjectName);
  CZ_PROPERTY(self, ExcludedProperties);
}

// Adds a whole number to a property whose text is a number: "5" with an `IncrementBy` of 1 becomes
// "6". A negative `IncrementBy` counts down.
class TCZPropertySetIncAction final : public TPropertySetBaseAction {
  CZ_CLASS(TCZPropertySetIncAction, TPropertySetBaseAction)
 public:
  String TheProperty;
  int32_t IncrementBy{1};

  String GetFormattedDescription() const override {
    return u"PropertySet [ " + PropertySetName + u" ] increment [ " + TheProperty + u" ]";
  }

 protected:
  bool DoPropertySetOperation(IPropertySet& set) override;
};

void TCZPropertySetIncAction::Describe(TClassBuilder<TCZPropertySetIncAction>& self) {
  self.StoredAs(u"action.propertyset.incvalue").Action({.Name = u"PropertySet increment value", .HelpTopic = 4760});
  CZ_PROPERTIES(self, TheProperty, IncrementBy);
}

bool TCZPropertySetIncAction::DoPropertySetOperation(IPropertySet& set) {
  const std::optional<String> name = TryExpandExpression(u"The Property", TheProperty);
  if (!name) return false;
  // A name that the set doesn't offer, its id and name included, changes nothing and still counts
  // as success.
  if (!ValueNames(set).Contains(*name)) return true;

  const String text = set.GetPropertyAsString(*name, TIfUnknown::Ignore);
  // The sum is made in 64 bits, so that it can pass the 32-bit range without wrapping and be
  // caught below.
  int64_t value = IncrementBy;
  try {
    value += StrToInt(text);
  } catch (const EConvertError& error) {
    return Fail(u"Error converting property value \"" + text + u"\" to integer: " + error.Message());
  }
  // 2147483647 plus 1 gives 2147483648, which is refused here before the property is touched. The
  // exception is logged by the base class's `Execute`, which fails the action.
  if (!std::in_range<int32_t>(value)) throw ERangeError(u"Integer overflow");
  set.SetPropertyAsString(*name, IntToStr(value), TIfUnknown::Ignore);
  SendMessage(u"Property " + *name + u" is now " + IntToStr(value));
  return true;
}

class TCZPropertySetLogAction final : public TPropertySetBaseAction {
  CZ_CLASS(TCZPropertySetLogAction, TPropertySetBaseAction)
 protected:
  bool DoPropertySetOperation(IPropertySet& set) override {
    for (const String& name : ValueNames(set)) {
      SendMessage(u"Property " + name + u" is set to " + set.GetPropertyAsString(name, TIfUnknown::Ignore));
    }
    return true;
  }
};

void TCZPropertySetLogAction::Describe(TClassBuilder<TCZPropertySetLogAction>& self) {
  self.StoredAs(u"action.propertyset.logvalues").Action({.Name = u"PropertySet log current values", .HelpTopic = 4770});
}

class TCZPropertySetSetValuesAction final : public TPropertySetBaseAction {
  CZ_CLASS(TCZPropertySetSetValuesAction, TPropertySetBaseAction)
 public:
  TStringList ValuesToSet;
  TStringList SetValuesTo;

 protected:
  bool DoPropertySetOperation(IPropertySet& set) override {
    // Counts the selected lines. A line whose name the set doesn't offer is counted too, though
    // `AssignValues` passes over it.
    const String count = IntToStr(std::ssize(SelectedLines(ValuesToSet)));
    SendMessage(u"Setting " + count + u" property values on PropertySet " + set.GetName());
    return AssignValues(set, ValuesToSet, SetValuesTo);
  }
};

void TCZPropertySetSetValuesAction::Describe(TClassBuilder<TCZPropertySetSetValuesAction>& self) {
  self.StoredAs(u"action.propertyset.setvalues").Action({.Name = u"PropertySet assign properties", .HelpTopic = 4780});
  CZ_PROPERTIES(self, ValuesToSet, SetValuesTo);
}

// Joins the values of the chosen properties into one text, between a prefix and a suffix, and puts
// it in a variable. Each value can be padded on the left to a minimum length.
class TCZPropertySetToVariableAction final : public TPropertySetBaseAction {
  CZ_CLASS(TCZPropertySetToVariableAction, TPropertySetBaseAction)
 public:
  // Each line is a plain property name, used as it stands. These aren't the "name=True" lines that
  // `AssignValues` reads.
  TStringList ChosenProperties;
  String CZVariable;
  String Prefix;
  String Suffix;
  String Separator;
  String PadLength;
  String PadCharacter;

  String GetFormattedDescription() const override {
    return u"PropertySet  [ " + PropertySetName + u" ] To Variable [ " + CZVariable + u" ]";
  }

 protected:
  bool Validate(ICZActionValidationError& error) override {
    // A pad length needs a character to pad with. A character without a length is accepted, and
    // pads nothing.
    if (PadLength.empty() || !PadCharacter.empty()) return true;
    error.AddError(u"Pad Character", u"A Pad Character must be specified");
    return false;
  }
  bool DoPropertySetOperation(IPropertySet& set) override;
};

void TCZPropertySetToVariableAction::Describe(TClassBuilder<TCZPropertySetToVariableAction>& self) {
  self.StoredAs(u"action.propertyset.tovariable").Action({.Name = u"PropertySet to Variable", .HelpTopic = 4790});
  CZ_PROPERTY(self, ChosenProperties);
  CZ_PROPERTY(self, CZVariable).NamesVariable();
  CZ_PROPERTIES(self, Prefix, Suffix, Separator, PadLength, PadCharacter);
}

bool TCZPropertySetToVariableAction::DoPropertySetOperation(IPropertySet& set) {
  // Expands one of the pad settings, which may be blank. False means that the expansion failed and
  // the action must stop.
  const auto expand = [this](StringView label, StringView text, std::optional<String>& result) {
    result = TryExpandExpression(label, text, TIfBlank::Allow);
    return result.has_value();
  };
  std::optional<String> padLength, pad;
  // The prefix, the separators and the suffix keep their records in the value that is handed on, so that a piece of
  // it is judged by what its own start was written with; the prefix starts it, and is judged as a list's items are.
  const std::optional<Os::TTracedText> prefix = TryExpandTraced(u"Prefix", Prefix);
  if (!prefix || !TryGuardItems({&*prefix, 1})) return false;
  const std::optional<Os::TTracedText> separator = TryExpandTraced(u"Separator", Separator);
  const std::optional<Os::TTracedText> suffix = TryExpandTraced(u"Suffix", Suffix);
  if (!separator || !suffix || !expand(u"Pad Length", PadLength, padLength) ||
      !expand(u"Pad Character", PadCharacter, pad)) {
    return false;
  }
  if (CZVariable.empty()) return Fail(u"CZ Variable has not been set");

  // Without a pad character, or with a length that isn't a number, the width is 0 and values stay
  // as they are.
  const int width = pad->empty() ? 0 : TryStrToInt(*padLength).value_or(0);
  // A value keeps the record that it was set with; the pieces are joined once, so that the cost is that of the text.
  std::vector<Os::TTracedText> pieces{*prefix};
  // With prefix "[", separator ",", suffix "]" and the values "a" and "b", the pieces are "[",
  // "a", ",", "b", "]", and the text is "[a,b]".
  for (const String& name : ChosenProperties) {
    Os::TTracedText value = set.GetPropertyTraced(name);
    // With width 5 and pad "0", the value "42" becomes "00042"; a longer value isn't cut. Only the
    // first character of the pad text is used, and it exists because an empty pad text has made
    // the width 0.
    if (std::ssize(value) < width) value = Os::TTracedText::Data(String(width - value.size(), pad->front())) + value;
    // The prefix is already in `pieces`, even when it is empty, so a size of 1 means that no value
    // has been added yet and no separator is due.
    if (pieces.size() > 1) pieces.push_back(*separator);
    pieces.push_back(std::move(value));
  }
  pieces.push_back(*suffix);
  const Os::TTracedText text = Os::TTracedText::Join(pieces, {});
  SetTracedVariable(CZVariable, text);
  SendMessage(CZVariable + u" set to " + text.Text());
  return true;
}

}  // namespace

// The classes above are local to this file; these functions give the rest of the program their
// class information.
const TClassInfo& PropertySetDefineAction() { return TCZPropertySetDefineAction::Class(); }
const TClassInfo& PropertySetIncAction() { return TCZPropertySetIncAction::Class(); }
const TClassInfo& PropertySetLogAction() { return TCZPropertySetLogAction::Class(); }
const TClassInfo& PropertySetSetValuesAction() { return TCZPropertySetSetValuesAction::Class(); }
const TClassInfo& PropertySetToVariableAction() { return TCZPropertySetToVariableAction::Class(); }

}  // namespace Norvik::Core
