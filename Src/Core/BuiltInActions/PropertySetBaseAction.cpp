/*
 * Runs the work of a derived action on a property set that is found by name and held meanwhile.
 * The static helpers decide which properties and which lines of a choice list count, and
 * `AssignValues` combines them to expand, check and set the chosen values.
 */
#include "Core/BuiltInActions/PropertySetBaseAction.h"

#include "Platform/Rtl/Convert.h"

namespace Norvik::Core {

void TPropertySetBaseAction::Describe(TClassBuilder<TPropertySetBaseAction>& self) {
  self.Action({.QuickHelp = u"PropertySets.html"});
  CZ_PROPERTY(self, PropertySetName);
}

bool TPropertySetBaseAction::Execute() {
  return WithObject([this](IProjectObject& object) {
    try {
      // Expanded before the operation, which may ask for it through `GetExpandedPropertySetName`.
      // The set itself was looked up by the unexpanded name.
      FExpandedName = ExpandExpression(PropertySetName);
      return DoPropertySetOperation(dynamic_cast<IPropertySet&>(object));
    } catch (const EFailAction&) {
      // Passes on unchanged; the handler below would log it as an ordinary error.
      throw;
    } catch (const std::exception& error) {
      return Fail(u"An error occured : " + ExceptionMessage(error));
    }
  });
}

TStringList TPropertySetBaseAction::ValueNames(IPropertySet& set) {
  TStringList all, names;
  all.SetCommaText(set.GetPropertyList());
  for (const String& name : all) {
    if (name != u"ObjectID" && name != u"Name") names.Add(name);
  }
  return names;
}

TTextSet TPropertySetBaseAction::KnownNames(IPropertySet& set) {
  const TStringList names = ValueNames(set);
  return {names.begin(), names.end()};
}

std::vector<int> TPropertySetBaseAction::SelectedLines(const TStringList& choices) {
  std::vector<int> indexes;
  for (int index = 0; index < choices.Count(); ++index) {
    // The lines "A=True", "B=False" and "C=True" give the indexes 0 and 2. A value that can't be
    // read as a boolean doesn't select its line.
    if (TryStrToBool(choices.ValueAt(index)).value_or(false)) indexes.push_back(index);
  }
  return indexes;
}

bool TPropertySetBaseAction::AssignValues(IPropertySet& set, const TStringList& choices, const TStringList& values) {
  const TTextSet known = KnownNames(set);
  for (const int index : SelectedLines(choices)) {
    const String name = choices.NameAt(index);
    // A path may be built on the value: it keeps its record, and is judged as a list's items are.
    const std::optional<Os::TTracedText> value =
        TryExpandTraced(name, index < values.Count() ? values[index] : String());
    if (!value || !TryGuardItems({&*value, 1})) return false;
    // Comes after the expansion, so a bad expression stops the action even when the set doesn't
    // offer the name. Properties set by earlier lines keep their new values after such a stop.
    if (!known.contains(name)) continue;
    try {
      set.SetPropertyTraced(name, *value, TIfUnknown::Raise);
    } catch (const std::exception& error) {
      return Fail({u"Error setting " + name + u" to " + value->Text(), ExceptionMessage(error)});
    }
    SendMessage(u"Property " + name + u" set to " + value->Text());
  }
  return true;
}

}  // namespace Norvik::Core
