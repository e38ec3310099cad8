#pragma once

#include "Core/Classes/Persistent.h"
#include "Core/ScriptObjects/MemberList.h"
#include "Core/ScriptObjects/Ownership.h"

namespace Norvik::Core {

class TConstantsWrapper;

/// An object that makes its own script object, since its members are known only at run time.
class IHasScriptObject : public virtual IInterface {
 public:
  virtual Ref<IDispatch> GetDispatchObject() = 0;
};

/// Where the core and the plug-ins say what scripts may see, and turn their objects into script values. Any thread may
/// use it at any time; a script that is being prepared sees what was registered before.
class TCoreScriptingService : public TWeakReferencedObject {
 public:
  TCoreScriptingService();
  ~TCoreScriptingService() override;

  /// The script value of an object: itself if it is an `IDispatch`, the one that it makes, or else a new wrapper. Null
  /// for no object, and for one that has no reflection table either.
  Variant GetDispatchWrapper(IInterface* object, TOwnership ownership = TOwnership::Borrowed) const;
  /// Always a new wrapper. It shows the published properties, what the class exposes and the registered methods.
  Variant GetDispatchWrapper2(TPersistent* object, TOwnership ownership = TOwnership::Borrowed) const;
  /// The same with all the method rows, if this is the first wrapper of its class.
  Variant GetDispatchWrapper3(TPersistent* object, TOwnership ownership = TOwnership::Borrowed) const;
  /// The object inside a wrapper; null for Null, Empty and any other script object. Raises for other values.
  Ref<IInterface> ObjectFromVar(const Variant& value) const;

  /// Names ignore case, and the last value of a name stays.
  void RegisterConstant(StringView name, Variant value);
  /// Each value's name, for its ordinal or for its bit in a set.
  void RegisterEnumConstants(const TEnumInfo& enumeration);
  void RegisterEnumFlagConstants(const TEnumInfo& enumeration);

  /// Lets scripts call a method row (see MethodInfo.h) on the class and its descendants. An alias takes the place of
  /// the method's name, and the first registration of a name stays. Raises when there is no such row.
  void RegisterMethod(const TClassInfo& type, StringView methodName, StringView alias = {});
  /// The same for a method that must take all its arguments as one `TScriptMethodArgs`, without or with a result.
  void RegisterScriptProc(const TClassInfo& type, StringView methodName, StringView alias = {});
  void RegisterScriptFunction(const TClassInfo& type, StringView methodName, StringView alias = {});

  /// Objects of the class and its descendants are shown through `wrapperClass`, a `TBaseWrapper`.
  void RegisterWrapper(const TClassInfo& type, const TClassInfo& wrapperClass);
  /// Lets scripts call the class's constructors and class methods, under its name.
  void RegisterClass(const TClassInfo& type, const TMemberListFilter& filter = {});
  /// The methods of `wrapperClass`, a `TGlobalWrapper`, become global functions. A second registration is ignored.
  void RegisterGlobalWrapper(const TClassInfo& wrapperClass);
  /// The first object of a name stays; here case counts.
  void RegisterGlobalObject(StringView name, Ref<IDispatch> object);

  // What an engine puts into a script. The lists are in the order of registration.
  Ref<TConstantsWrapper> GetConstantsWrapper();
  /// Has a property for each registered class.
  Ref<IDispatch> GetClassDispatchWrapper();
  std::vector<Ref<IDispatch>> CreateGlobalWrappers() const;
  std::vector<std::pair<String, Ref<IDispatch>>> GetGlobalObjects() const;

  /// Forgets every registration. Wrappers that are still held go on working.
  void Cleanup();

 private:
  struct TStores;

  mutable std::mutex FLock;
  std::unique_ptr<TStores> FStores;
};
using ICoreScriptingService = TCoreScriptingService;

/// The one service of the process.
ICoreScriptingService& CoreScriptingService();

}  // namespace Norvik::Core
