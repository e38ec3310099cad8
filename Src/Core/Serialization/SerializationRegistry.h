#pragma once

#include <functional>

#include "Core/Serialization/SerializableObject.h"

namespace Norvik::Core {

/// A file holds a class that is not registered, and the not-found procedure asked for an error.
class ESerializableClassNotFound : public Exception {
 public:
  explicit ESerializableClassNotFound(StringView classTypeName);
  ESerializableClassNotFound(StringView classTypeName, StringView message)
      : Exception(message), ClassTypeName(classTypeName) {}

  String ClassTypeName;
};

struct TSerializationInfo {
  /// Null when the name is not registered.
  const TClassInfo* ClassType{nullptr};
  /// The id given to `RegisterProxy`; otherwise empty.
  String Id;
};

/// Finds the stored classes by the names that files hold. All names ignore case. Any thread may use it, since plug-ins
/// register while others read.
class TSerializationRegistry {
 public:
  using TTypeConvertor = std::function<String(StringView value)>;
  using TClassNotFoundProc = std::function<void(StringView className, bool& raiseException)>;

  /// Registers a class under `storedName`, else under the name in its table. A class that has neither is skipped,
  /// unless it implements `ISerializeAs`. The first class to take a stored name keeps it.
  template <std::derived_from<TSerializableObject> T>
  static void RegisterClass(StringView storedName = {}) {
    const bool namesItself = std::derived_from<T, ISerializeAs> && T::Class().Head().StoredName.empty();
    RegisterClass(T::Class(), storedName.empty() && namesItself ? T::Class().ClassName() : storedName);
  }
  static void RegisterClass(const TClassInfo& type, StringView storedName = {});
  template <class... Classes>
  static void RegisterClasses() {
    (RegisterClass<Classes>(), ...);
  }
  static void RegisterClassAlias(const TClassInfo& type, StringView oldClassName);
  /// Lets `proxy` stand for a stored name that is already registered.
  static void RegisterProxy(const TClassInfo& proxy, StringView storedName, StringView id);
  static void RegisterTypeConversion(StringView oldTypeName, StringView newTypeName, TTypeConvertor convertor);
  template <NamedEnum E>
  static void RegisterEnumValueAlias(StringView oldName, StringView newName) {
    EnumInfo<E>().AddOldName(oldName, newName);
  }

  /// By stored name, alias or, failing those, class name.
  static TSerializationInfo FindClass(StringView storedName);
  /// Follows old class names. Null when there is none.
  static const TClassInfo* FindClassByClassName(StringView className);
  /// Lower-cased; empty for a class that is not registered.
  static String FindSerializeName(const TClassInfo& type);
  /// Asks the object when it implements `ISerializeAs`.
  static String GetSerializeName(const ISerializable& object);
  /// The present class name for an old one; any other name is returned as it is.
  static String GetClassAlias(StringView className);
  /// Every stored name and alias, lower-cased and sorted.
  static std::vector<String> StoredNames();
  /// Null when there is none.
  static TTypeConvertor GetTypeConvertor(StringView oldTypeName, StringView newTypeName);

  /// Makes an object as every reader must. `foundAs` is the name that the file gave its class.
  static Ref<ISerializable> CreateObject(const TClassInfo& type, ISerializable* parent, StringView foundAs);

  static void SetClassNotFoundProc(TClassNotFoundProc proc);
  /// What a reader calls for an unknown class. It returns when the object is to be skipped, and raises
  /// `ESerializableClassNotFound` when the not-found procedure asks for that.
  static void ReportClassNotFound(StringView className);
};

/// The encoding of the project files that are written: "UTF-8", or by default "UTF-16".
String GetFileEncoding();
void SetFileEncoding(StringView name);

}  // namespace Norvik::Core
