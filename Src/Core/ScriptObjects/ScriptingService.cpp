#include "Core/ScriptObjects/ScriptingService.h"

#include <algorithm>

#include "Core/ScriptObjects/ClassDescription.h"
#include "Core/ScriptObjects/DispatchWrapper.h"
#include "Core/ScriptObjects/DispatchWrapperData.h"
#include "Core/ScriptObjects/MethodInfo.h"
#include "Core/ScriptObjects/ScriptItems.h"

namespace Norvik::Core {
namespace {

/// Named values, and the one object that shows them to all scripts until the next change.
class TSharedNames {
 public:
  explicit TSharedNames(THResult unknownID) : FUnknownID(unknownID) {}

  bool Contains(StringView name) const { return FValues.contains(name); }

  void Set(StringView name, Variant value) {
    FValues.insert_or_assign(String(name), std::move(value));
    FSnapshot = nullptr;
  }

  Ref<TConstantsWrapper> Snapshot() {
    if (!FSnapshot) FSnapshot = New<TConstantsWrapper>(FValues, FUnknownID);
    return FSnapshot;
  }

 private:
  THResult FUnknownID;
  TSortedTextMap<Variant> FValues;
  Ref<TConstantsWrapper> FSnapshot;
};

Variant Wrap(TPersistent* object, TOwnership ownership, const TMemberListFilter& filter) {
  if (!object) return Variant::Null();
  const TClassInfo* wrapperClass = TDispatchWrapperData::GetWrapperClass(object->ClassType());
  if (!wrapperClass) return New<TDispatchWrapper>(*object, ownership, filter);

  Ref<TBaseWrapper> wrapper = wrapperClass->CreateInstance().As<TBaseWrapper>();
  wrapper->CreateWrapper(*object, ownership);
  return wrapper;
}

void RegisterAMethod(const TClassInfo& type, StringView methodName, StringView alias,
                     std::optional<TMemberType> requiredType) {
  const TMethodInfo* method = FindMethod(type, methodName);
  if (!method) throw Exception(u"No RTTI for method : " + methodName);
  if (requiredType && method->Callable.Signature().MemberType != requiredType) {
    throw EArgumentException(u"The signature of " + methodName + u" does not suit a script procedure or function");
  }

  const StringView name = alias.empty() ? methodName : alias;
  const TMethodInfo* namesake = SameText(name, methodName) ? nullptr : FindMethod(type, name);
  TDispatchWrapperData::RegisterMethod(type, {String(name), method, namesake});
  ClassInfoCache().RemoveClassInfo(type);
}

void RequireWrapperClass(const TClassInfo& type, const TClassInfo& base) {
  if (!type.InheritsFrom(base) || !type.CanCreate()) {
    throw EArgumentException(type.ClassName() + u" cannot be created as a " + base.ClassName());
  }
}

}  // namespace

struct TCoreScriptingService::TStores {
  TSharedNames Constants{DISP_E_MEMBERNOTFOUND};
  TSharedNames Classes{E_FAIL};
  std::vector<const TClassInfo*> GlobalWrappers;
  std::vector<std::pair<String, Ref<IDispatch>>> GlobalObjects;
};

TCoreScriptingService::TCoreScriptingService() : FStores(std::make_unique<TStores>()) {}

TCoreScriptingService::~TCoreScriptingService() = default;

Variant TCoreScriptingService::GetDispatchWrapper(IInterface* object, TOwnership ownership) const {
  if (auto* dispatch = dynamic_cast<IDispatch*>(object)) return Ref(dispatch);
  if (auto* maker = dynamic_cast<IHasScriptObject*>(object)) return maker->GetDispatchObject();
  return GetDispatchWrapper2(dynamic_cast<TPersistent*>(object), ownership);
}

Variant TCoreScriptingService::GetDispatchWrapper2(TPersistent* object, TOwnership ownership) const {
  return Wrap(object, ownership, {});
}

Variant TCoreScriptingService::GetDispatchWrapper3(TPersistent* object, TOwnership ownership) const {
  return Wrap(object, ownership, {.PublicMethods = true});
}

Ref<IInterface> TCoreScriptingService::ObjectFromVar(const Variant& value) const {
  const Ref<IDispatchWrapper> wrapper = value.AsObject().As<IDispatchWrapper>();
  return wrapper ? wrapper->GetObject() : nullptr;
}

void TCoreScriptingService::RegisterConstant(StringView name, Variant value) {
  const std::lock_guard lock(FLock);
  FStores->Constants.Set(name, std::move(value));
}

void TCoreScriptingService::RegisterEnumConstants(const TEnumInfo& enumeration) {
  for (int32_t ordinal = 0; const StringView name : enumeration.Names()) RegisterConstant(name, ordinal++);
}

void TCoreScriptingService::RegisterEnumFlagConstants(const TEnumInfo& enumeration) {
  for (int ordinal = 0; const StringView name : enumeration.Names()) {
    RegisterConstant(name, static_cast<int32_t>(1u << (ordinal++ % 32)));
  }
}

void TCoreScriptingService::RegisterMethod(const TClassInfo& type, StringView methodName, StringView alias) {
  RegisterAMethod(type, methodName, alias, std::nullopt);
}

void TCoreScriptingService::RegisterScriptProc(const TClassInfo& type, StringView methodName, StringView alias) {
  RegisterAMethod(type, methodName, alias, TMemberType::mtScriptProc);
}

void TCoreScriptingService::RegisterScriptFunction(const TClassInfo& type, StringView methodName, StringView alias) {
  RegisterAMethod(type, methodName, alias, TMemberType::mtScriptFunc);
}

void TCoreScriptingService::RegisterWrapper(const TClassInfo& type, const TClassInfo& wrapperClass) {
  RequireWrapperClass(wrapperClass, TBaseWrapper::Class());
  TDispatchWrapperData::RegisterWrapper(type, wrapperClass);
  ClassInfoCache().RemoveClassInfo(type);
}

void TCoreScriptingService::RegisterClass(const TClassInfo& type, const TMemberListFilter& filter) {
  const TClassInfo* wrapperClass = TDispatchWrapperData::GetWrapperClass(type);
  TDispatchWrapperData::GetMemberListForClass(wrapperClass ? *wrapperClass : type, filter);

  const std::lock_guard lock(FLock);
  TSharedNames& classes = FStores->Classes;
  if (!classes.Contains(type.ClassName())) classes.Set(type.ClassName(), New<TClassMethodsWrapper>(type));
}

void TCoreScriptingService::RegisterGlobalWrapper(const TClassInfo& wrapperClass) {
  RequireWrapperClass(wrapperClass, TGlobalWrapper::Class());
  const std::lock_guard lock(FLock);
  if (!std::ranges::count(FStores->GlobalWrappers, &wrapperClass)) FStores->GlobalWrappers.push_back(&wrapperClass);
}

void TCoreScriptingService::RegisterGlobalObject(StringView name, Ref<IDispatch> object) {
  const std::lock_guard lock(FLock);
  const auto hasName = [&](const auto& known) { return known.first == name; };
  if (std::ranges::none_of(FStores->GlobalObjects, hasName)) FStores->GlobalObjects.emplace_back(name, object);
}

Ref<TConstantsWrapper> TCoreScriptingService::GetConstantsWrapper() {
  const std::lock_guard lock(FLock);
  return FStores->Constants.Snapshot();
}

Ref<IDispatch> TCoreScriptingService::GetClassDispatchWrapper() {
  const std::lock_guard lock(FLock);
  return FStores->Classes.Snapshot();
}

std::vector<Ref<IDispatch>> TCoreScriptingService::CreateGlobalWrappers() const {
  std::unique_lock lock(FLock);
  const std::vector<const TClassInfo*> classes = FStores->GlobalWrappers;
  lock.unlock();

  std::vector<Ref<IDispatch>> wrappers;
  for (const TClassInfo* wrapperClass : classes) wrappers.push_back(wrapperClass->CreateInstance().As<IDispatch>());
  return wrappers;
}

std::vector<std::pair<String, Ref<IDispatch>>> TCoreScriptingService::GetGlobalObjects() const {
  const std::lock_guard lock(FLock);
  return FStores->GlobalObjects;
}

void TCoreScriptingService::Cleanup() {
  TDispatchWrapperData::Cleanup();
  ClassInfoCache().RemoveClassInfo(TPersistent::Class());

  auto stores = std::make_unique<TStores>();  // takes the old ones, whose objects then end outside the lock
  const std::lock_guard lock(FLock);
  FStores.swap(stores);
}

ICoreScriptingService& CoreScriptingService() {
  static auto& service = *new TCoreScriptingService;
  return service;
}

}  // namespace Norvik::Core
