#include "Platform/Automation/ProgIDTable.h"

#include "Platform/Files/Path.h"
#include "Platform/Os/SharedLibrary.h"
#include "Platform/Rtl/TextMap.h"
#include "Platform/Stores/Registry.h"

namespace Norvik {
namespace {

struct TFactories {
  std::mutex Lock;
  TTextMap<TObjectFactory> ByName;
};

/// Never destroyed, since a factory may belong to a library that is finalised first.
TFactories& Factories() {
  static auto& factories = *new TFactories;
  return factories;
}

TObjectFactory FindFactory(StringView name) {
  const std::lock_guard lock(Factories().Lock);
  const TObjectFactory* factory = FindValue(Factories().ByName, name);
  return factory ? *factory : nullptr;
}

/// The default value of a key below HKEY_CLASSES_ROOT; empty when there is none.
String ClassesValue(StringView key) {
  const std::optional<Os::TRegistryValue> value = Os::TRegistry(Os::TRootKey::ClassesRoot).Find(key, {});
  return value ? value->Text : String();
}

Ref<IInterface> CreateByClassID(const String& classID) {
  if (const TObjectFactory factory = FindFactory(classID)) return factory();
  const String library = ClassesValue(u"CLSID\\" + classID + u"\\InprocServer32");
  if (library.empty()) return nullptr;

  Ref<IInterface> object;
  Os::TSharedLibrary(Os::NormalizeSeparators(library))
      .Get<decltype(CZCreateObject)>("CZCreateObject")(UpperCase(classID).c_str(), &object);
  return object;
}

}  // namespace

void RegisterObjectFactory(StringView progID, StringView classID, const TObjectFactory& factory) {
  const std::lock_guard lock(Factories().Lock);
  for (const StringView name : {progID, classID}) {
    if (!name.empty()) Factories().ByName.insert_or_assign(String(name), factory);
  }
}

Ref<IInterface> CreateRegisteredObject(StringView name) {
  Ref<IInterface> object;
  if (const TObjectFactory factory = FindFactory(name)) {
    object = factory();
  } else {
    const String classID = name.starts_with(u'{') ? String(name) : ClassesValue(name + u"\\CLSID");
    if (classID.empty()) throw EOleSysError(u"Invalid class string");
    object = CreateByClassID(classID);
  }
  if (!object) throw EOleSysError(u"Class not registered");
  return object;
}

}  // namespace Norvik
