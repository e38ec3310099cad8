#pragma once

// Objects that scripts call through a reflection table. The scripting service makes them.

#include "Core/Classes/Persistent.h"
#include "Core/ScriptObjects/MemberList.h"
#include "Core/ScriptObjects/Ownership.h"

namespace Norvik::Core {

/// The object behind a wrapper: kept alive if it is owned, and otherwise watched.
class THeldObject {
 public:
  THeldObject() = default;
  THeldObject(TPersistent& object, TOwnership ownership);

  /// Null once the object is gone.
  Ref<TPersistent> Find() const { return FOwned ? FOwned : FWatched.Data(); }
  /// Raises once it is gone.
  Ref<TPersistent> Get() const;

 private:
  Ref<TPersistent> FOwned;
  TWeakReference<TPersistent> FWatched;
};

/// Answers calls from a member list. A method's argument must be of its parameter's family (text, number, object); the
/// value of a property is converted whenever it can be.
class TMemberDispatch : public TDispatchBase, public IDispatchWrapper {
 public:
  TDispID GetIDOfName(StringView name) override { return FMembers->IDOf(name); }
  std::optional<TMemberKind> GetMemberKind(TDispID id) override;

 protected:
  /// The object that the members work on, or null when they are class methods. Raises when it is gone.
  virtual Ref<TPersistent> Source() = 0;

  THResult InvokeMethodOrGet(TDispID id, TScriptMethodArgs arguments, Variant& result) override;
  THResult InvokePropertyPut(TDispID id, const Variant& value, TScriptMethodArgs indexes) override;

  std::shared_ptr<const TMemberList> FMembers;
};

/// The generic wrapper: shows an object's own members.
class TDispatchWrapper final : public TWeakReferencedObject, public TMemberDispatch {
 public:
  TDispatchWrapper(TPersistent& object, TOwnership ownership, const TMemberListFilter& filter);

  Ref<IInterface> GetObject() override { return FSource.Find(); }

 private:
  Ref<TPersistent> Source() override { return FSource.Get(); }

  THeldObject FSource;
};

/// Shows a class's constructors and class methods.
class TClassMethodsWrapper final : public TWeakReferencedObject, public TMemberDispatch {
 public:
  explicit TClassMethodsWrapper(const TClassInfo& type);

  Ref<IInterface> GetObject() override { return nullptr; }

 private:
  Ref<TPersistent> Source() override { return nullptr; }
};

/// The base of a wrapper that shows the rows of its own table, which work on the wrapped instance.
class TBaseWrapper : public TPersistent, public TMemberDispatch {
  CZ_CLASS(TBaseWrapper, TPersistent)
 public:
  /// Called once, on a new wrapper.
  virtual void CreateWrapper(TPersistent& instance, TOwnership ownership) { FInstance = {instance, ownership}; }

  /// The wrapper itself, since that is what has the members.
  Ref<IInterface> GetObject() override { return Ref(this); }

 protected:
  void Create() override;
  /// Raises when it is gone.
  Ref<TPersistent> Instance() const { return FInstance.Get(); }

 private:
  Ref<TPersistent> Source() override { return Ref(this); }

  THeldObject FInstance;
};

/// The base of a class whose methods are global functions of every script. Each script gets an instance of its own.
class TGlobalWrapper : public TBaseWrapper {
  CZ_CLASS(TGlobalWrapper, TBaseWrapper)
 public:
  static constexpr TMemberListFilter Filter{
      .PublicMethods = true, .PublishedMethods = true, .PublishedProperties = false};

 protected:
  void Create() override;
};

}  // namespace Norvik::Core
