#pragma once

#include <unordered_map>

#include "Core/ProjectObjects/GuardedObject.h"
#include "Core/ScriptObjects/StringsObject.h"
#include "Core/Variables/Expressions/ExpressionObjects.h"
#include "Platform/Files/TracedText.h"

namespace Norvik::Core {

CZ_EXCEPTION(EPropertySetException, Exception);

/// A class of property set names its kind in its table: `self.With(TPropertySetKind{...})`.
struct TPropertySetKind {
  StringView TypeName;

  /// Raises for a class that names none.
  static const TPropertySetKind& Of(const TClassInfo& type);
};

/// Attached to a row that steers its set and is no value of its own.
struct TOptionProperty {};
/// Attached to a row that is shown under another name.
struct TPropertyAlias {
  StringView Alias;
};

/// Whether a name that the set does not offer raises, and in setting also a value that its property cannot hold.
enum class TIfUnknown { Ignore, Raise };
enum class TOptionProperties { Include, Exclude };

struct TAcceptance {
  bool IsAccepted{false};
  /// The property's type, for a message. Empty when there is no such property.
  StringView TypeName;
  /// The values that an integer property holds.
  std::optional<std::pair<int64_t, int64_t>> Range;

  static TAcceptance Of(const TTypeInfo& type, StringView value);
};

/// A named group of typed values, which are the published properties of its class. Property names ignore case. Any
/// thread may read and write the values.
class TCZPropertySetObject : public TGuardedProjectObject, public IExpressionPropertySet {
  CZ_CLASS(TCZPropertySetObject, TGuardedProjectObject)
 public:
  virtual String TypeName() const { return String(TPropertySetKind::Of(ClassType()).TypeName); }

  /// The properties that this set does not offer: reading one raises, and writing one does nothing.
  const Ref<IStringsObject>& GetExcludedProperties() const { return FExcluded; }
  void SetExcludedProperties(const TStringList& names) { Write(FExcluded->Lines, names); }

  bool HasProperty(StringView name) override { return FindOffered(name); }
  virtual String GetPropertyAsString(StringView name, TIfUnknown ifUnknown = TIfUnknown::Raise);
  /// With `Raise`, text that the property cannot hold raises and changes nothing; with `Ignore` it is read as files
  /// are, leniently: text that is no number sets 0. A name that the set does not offer does nothing.
  virtual void SetPropertyAsString(StringView name, StringView value, TIfUnknown ifUnknown = TIfUnknown::Raise);
  virtual TAcceptance CanAcceptValue(StringView name, StringView value);
  /// Sets a value that a step expanded, as `SetPropertyAsString` does, and keeps its record beside it
  /// (Platform/Files/TracedText.h), so that a path that a piece of it leads is judged by what it was written with.
  void SetPropertyTraced(StringView name, const Os::TTracedText& value, TIfUnknown ifUnknown = TIfUnknown::Raise);
  /// The value with the record that it was set with, for as long as it is that text; other values are data.
  Os::TTracedText GetPropertyTraced(StringView name) override;
  String GetPropertyAlias(StringView name) const;

  /// The offered names in alphabetical order; the last two give them as comma text.
  std::vector<String> GetMemberNames() final { return OfferedNames(TOptionProperties::Include).Lines(); }
  virtual String GetPropertyList() { return GetPropertyListEx(TOptionProperties::Include); }
  String GetPropertyListEx(TOptionProperties options) const { return OfferedNames(options).GetCommaText(); }

  String GetCategory() const final { return String(PropertySetCategory); }
  void Reset() override {}
  /// The set in one line.
  String ToString() override { throw EPropertySetException(u"ToString not implemented"); }
  String GetPropertyText(StringView name) final { return GetPropertyAsString(name, TIfUnknown::Ignore); }

 protected:
  /// Raises when the set has the property and it cannot hold the text, as `CanAcceptValue` tells.
  void RequireAcceptable(StringView name, StringView value);

 private:
  bool IsExcluded(StringView name) const;
  const TPropertyInfo* FindOffered(StringView name) const;
  TStringList OfferedNames(TOptionProperties options) const;

  const Ref<IStringsObject> FExcluded{New<TStringsObject>()};
  /// The values that were set with a record, by their lower-cased names.
  std::unordered_map<String, Os::TTracedText> FRecords;
};
using IPropertySet = TCZPropertySetObject;

}  // namespace Norvik::Core
