/*
 * Carries out the calls and property accesses that scripts make by member id. The id is looked up
 * in the wrapper's member list, the kind of row found decides what happens, and Source supplies
 * the object to work on. Results of methods and indexed getters pass through CallForScript and
 * plain properties through ReadProperty; both give a returned object a dispatch wrapper. An
 * unknown id or an unfit type comes back as a result code, while a vanished object raises.
 */
#include "Core/ScriptObjects/DispatchWrapper.h"

#include "Core/ScriptObjects/DispatchWrapperData.h"
#include "Core/ScriptObjects/MethodInfo.h"
#include "Core/ScriptObjects/ScriptingService.h"
#include "Core/ScriptObjects/StringsObject.h"

namespace Norvik::Core {
namespace {

bool HoldsNothing(const Variant& value) {
  return value.IsEmpty() || value.IsNull() || (value.IsObject() && !value.AsObject());
}

// Compares families and converts nothing: an integer passes for a Float or a Character, but a text
// such as "5" is refused for an Integer. A Variant parameter takes anything.
bool IsCompatible(const Variant& argument, const TTypeInfo& parameter) {
  switch (parameter.Kind) {
    case TTypeKind::Integer:
    case TTypeKind::Int64:
    case TTypeKind::Boolean:
    case TTypeKind::Enumeration:
    case TTypeKind::Set: return argument.IsInteger() || argument.Type() == TVarType::Boolean;
    case TTypeKind::Float: return argument.IsInteger() || argument.IsFloat() || argument.Type() == TVarType::Date;
    case TTypeKind::Character: return argument.IsText() || argument.IsInteger();
    case TTypeKind::Text: return argument.IsText();
    case TTypeKind::Strings:
    case TTypeKind::Object: return argument.IsObject() || HoldsNothing(argument);
    case TTypeKind::Variant: break;
  }
  return true;
}

/// An object that nobody else holds was made for this call, so it is the script's to keep.
Variant WrapResult(Variant value, TOwnership ownership) {
  // The variant is emptied and the temporary dies with this statement, so a count of 1 below means
  // that this reference is the last one. A copy left in `value` would spoil the test.
  const Ref<IInterface> object = std::exchange(value, {}).AsObject();
  if (object && object->GetRefCount() == 1) ownership = TOwnership::Owned;
  return CoreScriptingService().GetDispatchWrapper(object, ownership);
}

Variant CallForScript(const TScriptCallable& callable, TPersistent* object, TScriptMethodArgs arguments,
                      TOwnership ownership = TOwnership::Borrowed) {
  Variant result = callable.Invoke(object, arguments);
  const std::optional<TTypeInfo>& type = callable.Signature().Result;
  // A procedure, an empty result and a set all reach the script as Null.
  if (!type || result.IsEmpty() || type->Kind == TTypeKind::Set) return Variant::Null();
  if (result.IsObject()) return WrapResult(std::move(result), ownership);
  if (type->Kind == TTypeKind::Float) return result.AsDouble();
  // A result of 5 is passed on through AsInteger, but 3000000000 exceeds the 32-bit maximum of
  // 2147483647 and keeps its wider form.
  if (type->Kind == TTypeKind::Integer && std::in_range<int32_t>(result.AsInt64())) return result.AsInteger();
  return result;
}

THResult CallMethod(const TMethodInfo& method, TPersistent* object, TScriptMethodArgs arguments, Variant& result) {
  const TMethodSignature& signature = method.Callable.Signature();
  // Invoke relies on this check of the count. A mismatch raises when there are no arguments at all
  // and otherwise returns a code.
  if (!signature.Arity.Allows(arguments.size())) {
    if (arguments.empty()) throw EArgumentException(u"Parameter count mismatch");
    return DISP_E_BADPARAMCOUNT;
  }
  // The other member types take all arguments as one, so their Parameters have no entry per
  // argument to compare with.
  if (signature.MemberType == TMemberType::mtRttiMember) {
    for (size_t i = 0; i < arguments.size(); ++i) {
      if (!IsCompatible(arguments[i].Target(), signature.Parameters[i].Type)) return DISP_E_TYPEMISMATCH;
    }
  }
  const bool isConstructor = method.Kind == TMethodKind::Constructor;
  // What a constructor returns is owned whatever its reference count; for other methods WrapResult
  // decides by the count.
  result = CallForScript(method.Callable, object, arguments, isConstructor ? TOwnership::Owned : TOwnership::Borrowed);
  return S_OK;
}

Variant ReadProperty(const TPropertyInfo& property, TPersistent& object) {
  if (property.Type.Kind == TTypeKind::Strings) return WrapStringsProperty(object, property);
  Variant value = property.GetValue(object);
  if (value.IsObject()) return WrapResult(std::move(value), TOwnership::Borrowed);
  return value;
}

THResult WriteProperty(const TPropertyInfo& property, TPersistent& object, const Variant& value) {
  const TTypeInfo& type = property.Type;
  // Nothing can be written to a Variant property or to an Object property without a class. Null
  // for a Text property, for example, is a type mismatch.
  const bool takesNothing = type.Kind == TTypeKind::Variant || (type.Kind == TTypeKind::Object && !type.Class);
  if (!property.IsWritable || (HoldsNothing(value) && !takesNothing)) return DISP_E_TYPEMISMATCH;

  if (type.Kind == TTypeKind::Strings && value.IsObject()) {
    // A strings object is handed over as its whole text, so the property gets the lines and not
    // the script's object.
    property.SetValue(object, StringsFromVar(value).Lines.GetText());
  } else {
    property.SetValue(object, value);
  }
  return S_OK;
}

}  // namespace

THeldObject::THeldObject(TPersistent& object, TOwnership ownership) {
  // One of the two references is set, and Find tries the owned one first. With a
  // default-constructed holder, Get raises.
  if (ownership == TOwnership::Owned) {
    FOwned = Ref(&object);
  } else {
    FWatched = &object;
  }
}

Ref<TPersistent> THeldObject::Get() const {
  Ref<TPersistent> object = Find();
  if (!object) throw EInvalidOperation(u"The object no longer exists");
  return object;
}

std::optional<TMemberKind> TMemberDispatch::GetMemberKind(TDispID id) {
  const TMemberData* member = FMembers->Find(id);
  if (!member) return std::nullopt;
  if (member->As<TPropertyInfo>()) return TMemberKind::Property;
  return member->As<TMethodInfo>() ? TMemberKind::Method : TMemberKind::IndexedProperty;
}

THResult TMemberDispatch::InvokeMethodOrGet(TDispID id, TScriptMethodArgs arguments, Variant& result) {
  const TMemberData* member = FMembers->Find(id);
  if (!member) return DISP_E_MEMBERNOTFOUND;

  // This reference keeps the object alive until the call returns, even if the method drops the
  // last other one. It is null for class methods, whose lists hold no property rows that would
  // dereference it.
  const Ref<TPersistent> object = Source();
  if (const auto* method = member->As<TMethodInfo>()) return CallMethod(*method, object, arguments, result);
  if (const auto* property = member->As<TPropertyInfo>()) {
    result = ReadProperty(*property, *object);
    return S_OK;
  }
  if (arguments.empty()) return DISP_E_MEMBERNOTFOUND;
  result = CallForScript(member->As<TIndexedPropertyInfo>()->Getter, object, arguments);
  return S_OK;
}

THResult TMemberDispatch::InvokePropertyPut(TDispID id, const Variant& value, TScriptMethodArgs indexes) {
  const TMemberData* member = FMembers->Find(id);
  if (!member) return E_FAIL;
  if (const auto* property = member->As<TPropertyInfo>()) return WriteProperty(*property, *Source(), value);

  const auto* indexed = member->As<TIndexedPropertyInfo>();
  if (!indexed || indexes.empty()) return E_FAIL;
  // The setter expects the index before the value: assigning "a" to Items[3] passes 3, then "a".
  // Further indexes are dropped.
  Variant arguments[] = {indexes[0], value};
  indexed->Setter.Invoke(Source(), arguments);
  return S_OK;
}

TDispatchWrapper::TDispatchWrapper(TPersistent& object, TOwnership ownership, const TMemberListFilter& filter)
    : FSource(object, ownership) {
  FMembers = TDispatchWrapperData::GetMemberListForClass(object.ClassType(), filter);
}

TClassMethodsWrapper::TClassMethodsWrapper(const TClassInfo& type) {
  // Built anew for each wrapper and not taken from the store, since class methods come from the
  // reflection rows alone and registrations do not affect them.
  FMembers = std::make_shared<TMemberList>(TMemberList::OfClass(type));
}

void TBaseWrapper::Describe(TClassBuilder<TBaseWrapper>&) {}

void TBaseWrapper::Create() {
  // The list is that of the wrapper's own class, matching Source, which returns the wrapper and
  // not the wrapped instance.
  FMembers =
      TDispatchWrapperData::GetMemberListForClass(ClassType(), {.PublicMethods = true, .PublicProperties = true});
}

void TGlobalWrapper::Describe(TClassBuilder<TGlobalWrapper>&) {}

// Does not call the base version: the first filter used for a class stays, so the base's filter
// would win and published methods would be left out.
void TGlobalWrapper::Create() { FMembers = TDispatchWrapperData::GetMemberListForClass(ClassType(), Filter); }

}  // namespace Norvik::Core
