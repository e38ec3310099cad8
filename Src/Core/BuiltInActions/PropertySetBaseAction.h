#pragma once

#include "Core/BuiltInActions/ObjectActions.h"
#include "Core/ProjectObjects/PropertySets/PropertySet.h"
#include "Platform/Rtl/TextMap.h"

namespace Norvik::Core {

/// The base of the actions that work on a property set.
class TPropertySetBaseAction : public TProjectObjectAction {
  CZ_CLASS(TPropertySetBaseAction, TProjectObjectAction)
 public:
  String PropertySetName;

  /// The properties that actions work on: all that the set offers but its id and name.
  static TStringList ValueNames(IPropertySet& set);
  /// The same names, to be looked up: a set of many thousand properties costs each name the same.
  static TTextSet KnownNames(IPropertySet& set);

 protected:
  /// The set is held meanwhile. Any exception but `EFailAction` is logged, and fails the action.
  virtual bool DoPropertySetOperation(IPropertySet& set) = 0;
  bool Execute() override;

  /// Known once the operation runs.
  const String& GetExpandedPropertySetName() const { return FExpandedName; }
  /// Gives each property that a "name=True" line of `choices` selects the expanded line of `values` at that index.
  /// It stops at the first failure, which it logs.
  bool AssignValues(IPropertySet& set, const TStringList& choices, const TStringList& values);
  /// The indexes of the lines that select a property.
  static std::vector<int> SelectedLines(const TStringList& choices);

 private:
  TSubject Subject() const final { return {PropertySetName, PropertySetCategory, u"Property set"}; }

  String FExpandedName;
};

}  // namespace Norvik::Core
