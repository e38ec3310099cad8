#pragma once

#include <functional>
#include <utility>
#include <vector>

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
  /// "; did you mean "name"?" with the stored name nearest to `className`, or nothing when none is close. It measures
  /// the distance to every name, so it is asked for only when a message is written.
  static String NearestNameHint(StringView className);
  /// Null when there is none.
  static TTypeConvertor GetTypeConvertor(StringView oldTypeName, StringView newTypeName);

  /// Makes an object as every reader must. `foundAs` is the name that the file gave its class.
  static Ref<ISerializable> CreateObject(const TClassInfo& type, ISerializable* parent, StringView foundAs);

  static void SetClassNotFoundProc(TClassNotFoundProc proc);
  /// What a reader calls for an unknown class, with where the file holds it when the reader knows. It returns when the
  /// object is to be skipped, and notes that in the open `TReadNotes`; it raises `ESerializableClassNotFound` when the
  /// not-found procedure asks for that.
  static void ReportClassNotFound(StringView className, StringView place = {});
};

/// While one is open on a thread, the readers there note each object that they skip for want of its class, so that
/// whoever asked for the reading can judge what is missing and say where. The innermost one takes the notes; it lives
/// on the stack of the thread that reads.
class TReadNotes {
 public:
  struct TSkipped {
    String ClassName;
    /// Empty where the reader does not know.
    String Place;
  };

  TReadNotes() : FOuter(std::exchange(Innermost(), this)) {}
  TReadNotes(const TReadNotes&) = delete;
  TReadNotes& operator=(const TReadNotes&) = delete;
  ~TReadNotes() { Innermost() = FOuter; }

  /// Null when none is open on this thread.
  static TReadNotes* Current() { return Innermost(); }

  std::vector<TSkipped> Skipped;

 private:
  /// Out of line, so that every library that reads shares it.
  static TReadNotes*& Innermost();

  TReadNotes* FOuter;
};

/// The encoding of the project files that are written: "UTF-8", or by default "UTF-16".
String GetFileEncoding();
void SetFileEncoding(StringView name);

}  // namespace Norvik::Core
