#include "Core/Serialization/SerializationRegistry.h"

#include <algorithm>
#include <cstring>
#include <shared_mutex>

#include "Platform/Rtl/TextMap.h"

namespace Norvik::Core {
namespace {

struct TRegistry {
  std::shared_mutex Lock;
  std::unordered_map<const TClassInfo*, String> SerializeNames;
  TTextMap<const TClassInfo*> RegisteredClasses;
  TTextMap<TSerializationInfo> RegisteredTypes;
  TTextMap<String> ClassAliases;
  TTextMap<TSerializationRegistry::TTypeConvertor> TypeConversions;
  TSerializationRegistry::TClassNotFoundProc ClassNotFoundProc;
  String FileEncoding{u"UTF-16"};
};

TRegistry& Registry() {
  static TRegistry registry;
  return registry;
}

template <class Map, class Key>
typename Map::mapped_type LookUp(Map TRegistry::*map, const Key& key) {
  const std::shared_lock lock(Registry().Lock);
  const auto* value = FindValue(Registry().*map, key);
  return value ? *value : typename Map::mapped_type();
}

}  // namespace

ESerializableClassNotFound::ESerializableClassNotFound(StringView classTypeName)
    : Exception(u"class : " + classTypeName + u" not registered"), ClassTypeName(classTypeName) {}

void TSerializationRegistry::RegisterClass(const TClassInfo& type, StringView storedName) {
  for (const StringView oldName : type.Head().OldClassNames) RegisterClassAlias(type, oldName);
  if (storedName.empty()) storedName = type.Head().StoredName;
  const bool isBaseClass = &type == &TSerializableObject::Class() || type.ClassName() == u"TCZAction";
  if (storedName.empty() && !isBaseClass) return;

  const String name = LowerCase(storedName.empty() ? type.ClassName() : storedName);
  TRegistry& registry = Registry();
  const std::lock_guard lock(registry.Lock);
  registry.SerializeNames[&type] = name;
  registry.RegisteredClasses[String(type.ClassName())] = &type;
  if (registry.RegisteredTypes.try_emplace(name, TSerializationInfo{&type}).second) {
    for (const StringView alias : type.Head().StoredAliases) registry.RegisteredTypes[String(alias)] = {&type};
  }
}

void TSerializationRegistry::RegisterClassAlias(const TClassInfo& type, StringView oldClassName) {
  const std::lock_guard lock(Registry().Lock);
  Registry().ClassAliases[String(oldClassName)] = type.ClassName();
}

void TSerializationRegistry::RegisterProxy(const TClassInfo& proxy, StringView storedName, StringView id) {
  const std::lock_guard lock(Registry().Lock);
  TSerializationInfo* entry = FindValue(Registry().RegisteredTypes, storedName);
  if (!entry) throw Exception(u"Serialization type name : " + storedName + u" is already registered!");
  *entry = {&proxy, String(id)};
}

void TSerializationRegistry::RegisterTypeConversion(StringView oldTypeName, StringView newTypeName,
                                                    TTypeConvertor convertor) {
  const std::lock_guard lock(Registry().Lock);
  Registry().TypeConversions[oldTypeName + u"_" + newTypeName] = std::move(convertor);
}

TSerializationInfo TSerializationRegistry::FindClass(StringView storedName) {
  TSerializationInfo info = LookUp(&TRegistry::RegisteredTypes, storedName);
  if (!info.ClassType) info.ClassType = LookUp(&TRegistry::RegisteredClasses, storedName);
  return info;
}

const TClassInfo* TSerializationRegistry::FindClassByClassName(StringView className) {
  return LookUp(&TRegistry::RegisteredClasses, GetClassAlias(className));
}

String TSerializationRegistry::FindSerializeName(const TClassInfo& type) {
  return LookUp(&TRegistry::SerializeNames, &type);
}

String TSerializationRegistry::GetSerializeName(const ISerializable& object) {
  const auto* namesItself = dynamic_cast<const ISerializeAs*>(&object);
  return namesItself ? namesItself->GetSerializeName() : FindSerializeName(object.ClassType());
}

String TSerializationRegistry::GetClassAlias(StringView className) {
  const String current = LookUp(&TRegistry::ClassAliases, className);
  return current.empty() ? String(className) : current;
}

TSerializationRegistry::TTypeConvertor TSerializationRegistry::GetTypeConvertor(StringView oldTypeName,
                                                                                StringView newTypeName) {
  return LookUp(&TRegistry::TypeConversions, oldTypeName + u"_" + newTypeName);
}

Ref<ISerializable> TSerializationRegistry::CreateObject(const TClassInfo& type, ISerializable* parent,
                                                        StringView foundAs) {
  // The table says what the class derives from, which costs less to ask than the object.
  if (!type.InheritsFrom(TSerializableObject::Class())) {
    throw EArgumentException(type.ClassName() + u" is not a stored class");
  }
  Ref<ISerializable> object(static_cast<ISerializable*>(type.CreateInstance().Get()));
  // Compared as memory: a view's own comparison goes a character at a time.
  const StringView storedName = type.Head().StoredName;
  object->FIsFoundAsStored = &object->ClassType() == &type && foundAs.size() == storedName.size() &&
                             std::memcmp(foundAs.data(), storedName.data(), foundAs.size() * sizeof(char16_t)) == 0;
  if (!object->FIsFoundAsStored) object->FOriginalClass = foundAs;
  object->CreateIn(parent);
  return object;
}

std::vector<String> TSerializationRegistry::StoredNames() {
  const std::shared_lock lock(Registry().Lock);
  std::vector<String> names;
  for (const auto& entry : Registry().RegisteredTypes) names.push_back(LowerCase(entry.first));
  std::ranges::sort(names);
  return names;
}

String TSerializationRegistry::NearestNameHint(StringView className) {
  const String nearest = NearestText(className, StoredNames());
  return nearest.empty() ? String() : u"; did you mean \"" + nearest + u"\"?";
}

void TSerializationRegistry::SetClassNotFoundProc(TClassNotFoundProc proc) {
  const std::lock_guard lock(Registry().Lock);
  Registry().ClassNotFoundProc = std::move(proc);
}

void TSerializationRegistry::ReportClassNotFound(StringView className, StringView place) {
  std::shared_lock lock(Registry().Lock);
  const TClassNotFoundProc proc = Registry().ClassNotFoundProc;
  lock.unlock();

  bool raiseException = false;
  if (proc) proc(className, raiseException);
  if (raiseException) throw ESerializableClassNotFound(className);
  if (TReadNotes* notes = TReadNotes::Current()) notes->Skipped.push_back({String(className), String(place)});
}

TReadNotes*& TReadNotes::Innermost() {
  thread_local TReadNotes* innermost = nullptr;
  return innermost;
}

String GetFileEncoding() {
  const std::shared_lock lock(Registry().Lock);
  return Registry().FileEncoding;
}

void SetFileEncoding(StringView name) {
  const std::lock_guard lock(Registry().Lock);
  Registry().FileEncoding = name;
}

}  // namespace Norvik::Core
