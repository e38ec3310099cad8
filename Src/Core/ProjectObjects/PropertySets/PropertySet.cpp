/*
 * Gives access by name and as text to the published properties of a class. FindOffered decides
 * which properties count, by joining the class table with the exclusion list, and reading, writing
 * and checking all start from it. Writing with Raise first asks CanAcceptValue, which a derived
 * set may override, and only then converts the text. Traced values take the same path and leave a
 * record beside the value, which is compared with the current text when it is read back.
 */
#include "Core/ProjectObjects/PropertySets/PropertySet.h"

#include "Core/Classes/PropertyText.h"
#include "Core/Classes/ValueTraits.h"
#include "Core/ScriptObjects/MethodInfo.h"
#include "Platform/Rtl/Convert.h"
#include "Platform/Text/StringUtils.h"

namespace Norvik::Core {

const TPropertySetKind& TPropertySetKind::Of(const TClassInfo& type) {
  const auto* kind = type.Head().Attachments.Find<TPropertySetKind>();
  // TypeName comes through here unless a class overrides it, so a class without a kind raises as
  // soon as it is asked for its type name.
  if (!kind) throw EPropertySetException(u"Invalid property set type : " + type.ClassName());
  return *kind;
}

TAcceptance TAcceptance::Of(const TTypeInfo& type, StringView value) {
  switch (type.Kind) {
    case TTypeKind::Integer: {
      const auto [least, most] = IntegerRange(type.VarType);
      // The text is read as 64 bits first and then held against the range. For a type that holds 0
      // to 255, "300" is a number but is refused, and the range goes along for the message.
      const std::optional<int64_t> number = TryStrToInt64(value);
      return {number && *number >= least && *number <= most, u"Integer", std::pair(least, most)};
    }
    case TTypeKind::Int64: return {TryStrToInt64(value).has_value(), u"Int64"};
    case TTypeKind::Character: return {StrIsChr(value), u"Char"};
    // Empty text is accepted for a Boolean.
    case TTypeKind::Boolean: return {value.empty() || StrIsBool(value), u"Boolean"};
    case TTypeKind::Float: return {StrIsFloat(value), u"Float"};
    case TTypeKind::Text: return {true, u"String"};
    // A variant takes any text, and other kinds are not accepted. Neither gets a type name, so
    // RequireAcceptable raises for neither.
    default: return {type.Kind == TTypeKind::Variant};
  }
}

void TCZPropertySetObject::Describe(TClassBuilder<TCZPropertySetObject>& self) {
  using T = TCZPropertySetObject;
  // Scripts pass a Boolean where the methods take a TIfUnknown, and these two lambdas translate
  // it.
  const auto get = [](T& set, StringView name, bool raises) {
    return set.GetPropertyAsString(name, raises ? TIfUnknown::Raise : TIfUnknown::Ignore);
  };
  const auto put = [](T& set, StringView name, StringView value, bool raises) {
    set.SetPropertyAsString(name, value, raises ? TIfUnknown::Raise : TIfUnknown::Ignore);
  };
  self.ExposeMethods({});
  self.Row(ScriptMethod(u"TypeName", &T::TypeName).Published());
  self.Row(ScriptMethod(u"HasProperty", &T::HasProperty, u"APropertyName").Published());
  self.Row(ScriptMethod(u"GetPropertyAsString", get, u"APropertyName, RaiseExceptions").Published());
  self.Row(ScriptMethod(u"SetPropertyAsString", put, u"AName, Value, RaiseExceptions").Published());
}

String TCZPropertySetObject::GetPropertyAsString(StringView name, TIfUnknown ifUnknown) {
  if (const TPropertyInfo* property = FindOffered(name)) return GetPropAsString(*this, *property);
  // FindOffered also gives null for an excluded name, so the two cases are told apart here. This
  // comes before the test for Ignore, so an excluded name raises in either mode.
  if (IsExcluded(name)) throw EPropertySetException(u"Property " + name + u" is excluded from this property set.");
  if (ifUnknown == TIfUnknown::Ignore) return {};
  throw EPropertySetException(u"Object does not have a property named : " + name);
}

void TCZPropertySetObject::SetPropertyAsString(StringView name, StringView value, TIfUnknown ifUnknown) {
  const TPropertyInfo* property = FindOffered(name);
  if (!property) return;
  if (ifUnknown == TIfUnknown::Raise) RequireAcceptable(name, value);
  SetPropAsString(*this, *property, value);
}

void TCZPropertySetObject::RequireAcceptable(StringView name, StringView value) {
  const TAcceptance acceptance = CanAcceptValue(name, value);
  if (acceptance.IsAccepted || acceptance.TypeName.empty()) return;
  // The value is left out, which the caller has.
  String message = u"The property " + name + u" needs a value of type " + acceptance.TypeName;
  // For an integer property Build that holds 0 to 65535 the message ends in "type Integer from 0
  // to 65535".
  if (acceptance.Range)
    message += u" from " + IntToStr(acceptance.Range->first) + u" to " + IntToStr(acceptance.Range->second);
  throw EPropertySetException(message);
}

void TCZPropertySetObject::SetPropertyTraced(StringView name, const Os::TTracedText& value, TIfUnknown ifUnknown) {
  // Comes first, so that a refused value raises before the records are touched.
  SetPropertyAsString(name, value.Text(), ifUnknown);
  const auto lock = Lock();
  if (value.Trace()) {
    FRecords.insert_or_assign(AnsiLowerCase(name), value);
  } else {
    // A value without a trace must drop the earlier record, which belongs to the value just
    // replaced.
    FRecords.erase(AnsiLowerCase(name));
  }
}

Os::TTracedText TCZPropertySetObject::GetPropertyTraced(StringView name) {
  String text = GetPropertyAsString(name, TIfUnknown::Ignore);
  const auto lock = Lock();
  // A value that was set again without a record, or converted as it was set, is no longer the text recorded.
  const auto record = FRecords.find(AnsiLowerCase(name));
  // An integer property that was set with "007" reads back as "7", so its record no longer
  // matches. The comparison also covers a write by another thread between the reading of the text
  // and the lock.
  if (record == FRecords.end() || record->second.Text() != text) return Os::TTracedText::Data(std::move(text));
  return record->second;
}

TAcceptance TCZPropertySetObject::CanAcceptValue(StringView name, StringView value) {
  const TPropertyInfo* property = FindOffered(name);
  return property ? TAcceptance::Of(property->Type, value) : TAcceptance();
}

String TCZPropertySetObject::GetPropertyAlias(StringView name) const {
  // Looks in the class table and not through FindOffered, so an excluded property still has its
  // alias. A name without one comes back as it was given.
  const TPropertyInfo* property = ClassType().FindProperty(name);
  const auto* alias = property ? property->Attachments.Find<TPropertyAlias>() : nullptr;
  return String(alias ? alias->Alias : name);
}

bool TCZPropertySetObject::IsExcluded(StringView name) const {
  const auto lock = Lock();
  return FExcluded->Lines.Contains(name);
}

const TPropertyInfo* TCZPropertySetObject::FindOffered(StringView name) const {
  const TPropertyInfo* property = ClassType().FindProperty(name);
  return property && property->IsPublished && !IsExcluded(name) ? property : nullptr;
}

TStringList TCZPropertySetObject::OfferedNames(TOptionProperties options) const {
  TStringList names;
  // The qualifier is needed because the member function of the same name hides the one in the
  // namespace.
  for (const TPropertyInfo* property : Core::GetPropertyList(*this, TPropertyOrder::ByName)) {
    // Rows marked as options are dropped only on request, while excluded names are dropped in both
    // modes.
    const bool isLeftOut = options == TOptionProperties::Exclude && property->Attachments.Find<TOptionProperty>();
    if (!isLeftOut && !IsExcluded(property->Name)) names.Add(property->Name);
  }
  return names;
}

}  // namespace Norvik::Core
