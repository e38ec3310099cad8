#pragma once

// How a script reads, calls and writes the members of any object. The empty name is the default member.

#include "Platform/Automation/DispatchTable.h"
#include "Platform/VBScript/Values.h"

namespace Norvik::VBScript {

enum class TAssignment { Let, Set };

/// An object of the language. Within a script its errors keep their numbers, which they would not through `IDispatch`.
class TScriptObject : public virtual IInterface {
 public:
  virtual StringView TypeName() const = 0;
  virtual Variant GetMember(StringView name, TScriptMethodArgs arguments) = 0;
  /// The value is the last argument.
  virtual void PutMember(StringView name, TScriptMethodArgs arguments, TAssignment how) = 0;
};

/// One whose members are a table.
class TLibraryObject : public TInterfacedDispatchWrapper, public TScriptObject {
 public:
  Variant GetMember(StringView name, TScriptMethodArgs arguments) override;
  void PutMember(StringView name, TScriptMethodArgs arguments, TAssignment how) override;

 private:
  const TDispatchRow& RowOf(StringView name) const;
};

Variant GetMember(const Variant& object, StringView name, TScriptMethodArgs arguments);
void PutMember(const Variant& object, StringView name, TScriptMethodArgs arguments, TAssignment how);

/// `name` is only for messages.
Variant GetHostMember(IDispatch& object, TDispID id, StringView name, TScriptMethodArgs arguments);
void PutHostMember(IDispatch& object, TDispID id, StringView name, TScriptMethodArgs arguments, TAssignment how);

/// `value(indexes)`: an element of an array, or the default member of an object.
Variant GetIndexed(const Variant& value, StringView name, TScriptMethodArgs indexes);
/// The value is the last argument.
void PutIndexed(Variant& value, StringView name, TScriptMethodArgs arguments, TAssignment how);

/// What `For Each` walks through.
class TEnumerator {
 public:
  explicit TEnumerator(Variant group);
  std::optional<Variant> Next();

 private:
  const Variant FGroup;
  StringView FItemMember;
  int32_t FCount{0};
  int32_t FIndex{0};
};

/// Whether a callee has put another value into an argument.
bool IsChanged(const Variant& before, const Variant& after);

/// The arguments of a call between script and host, converted for the callee. What the callee leaves in one that is
/// passed by reference goes back with `WriteBack`.
class TConvertedArguments {
 public:
  using TConversion = Variant (*)(Variant);

  TConvertedArguments(TScriptMethodArgs arguments, TConversion convert);
  TScriptMethodArgs Get() { return FArguments; }
  void WriteBack(TConversion convert);

 private:
  TScriptMethodArgs FOriginals;
  std::vector<Variant> FBefore, FAfter, FArguments;
};

}  // namespace Norvik::VBScript
