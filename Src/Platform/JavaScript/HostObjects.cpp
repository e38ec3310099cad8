/*
 * Lets a script use host objects and bare names through Proxies whose traps look names up in the
 * host. `InstallHost` must run first, since it stores the traps and the marker that later calls
 * read from the stash. A trap finds a `TBinding`; a plain read or write goes straight to `Invoke`,
 * while a fetch for a call yields a function that invokes the member once its arguments are known.
 * If the marker comes last among these, the call yields a reference, whose getter and setter do
 * the invoking. Failures leave as exceptions, which `THeap::Native` turns into script errors.
 */
#include "Platform/JavaScript/HostObjects.h"

#include "Platform/JavaScript/CallAssignments.h"
#include "Platform/JavaScript/Values.h"

namespace Norvik::JavaScript {
namespace {

/// Some objects refuse a pure method call.
constexpr TDispatchFlags MethodOrGet = DISPATCH_METHOD | DISPATCH_PROPERTYGET;

// In the heap's stash.
constexpr const char* ObjectTrapsKey = "traps";
constexpr const char* MarkerKey = "marker";

// The arguments of a trap.
constexpr duk_idx_t TrapTarget = 0;
constexpr duk_idx_t TrapKey = 1;
constexpr duk_idx_t TrapValue = 2;

// Positions count from 0: with a `Count` of 2, `atEnd` is false at 0 and 1 and true at 2. `item`
// tries the default member first, and `Item` only if that call fails and the object has such a
// member; otherwise the first error goes on to the script.
constexpr const char* Prelude = R"(
function Enumerator(items) {
  var at = 0;
  this.atEnd = function () { return !(items && at < items.Count); };
  this.moveFirst = function () { at = 0; };
  this.moveNext = function () { ++at; };
  this.item = function () {
    if (this.atEnd()) return undefined;
    try { return items(at); } catch (error) { if ("Item" in items) return items.Item(at); throw error; }
  };
})";

EHostFailure Failure(THResult result, StringView name) {
  const StringView message = HResultMessage(result);
  return EHostFailure({static_cast<int>(result), {}, name.empty() ? String(message) : message + u": " + name});
}

Variant Invoke(const TBinding& member, TDispatchFlags flags, std::vector<Variant> arguments = {}) {
  Variant value;
  TExcepInfo exception;
  const THResult result =
      member.Object->Invoke(member.Member.value_or(DISPID_VALUE), flags, arguments, value, &exception);
  // The object's own error details are kept here; any other code gets a general message with the
  // member's name.
  if (result == DISP_E_EXCEPTION) throw EHostFailure(std::move(exception));
  if (result != S_OK) throw Failure(result, member.Name);
  return value;
}

duk_ret_t Answer(THeap& heap, const Variant& value) {
  PushValue(heap, value);
  return 1;
}

/// That of the native function that is running.
TBinding OwnBinding(THeap& heap) {
  // Answers a copy, because callers append indexes or redirect it, and the stored binding must
  // serve the next call unchanged.
  duk_push_current_function(heap);
  TBinding binding = *heap.FindBinding(-1);
  duk_pop(heap);
  return binding;
}

// A reference: the object whose `value` stands for a member with its indexes.

duk_ret_t ReadReference(THeap& heap) {
  const TBinding member = OwnBinding(heap);
  return Answer(heap, Invoke(member, MethodOrGet, member.Indexes));
}

duk_ret_t WriteReference(THeap& heap) {
  TBinding member = OwnBinding(heap);
  // The new value goes after the indexes: `list.Values("a") = 5` hands the host "a" and then 5.
  member.Indexes.push_back(ValueAt(heap, 0));
  Invoke(member, DISPATCH_PROPERTYPUT, member.Indexes);
  return 0;
}

void PushReference(THeap& heap, const TBinding& member) {
  duk_push_bare_object(heap);
  duk_push_string(heap, "value");
  heap.PushBound(THeap::Native<ReadReference>, 0, member);
  heap.PushBound(THeap::Native<WriteReference>, 1, member);
  // The stack holds the object, the key, the getter and the setter, so the object is at -4. It
  // alone remains afterwards.
  duk_def_prop(heap, -4, DUK_DEFPROP_HAVE_GETTER | DUK_DEFPROP_HAVE_SETTER);
}

/// Removes the last argument if it is the marker.
bool TakeReferenceMarker(THeap& heap) {
  if (duk_get_top(heap) == 0) return false;
  duk_push_heap_stash(heap);
  duk_get_prop_string(heap, -1, MarkerKey);
  // With the stash and the marker pushed, the last argument is at -3. Objects are compared by
  // identity, so no lookalike matches.
  const bool isMarked = duk_strict_equals(heap, -1, -3);
  duk_pop_n(heap, isMarked ? 3 : 2);
  return isMarked;
}

// Members.

duk_ret_t CallMember(THeap& heap) {
  TBinding member = OwnBinding(heap);
  // This must come before the loop, which would otherwise pass the marker on to the host as an
  // argument.
  const bool wantsReference = TakeReferenceMarker(heap);
  for (duk_idx_t i = 0; i < duk_get_top(heap); ++i) member.Indexes.push_back(ValueAt(heap, i));

  // A plain property takes no arguments, so in `Action.Lines(0)` they are meant for its value.
  if (member.Member && !member.Indexes.empty() &&
      member.Object->GetMemberKind(*member.Member) == TMemberKind::Property) {
    // For `Action.Lines(0)` this reads `Lines` without arguments, and the 0 then goes to the
    // default member of the object it gave. A value that is no object cannot take the arguments,
    // so the call fails under the property's name.
    const Variant value = Invoke(member, MethodOrGet);
    member.Object = value.IsObject() ? value.AsObject().As<IDispatch>() : nullptr;
    member.Member.reset();
    if (!member.Object) throw Failure(DISP_E_BADPARAMCOUNT, member.Name);
  }

  if (!wantsReference) return Answer(heap, Invoke(member, MethodOrGet, std::move(member.Indexes)));
  // The member itself is not invoked yet, so an assignment through the reference does not read it
  // first.
  PushReference(heap, member);
  return 1;
}

/// For a get trap: a function if a call follows, and otherwise the member's value.
duk_ret_t FetchMember(THeap& heap, TBinding member) {
  // Reading a method here would already run it, without its arguments. So before a call the script
  // gets a function, and the host is asked only when that is called.
  if (!IsFetchForCall(heap)) return Answer(heap, Invoke(member, MethodOrGet));
  heap.PushBound(THeap::Native<CallMember>, DUK_VARARGS, std::move(member));
  return 1;
}

/// Serves as both `toString` and `valueOf`.
duk_ret_t ToPrimitive(THeap& heap) {
  const std::optional<Variant> value = OwnBinding(heap).Object->CallByName({});
  // A conversion must end in a primitive, so an object, an array or no value at all gives way to
  // the usual text.
  return Answer(heap, value && !value->IsObject() && !value->IsArray() ? *value : u"[object Object]");
}

// The traps. They come in two kinds, which differ in how they find what a key names.

using TFinder = std::optional<TBinding> (*)(THeap& heap, String name);

std::optional<TBinding> FindMember(THeap& heap, String name) {
  // The target is the bound function from `PushHostObject`, so there is a binding to read.
  const Ref<IDispatch> object = heap.FindBinding(TrapTarget)->Object;
  const TDispID id = object->GetIDOfName(name);
  if (id == DISPID_UNKNOWN) return std::nullopt;
  return TBinding{object, id, std::move(name)};
}

std::optional<TBinding> FindBareName(THeap& heap, String name) {
  const std::optional<THostName> found = heap.Host.ResolveName(name);
  if (!found) return std::nullopt;
  return TBinding{found->Object, found->Member, std::move(name)};
}

template <TFinder Find>
duk_ret_t Has(THeap& heap) {
  // For a bare name, false means that the scope lacks it, and the script gets its usual
  // ReferenceError.
  return Answer(heap, !duk_is_symbol(heap, TrapKey) && Find(heap, heap.TextAt(TrapKey)));
}

template <TFinder Find>
duk_ret_t Get(THeap& heap) {
  if (duk_is_symbol(heap, TrapKey)) return 0;
  const String name = heap.TextAt(TrapKey);
  std::optional<TBinding> found = Find(heap, name);

  const TBinding* object = heap.FindBinding(TrapTarget);
  // When the engine converts an object it fetches these names without a call instruction, and gets
  // `ToPrimitive`. A host member of the same name wins only if the script calls it itself. The
  // target behind bare names has no binding, so they skip this.
  if (object && (name == u"toString" || name == u"valueOf") && !(found && IsFetchForCall(heap))) {
    heap.PushBound(THeap::Native<ToPrimitive>, 0, {object->Object, DISPID_VALUE});
    return 1;
  }
  if (!found) return 0;
  // Without a member the name stands for the object itself, and there is nothing to invoke.
  return found->Member ? FetchMember(heap, std::move(*found)) : Answer(heap, found->Object);
}

template <TFinder Find>
duk_ret_t Set(THeap& heap) {
  const String name = heap.TextAt(TrapKey);
  const std::optional<TBinding> found = Find(heap, name);
  if (!found || !found->Member) throw Failure(DISP_E_MEMBERNOTFOUND, name);
  Invoke(*found, DISPATCH_PROPERTYPUT, {ValueAt(heap, TrapValue)});
  // A false answer would tell the engine that the write was refused, which is a TypeError in
  // strict code.
  return Answer(heap, true);
}

template <TFinder Find>
void PushTraps(THeap& heap) {
  constexpr duk_function_list_entry traps[] = {{"has", THeap::Native<Has<Find>>, 2},
                                               {"get", THeap::Native<Get<Find>>, 2},
                                               {"set", THeap::Native<Set<Find>>, 3},
                                               {}};
  // The engine looks traps up by name, and a bare object inherits none that a script may have put
  // on `Object.prototype`.
  duk_push_bare_object(heap);
  duk_put_function_list(heap, -1, traps);
}

// The result is an object, so it also replaces the one that `new` would have made.
duk_ret_t ActiveXObject(THeap& heap) { return Answer(heap, heap.Host.CreateObject(heap.TextAt(0))); }

}  // namespace

