#include "Platform/VBScript/Objects.h"

namespace Norvik::VBScript {
namespace {

constexpr TDispatchFlags MethodOrGet = DISPATCH_METHOD | DISPATCH_PROPERTYGET;

Ref<IDispatch> DispatchOf(const Variant& value, StringView name) {
  if (!value.IsObject() || !value.AsObject()) Raise(TError::ObjectRequired);
  const auto object = value.AsObject().As<IDispatch>();
  if (!object) Raise(TError::UnknownMember, name);
  return object;
}

TDispID IDOf(IDispatch& object, StringView name) {
  const TDispID id = name.empty() ? DISPID_VALUE : object.GetIDOfName(name);
  if (id == DISPID_UNKNOWN) Raise(TError::UnknownMember, name);
  return id;
}

Variant InvokeHost(IDispatch& object, TDispID id, StringView name, TDispatchFlags flags, TScriptMethodArgs arguments) {
  TConvertedArguments converted(arguments, ToHost);
  Variant value;
  TExcepInfo failure;
  const THResult result = object.Invoke(id, flags, converted.Get(), value, &failure);
  if (result == DISP_E_EXCEPTION)
    throw EVBScriptError({failure.Code, failure.Source, failure.Description, {}, failure.HelpContext});
  if (result == E_FAIL && id == DISPID_VALUE && !object.GetMemberKind(id)) Raise(TError::UnknownMember);
  if (result != S_OK) throw ResultError(result, name);
  converted.WriteBack(FromHost);
  return FromHost(std::move(value));
}

}  // namespace

const TDispatchRow& TLibraryObject::RowOf(StringView name) const {
  const TDispatchRow* row = name.empty() ? Members().Find(DISPID_VALUE) : Members().Find(name);
  if (!row) Raise(TError::UnknownMember, name);
  return *row;
}

Variant TLibraryObject::GetMember(StringView name, TScriptMethodArgs arguments) {
  const TDispatchRow& row = RowOf(name);
  if (row.Kind == TMemberKind::Property && !arguments.empty())
    return GetIndexed(row.Read.Call(*this, {}), name, arguments);
  if (!row.Read.Arity.Allows(arguments.size())) Raise(TError::WrongArguments, name);
  return row.Read.Call(*this, arguments);
}

void TLibraryObject::PutMember(StringView name, TScriptMethodArgs arguments, TAssignment /*how*/) {
  const TDispatchRow& row = RowOf(name);
  if (!row.Write.Call || !row.Write.Arity.Allows(arguments.size())) Raise(TError::WrongArguments, name);
  row.Write.Call(*this, arguments);
}

Variant GetMember(const Variant& object, StringView name, TScriptMethodArgs arguments) {
  const Ref<IDispatch> dispatch = DispatchOf(object, name);
  if (const auto own = dispatch.As<TScriptObject>()) return own->GetMember(name, arguments);
  return GetHostMember(*dispatch, IDOf(*dispatch, name), name, arguments);
}

void PutMember(const Variant& object, StringView name, TScriptMethodArgs arguments, TAssignment how) {
  const Ref<IDispatch> dispatch = DispatchOf(object, name);
  if (const auto own = dispatch.As<TScriptObject>()) return own->PutMember(name, arguments, how);
  PutHostMember(*dispatch, IDOf(*dispatch, name), name, arguments, how);
}

Variant GetHostMember(IDispatch& object, TDispID id, StringView name, TScriptMethodArgs arguments) {
  if (!arguments.empty() && object.GetMemberKind(id) == TMemberKind::Property) {
    return GetIndexed(InvokeHost(object, id, name, MethodOrGet, {}), name, arguments);
  }
  return InvokeHost(object, id, name, MethodOrGet, arguments);
}

void PutHostMember(IDispatch& object, TDispID id, StringView name, TScriptMethodArgs arguments, TAssignment how) {
  if (arguments.size() > 1 && object.GetMemberKind(id) == TMemberKind::Property) {
    return PutMember(InvokeHost(object, id, name, MethodOrGet, {}), {}, arguments, how);
  }
  InvokeHost(object, id, name, how == TAssignment::Set ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT, arguments);
}

Variant GetIndexed(const Variant& value, StringView name, TScriptMethodArgs indexes) {
  if (value.IsObject()) return GetMember(value, {}, indexes);
  if (!value.IsArray()) Raise(TError::TypeMismatch, name);
  const Variant array = value;  // an index can be an object whose default member changes `value`
  return array.Array().Items[ElementPosition(array.Array(), indexes)];
}

void PutIndexed(Variant& value, StringView name, TScriptMethodArgs arguments, TAssignment how) {
  if (value.IsObject()) return PutMember(value, {}, arguments, how);
  const TScriptMethodArgs indexes = arguments.first(arguments.size() - 1);
  for (Variant& index : indexes) index = ToLong(index);
  if (!value.IsArray()) Raise(TError::TypeMismatch, name);
  TVarArray& array = value.MutableArray();
  array.Items[ElementPosition(array, indexes)] = std::move(arguments.back());
}

TEnumerator::TEnumerator(Variant group) : FGroup(std::move(group)) {
  if (FGroup.IsArray()) {
    FCount = static_cast<int32_t>(FGroup.Array().Items.size());
    return;
  }
  const Ref<IDispatch> object = FGroup.IsObject() ? FGroup.AsObject().As<IDispatch>() : nullptr;
  if (!object || object->GetIDOfName(u"Count") == DISPID_UNKNOWN) Raise(TError::NotACollection);
  if (!object->GetMemberKind(DISPID_VALUE) && object->GetIDOfName(u"Item") != DISPID_UNKNOWN) FItemMember = u"Item";
  FCount = ToLong(GetMember(FGroup, u"Count", {}));
}

std::optional<Variant> TEnumerator::Next() {
  if (FIndex >= FCount) return std::nullopt;
  if (FGroup.IsArray()) return FGroup.Array().Items[FIndex++];
  Variant index = FIndex++;
  return GetMember(FGroup, FItemMember, {&index, 1});
}

bool IsChanged(const Variant& before, const Variant& after) {
  return before.IsArray() && after.IsArray() ? &before.Array() != &after.Array() : before != after;
}

TConvertedArguments::TConvertedArguments(TScriptMethodArgs arguments, TConversion convert) : FOriginals(arguments) {
  for (const Variant& argument : arguments) FBefore.push_back(convert(argument.Target()));
  FAfter = FArguments = FBefore;
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i].Type() == TVarType::Reference) FArguments[i] = Variant::ReferenceTo(FAfter[i]);
  }
}

void TConvertedArguments::WriteBack(TConversion convert) {
  for (size_t i = 0; i < FOriginals.size(); ++i) {
    if (IsChanged(FBefore[i], FAfter[i])) FOriginals[i].Target() = convert(FAfter[i]);
  }
}

}  // namespace Norvik::VBScript
