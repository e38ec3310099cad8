#pragma once

// A property's value as the text that files hold.

#include "Core/Classes/Persistent.h"

namespace Norvik::Core {

/// Enumerations by name, sets as "[a,b]", Booleans as "True" and "False", floats and dates as numbers of 15 digits,
/// a string list as its text. An object, and a variant that has no text, give empty text.
String ValueToString(const TTypeInfo& type, const Variant& value);

/// Never fails: a getter that raises gives empty text.
String GetPropAsString(TPersistent& object, const TPropertyInfo& property);

/// Lenient, since files are old or written by hand: an unreadable integer sets 0, and an unreadable Boolean or an
/// unknown enumeration name changes nothing. An unreadable float or set raises `EConvertError`.
void SetPropAsString(TPersistent& object, const TPropertyInfo& property, StringView text);

/// The published properties, in the declared order or by name.
enum class TPropertyOrder { Declared, ByName };
std::vector<const TPropertyInfo*> GetPropertyList(const TPersistent& object, TPropertyOrder order);

}  // namespace Norvik::Core