void InstallHost(THeap& heap) {
  duk_push_heap_stash(heap);
  PushTraps<FindMember>(heap);
  duk_put_prop_string(heap, -2, ObjectTrapsKey);

  duk_push_global_object(heap);
  heap.PushText(ReferenceMarker);
  duk_push_bare_object(heap);
  duk_dup_top(heap);
  duk_put_prop_string(heap, -5, MarkerKey);
  // Given only a value, the new property is read-only and cannot be redefined, so a script cannot
  // part the global from the copy in the stash.
  duk_def_prop(heap, -3, DUK_DEFPROP_HAVE_VALUE);

  duk_push_c_function(heap, THeap::Native<ActiveXObject>, 1);
  duk_put_global_string(heap, "ActiveXObject");
  duk_eval_string_noresult(heap, Prelude);

  duk_push_bare_object(heap);
  PushTraps<FindBareName>(heap);
  duk_push_proxy(heap, 0);
  SetOuterScope(heap);
}

void PushHostObject(THeap& heap, Ref<IDispatch> object) {
  // A Proxy can be called only if its target is a function. This one is bound without a member, so
  // a call goes to the default member.
  heap.PushBound(THeap::Native<CallMember>, DUK_VARARGS, {std::move(object)});
  duk_push_heap_stash(heap);
  duk_get_prop_string(heap, -1, ObjectTrapsKey);
  duk_remove(heap, -2);
  duk_push_proxy(heap, 0);
}

}  // namespace Norvik::JavaScript
