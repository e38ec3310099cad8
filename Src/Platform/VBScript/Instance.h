#pragma once

// The objects that run a script's own code, and the end of their lives.

#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "Platform/Automation/ScriptBackEnd.h"
#include "Platform/VBScript/Objects.h"
#include "Platform/VBScript/Syntax.h"

namespace Norvik::VBScript {

class TInstance;
class TInterpreter;
struct TBuiltIn;

/// What a name stands for. That is found out when the name is first used.
struct TSlot {
  /// `Outside` is a constant or an object of the language or of the host, and `Host` a member of such an object.
  enum class TKind : uint8_t { Unbound, Alias, Variable, Constant, Outside, Procedure, Member, BuiltIn, Host };

  /// Raises unless the variable can take another value.
  Variant& Assignable();
  bool HoldsValue() const { return Kind >= TKind::Variable && Kind <= TKind::Outside; }

  TKind Kind{TKind::Unbound};
  bool IsFixedArray{false};
  /// Of a variable, a constant, or the host's object. A parameter that was passed by reference holds a reference.
  Variant Value;
  union {
    TSlot* Alias{nullptr};
    const TProcedure* Procedure;
    const TBuiltIn* BuiltIn;
    TDispID HostMember;
  };
};

TSlot MakeSlot(const TDeclaration& declaration);

/// What a run shares with its objects, which the host may keep for longer and on any thread.
class TRunLink {
 public:
  explicit TRunLink(TInterpreter& run) : FRun(&run) {}

  /// Raises unless the run goes on, and on this thread.
  TInterpreter& Run() const;

  /// An object whose last reference has gone. It waits here, so that neither `Class_Terminate` nor a long chain of
  /// objects is worked off inside a destructor.
  bool HasReleased() const { return FHasReleased.load(std::memory_order_relaxed); }
  Ref<TInstance> TakeReleased();
  /// In the order of their creation.
  std::vector<Ref<TInstance>> LivingInstances();
  /// Ends the run, and frees the objects that refer to each other.
  void Cut();

 private:
  friend class TInstance;

  const std::thread::id FThread{std::this_thread::get_id()};
  std::atomic<TInterpreter*> FRun;
  std::atomic<bool> FHasReleased{false};
  std::mutex FMutex;
  uint64_t FLastSerial{0};
  std::map<uint64_t, TWeakReference<TInstance>> FLiving;
  std::deque<Ref<TInstance>> FReleased;
};

/// Shows a script's object to the host.
class TScriptDispatch : public TWeakReferencedObject, public TDispatchBase, public TScriptObject {
 protected:
  virtual StringView NameOf(TDispID id) const = 0;
  THResult InvokeMethodOrGet(TDispID id, TScriptMethodArgs arguments, Variant& result) override;
  THResult InvokePropertyPut(TDispID id, const Variant& value, TScriptMethodArgs indexes) override;
};

/// An object of a script's class.
class TInstance final : public TScriptDispatch {
 public:
  TInstance(std::shared_ptr<TRunLink> link, std::shared_ptr<const TClass> type, std::vector<TSlot> fields);

  /// Each runs the class's method of that name. Only an object that was initialised is terminated, and only once.
  void Initialize();
  void Terminate();
  /// For the object's own code: the field, or null for a method or property; nothing when there is no such member.
  std::optional<TSlot*> FindOwn(StringView name);
  Variant GetOwn(StringView name, TScriptMethodArgs arguments) { return Read(name, arguments, true); }
  void PutOwn(StringView name, TScriptMethodArgs arguments, TAssignment how) { Write(name, arguments, how, true); }

  StringView TypeName() const override { return FClass->Name; }
  Variant GetMember(StringView name, TScriptMethodArgs arguments) override { return Read(name, arguments, false); }
  void PutMember(StringView name, TScriptMethodArgs arguments, TAssignment how) override {
    Write(name, arguments, how, false);
  }
  TDispID GetIDOfName(StringView name) override;
  std::optional<TMemberKind> GetMemberKind(TDispID id) override;

  /// The place of a public field, for a write into an array that it holds. Null for any other member.
  Variant* FindPublicField(StringView name);

 private:
  friend class TRunLink;

  void BeforeDestruction() override;
  StringView NameOf(TDispID id) const override;
  const TClass::TMember& MemberOf(StringView name) const;
  Variant Read(StringView name, TScriptMethodArgs arguments, bool isOwn);
  void Write(StringView name, TScriptMethodArgs arguments, TAssignment how, bool isOwn);
  void CallIfDefined(StringView name);

  const std::shared_ptr<TRunLink> FLink;
  const std::shared_ptr<const TClass> FClass;
  std::vector<TSlot> FFields;
  uint64_t FSerial{0};
  bool FNeedsTerminate{false};
  bool FIsHeir{false};
};

/// What `GetRef` makes.
class TProcedureReference final : public TScriptDispatch {
 public:
  TProcedureReference(std::shared_ptr<TRunLink> link, const TProcedure& procedure)
      : FLink(std::move(link)), FProcedure(procedure) {}

  StringView TypeName() const override { return u"Object"; }
  Variant GetMember(StringView name, TScriptMethodArgs arguments) override;
  void PutMember(StringView name, TScriptMethodArgs, TAssignment) override { Raise(TError::UnknownMember, name); }
  TDispID GetIDOfName(StringView) override { return DISPID_UNKNOWN; }
  std::optional<TMemberKind> GetMemberKind(TDispID id) override;

 private:
  StringView NameOf(TDispID) const override { return {}; }

  const std::shared_ptr<TRunLink> FLink;
  /// Belongs to the run.
  const TProcedure& FProcedure;
};

}  // namespace Norvik::VBScript
