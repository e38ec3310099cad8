#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "Core/Classes/Attachments.h"
#include "Platform/Rtl/Enum.h"
#include "Platform/Rtl/StringList.h"
#include "Platform/Rtl/Variant.h"

namespace Norvik::Crypto {
enum class TPassPhrase;
}

namespace Norvik::Core {

class TClassInfo;
class TPersistent;

/// What a property holds, and after the colon how its value travels in a variant.
enum class TTypeKind {
  Integer,      // up to 32 bits: an integer of that width
  Int64,        // Int64
  Character,    // a text of one character
  Boolean,      // Boolean
  Enumeration,  // the ordinal, as Integer
  Set,          // one bit for each ordinal, as Int64
  Float,        // Single, Double or Date
  Text,         // Text
  Strings,      // a `TStringList`: its text
  Variant,      // itself
  Object,       // Object; never stored, since such objects travel as children
};

struct TTypeInfo {
  TTypeKind Kind;
  /// The declared name, which files hold and compare: "string", "Integer", "TStrings", an enumeration's name.
  String Name;
  /// The variant type of a value.
  TVarType VarType{TVarType::Empty};
  /// The names of an enumeration, or of a set's members.
  const TEnumInfo* Enum{nullptr};
  /// The class of an object, when that has a table.
  const TClassInfo& (*Class)() = nullptr;
};

/// How a row reaches its value in an object.
class IPropertyAccess {
 public:
  virtual ~IPropertyAccess() = default;
  virtual Variant Get(TPersistent& object) const = 0;
  virtual void Set(TPersistent& object, const Variant& value) const = 0;
  /// The same as `Set` with the text as a variant, which a text member takes without the detour.
  virtual void SetText(TPersistent& object, StringView text) const { Set(object, Variant(text)); }
  /// The list itself, when the row is a string list that lives in the object.
  virtual TStringList* Strings(TPersistent& object) const = 0;
  /// The text itself, when the row is a text that lives in the object.
  virtual const String* Text(TPersistent& /*object*/) const { return nullptr; }
};

/// One row of a class's table. An object that is passed in must be of the row's class.
struct TPropertyInfo {
  StringView Name;
  TTypeInfo Type;
  /// The class that declares the row.
  const TClassInfo* Owner{nullptr};
  std::shared_ptr<const IPropertyAccess> Access;
  bool IsWritable{true};
  /// A property that is not published is never stored, and scripts see it only when it is exposed.
  bool IsPublished{true};

  /// The ordinal that writers leave out. It says nothing about the value that a new object has.
  std::optional<int64_t> Default;
  /// When set, the property is written only while this holds.
  std::function<bool(TPersistent&)> StoredIf;
  /// Written whatever `Default` and `StoredIf` say.
  bool IsForced{false};
  /// When set, files hold the value enciphered under this pass phrase.
  std::optional<Crypto::TPassPhrase> PassPhrase;
  /// A value that a file holds as no cipher text, as older files did, is read as the clear text that it is.
  bool AcceptsClearText{false};
  /// The value lands in a child object, which a block of the file may bring after the value's line, in place of the
  /// one that took it. Readers set it once the object's children are read, so that the order of the lines means
  /// nothing.
  bool LandsInChild{false};

  /// Scripts see the property whatever its class exposes.
  bool IsExposed{false};
  /// The name under which scripts see it, unless empty.
  StringView ScriptAlias;

  TAttachments Attachments;

  Variant GetValue(TPersistent& object) const { return Access->Get(object); }
  /// Converts the value to the property's type. Raises when it does not fit or the property is read-only.
  void SetValue(TPersistent& object, const Variant& value) const;
  /// The same for a text, for a row of that kind.
  void SetText(TPersistent& object, StringView text) const;
  TStringList* GetStrings(TPersistent& object) const { return Access->Strings(object); }

  /// Whether files can hold the property at all: it is published, writable and no object.
  bool IsStorable() const { return IsPublished && IsWritable && Type.Kind != TTypeKind::Object; }
  /// Whether it is storable and its stored condition lets it be written now.
  bool IsStored(TPersistent& object) const;
  /// Whether a writer leaves `value` out, for being the declared default or an empty text or list.
  bool IsOmitted(const Variant& value) const;
};

}  // namespace Norvik::Core
