/*
 * Gives the host and the script access to the members of a class's objects, and puts off the end
 * of such an object until the run can deal with it. A host call brings a member's id, which
 * becomes a name and goes through `Read` or `Write` to a field or to the interpreter's
 * `CallProcedure`. An object that loses its last reference hands its fields to an heir in the run
 * link's queue, where the interpreter picks it up for `Terminate`. The link's mutex guards that
 * queue and the table of living objects.
 */
#include "Platform/VBScript/Instance.h"

#include "Platform/VBScript/Interpreter.h"

namespace Norvik::VBScript {

Variant& TSlot::Assignable() {
  if (IsFixedArray) Raise(TError::TypeMismatch);
  // Follows the reference in a by-reference parameter, so that the assignment reaches the caller's
  // variable.
  return Value.Target();
}

TSlot MakeSlot(const TDeclaration& declaration) {
  if (declaration.Constant) return {.Kind = TSlot::TKind::Constant, .Value = *declaration.Constant};
  if (!declaration.Bounds) return {.Kind = TSlot::TKind::Variable};
  // Bounds that are present but empty, as of `Dim a()`, make an array that can be replaced as a
  // whole; those of `Dim a(3)` make a fixed one.
  return {.Kind = TSlot::TKind::Variable,
          .IsFixedArray = !declaration.Bounds->empty(),
          .Value = MakeArray(*declaration.Bounds)};
}

TInterpreter& TRunLink::Run() const {
  // Read once, so that the pointer tested is also the one returned, even if `Cut` clears the field
  // in between.
  TInterpreter* run = FRun;
  if (!run) throw EInvalidOperation(u"The script that made this object has ended");
  if (FThread != std::this_thread::get_id())
    throw EInvalidOperation(u"This object belongs to a script on another thread");
  return *run;
}

Ref<TInstance> TRunLink::TakeReleased() {
  const std::scoped_lock lock(FMutex);
  if (FReleased.empty()) return nullptr;
  // The reference leaves the queue under the lock but is dropped by the caller after it. Dropping
  // it here could run `BeforeDestruction`, which takes the same mutex.
  Ref<TInstance> first = std::move(FReleased.front());
  FReleased.pop_front();
  FHasReleased = !FReleased.empty();
  return first;
}

std::vector<Ref<TInstance>> TRunLink::LivingInstances() {
  std::vector<Ref<TInstance>> instances;
  const std::scoped_lock lock(FMutex);
  for (const auto& [serial, weak] : FLiving) {
    // Null for an object that is already being destroyed but has not yet taken itself out of the
    // table.
    if (Ref<TInstance> instance = weak.Data()) instances.push_back(std::move(instance));
  }
  return instances;
}

void TRunLink::Cut() {
  // Must come first: without a run, `BeforeDestruction` makes no more heirs, so the loops below
  // cannot refill the queue.
  FRun = nullptr;
  for (const Ref<TInstance>& instance : LivingInstances()) instance->FFields.clear();
  // Queued objects hold the link and the link holds the queue, so any left here would keep each
  // other alive.
  while (TakeReleased()) {
  }
}

THResult TScriptDispatch::InvokeMethodOrGet(TDispID id, TScriptMethodArgs arguments, Variant& result) {
  if (!GetMemberKind(id)) return DISP_E_MEMBERNOTFOUND;
  TConvertedArguments converted(arguments, FromHost);
  result = ToHost(GetMember(NameOf(id), converted.Get()));
  converted.WriteBack(ToHost);
  return S_OK;
}

THResult TScriptDispatch::InvokePropertyPut(TDispID id, const Variant& value, TScriptMethodArgs indexes) {
  if (!GetMemberKind(id)) return DISP_E_MEMBERNOTFOUND;
  std::vector<Variant> arguments;
  for (const Variant& index : indexes) arguments.push_back(FromHost(index));
  // The new value goes last, behind the indexes: `box.Items(2) = "x"` arrives in `Write` as 2,
  // "x".
  arguments.push_back(FromHost(value));
  PutMember(NameOf(id), arguments, value.IsObject() ? TAssignment::Set : TAssignment::Let);
  return S_OK;
}

TInstance::TInstance(std::shared_ptr<TRunLink> link, std::shared_ptr<const TClass> type, std::vector<TSlot> fields)
    : FLink(std::move(link)), FClass(std::move(type)), FFields(std::move(fields)) {
  const std::scoped_lock lock(FLink->FMutex);
  FSerial = ++FLink->FLastSerial;
  FLink->FLiving.emplace(FSerial, this);
}

/// A new object takes over what this one was, to be terminated when the run gets to it. After that its fields are
/// released, and the objects in them queue up in their turn.
void TInstance::BeforeDestruction() {
  // Declared before the lock and so destroyed after it. An heir that is not queued dies here, and
  // its own `BeforeDestruction` needs the mutex.
  Ref<TInstance> heir;
  // An heir gets no heir of its own, or the object would never end.
  if (FLink->FRun && !FIsHeir) {
    heir = New<TInstance>(FLink, FClass, std::move(FFields));
    heir->FNeedsTerminate = FNeedsTerminate;
    heir->FIsHeir = true;
  }
  const std::scoped_lock lock(FLink->FMutex);
  FLink->FLiving.erase(FSerial);
  // Tested again under the lock, because `Cut` may have run meanwhile on another thread. Either
  // the cut is seen here, or the heir is in the queue before `Cut` has finished emptying it.
  if (!heir || !FLink->FRun) return;
  FLink->FReleased.push_back(std::move(heir));
  FLink->FHasReleased = true;
}

void TInstance::Initialize() {
  CallIfDefined(u"Class_Initialize");
  // Set only after the call, so that an object whose `Class_Initialize` raised is not terminated.
  FNeedsTerminate = true;
}

void TInstance::Terminate() {
  // The flag is cleared before the call, so nothing that the method does can start it again. If
  // the object survives, a later release makes a new heir, which gives up the fields without a
  // second `Class_Terminate`.
  if (std::exchange(FNeedsTerminate, false)) CallIfDefined(u"Class_Terminate");
  // It has stored itself somewhere, and lives on.
  if (GetRefCount() > 1) FIsHeir = false;
}

void TInstance::CallIfDefined(StringView name) {
  const TClass::TMember* member = FindValue(FClass->Members, name);
  if (member && member->Get) FLink->Run().CallProcedure(*member->Get, {}, this);
}

std::optional<TSlot*> TInstance::FindOwn(StringView name) {
  const TClass::TMember* member = FindValue(FClass->Members, name);
  if (!member) return std::nullopt;
  return member->Field ? &FFields[*member->Field] : nullptr;
}

Variant* TInstance::FindPublicField(StringView name) {
  // Called only for its checks of the run and the thread.
  FLink->Run();
  const TClass::TMember* member = FindValue(FClass->Members, name);
  return member && member->IsPublicField ? &FFields[*member->Field].Value : nullptr;
}

const TClass::TMember& TInstance::MemberOf(StringView name) const {
  const TClass::TMember* member = FindValue(FClass->Members, name.empty() ? FClass->DefaultMember : name);
  if (!member) Raise(TError::UnknownMember, name);
  return *member;
}

Variant TInstance::Read(StringView name, TScriptMethodArgs arguments, bool isOwn) {
  TInterpreter& run = FLink->Run();
  const TClass::TMember& member = MemberOf(name);
  if (member.IsPublicField) {
    const Variant& value = FFields[*member.Field].Value;
    return arguments.empty() ? value : GetIndexed(value, name, arguments);
  }
  if (!member.Get || !(isOwn || member.Get->IsPublic)) Raise(TError::UnknownMember, name);
  // In `box.Items(0)` the index is for what the property answers.
  if (member.Get->ResultSlot && member.Get->Parameters.empty() && !arguments.empty()) {
    // Called without arguments, since the property declares none; the indexes are then applied to
    // the array or object it returned.
    const Variant value = run.CallProcedure(*member.Get, {}, this);
    if (!value.IsArray() && !value.IsObject()) Raise(TError::WrongArguments, name);
    return GetIndexed(value, name, arguments);
  }
  return run.CallProcedure(*member.Get, arguments, this);
}

void TInstance::Write(StringView name, TScriptMethodArgs arguments, TAssignment how, bool isOwn) {
  TInterpreter& run = FLink->Run();
  const TClass::TMember& member = MemberOf(name);
  const std::optional<TProcedure>& writer = how == TAssignment::Set ? member.Set : member.Let;
  // The last argument is the value, so a single one means a plain assignment and more mean indexes
  // before it.
  if (member.IsPublicField && arguments.size() == 1) {
    FFields[*member.Field].Assignable() = std::move(arguments[0]);
  } else if (member.IsPublicField) {
    PutIndexed(FFields[*member.Field].Value, name, arguments, how);
  } else if (writer && (isOwn || writer->IsPublic)) {
    run.CallProcedure(*writer, arguments, this);
  } else if (member.Get && member.Get->Parameters.empty() && arguments.size() > 1) {
    // No writer fits, but the property can be read: `box.Items(0) = 5` fetches `Items` and then
    // puts 0, 5 to the default member of the answer.
    VBScript::PutMember(Read(name, {}, isOwn), {}, arguments, how);
  } else {
    Raise(TError::UnknownMember, name);
  }
}

// A member's id is its place in the class's table, from 1.

TDispID TInstance::GetIDOfName(StringView name) {
  const auto found = FClass->Members.find(name);
  return found == FClass->Members.end() ? DISPID_UNKNOWN
                                        : static_cast<TDispID>(std::distance(FClass->Members.begin(), found)) + 1;
}

StringView TInstance::NameOf(TDispID id) const {
  if (id == DISPID_VALUE) return FClass->DefaultMember;
  // Id 0 was dealt with above, so `id - 1` is not negative here. With five members 1 to 5 are
  // valid, and any other id gives an empty name.
  return id < 0 || id > std::ssize(FClass->Members) ? StringView() : std::next(FClass->Members.begin(), id - 1)->first;
}

std::optional<TMemberKind> TInstance::GetMemberKind(TDispID id) {
  const TClass::TMember* member = FindValue(FClass->Members, NameOf(id));
  if (!member) return std::nullopt;
  if (member->IsMethod) return TMemberKind::Method;
  return member->Get && !member->Get->Parameters.empty() ? TMemberKind::IndexedProperty : TMemberKind::Property;
}

Variant TProcedureReference::GetMember(StringView name, TScriptMethodArgs arguments) {
  if (!name.empty()) Raise(TError::UnknownMember, name);
  return FLink->Run().CallProcedure(FProcedure, arguments, nullptr);
}

std::optional<TMemberKind> TProcedureReference::GetMemberKind(TDispID id) {
  return id == DISPID_VALUE ? std::optional(TMemberKind::Method) : std::nullopt;
}

}  // namespace Norvik::VBScript
