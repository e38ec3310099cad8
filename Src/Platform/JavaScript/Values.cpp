/*
 * Converts values between host variants and the script's stack. `PushValue` wraps a host object in
 * a Proxy and `ValueAt` wraps a script object in a `TScriptObject`, but either one gets back the
 * original when an object returns to the side it came from. `CallMethod` joins both directions,
 * and `TScriptObject` uses it when the host calls into the script. The free functions work on the
 * stack and so need a surrounding `Protect` or native function, while `TScriptObject` enters
 * `Protect` itself.
 */
#include "Platform/JavaScript/Values.h"

#include <cmath>

#include "Platform/JavaScript/HostObjects.h"

namespace Norvik::JavaScript {
namespace {

/// An object of a script, as the host sees it. Its heap keeps the object itself until the run is over.
class TScriptObject final : public TWeakReferencedObject, public TDispatchBase {
 public:
  TScriptObject(THeap& heap, duk_idx_t index) : FLink(heap.Link), FObject(duk_get_heapptr(heap, index)) {
    duk_push_heap_stash(heap);
    duk_push_pointer(heap, FObject);
    duk_push_heapptr(heap, FObject);
    // The stash entry keeps the object from being collected, as the raw pointer alone would not.
    // The address is the key, so wrapping an object twice uses one entry.
    duk_put_prop(heap, -3);
    duk_pop(heap);
  }

  bool BelongsTo(const THeap& heap) const { return FLink == heap.Link; }
  void Push(THeap& heap) const { duk_push_heapptr(heap, FObject); }

  /// Every name has an id, since a write may make the member, and a call after the run must say why it fails.
  TDispID GetIDOfName(StringView name) override {
    const std::lock_guard lock(FLock);
    auto found = std::ranges::find(FNames, name);
    if (found == FNames.end()) found = FNames.emplace(found, name);
    // Ids start at 1, because 0 is `DISPID_VALUE`: the first name gets 1, the second 2, and a
    // repeated name its old id. Names are never removed, so an id stays valid.
    return static_cast<TDispID>(found - FNames.begin()) + 1;
  }

  std::optional<TMemberKind> GetMemberKind(TDispID /*id*/) override { return TMemberKind::Method; }

 private:
  THResult InvokeMethodOrGet(TDispID id, TScriptMethodArgs arguments, Variant& result) override {
    THeap& heap = Heap();
    heap.Protect([&] {
      Push(heap);
      if (id != DISPID_VALUE) {
        heap.PushText(NameOf(id));
        if (!duk_get_prop(heap, -2)) throw EDispatchError(DISP_E_MEMBERNOTFOUND);
      }
      // A host object held by the script also counts as a function, so without arguments it is
      // handed over as a value and not called.
      if (duk_is_function(heap, -1) && (!heap.FindBinding(-1) || !arguments.empty())) {
        // This is `this` for the call. For the default member the object is both the function and
        // its `this`.
        Push(heap);
        result = CallMethod(heap, arguments);
        return;
      }
      if (!arguments.empty()) throw EDispatchError(DISP_E_BADPARAMCOUNT);
      // An object that is no function answers with its primitive value, so one whose `valueOf`
      // returns 5 reads as 5.
      if (id == DISPID_VALUE) duk_to_primitive(heap, -1, DUK_HINT_NONE);
      result = ValueAt(heap, -1);
    });
    return S_OK;
  }

  THResult InvokePropertyPut(TDispID id, const Variant& value, TScriptMethodArgs indexes) override {
    if (id == DISPID_VALUE || !indexes.empty()) return DISP_E_MEMBERNOTFOUND;
    THeap& heap = Heap();
    heap.Protect([&] {
      Push(heap);
      heap.PushText(NameOf(id));
      PushValue(heap, value);
      duk_put_prop(heap, -3);
    });
    return S_OK;
  }

  THeap& Heap() const {
    // The thread is compared first, since the heap pointer may change on the run's own thread and
    // must not be read from another.
    if (FLink->Thread != std::this_thread::get_id() || !FLink->Heap) {
      throw EInvalidOperation(u"The object belongs to a script that has ended or runs on another thread");
    }
    return *FLink->Heap;
  }

  String NameOf(TDispID id) {
    const std::lock_guard lock(FLock);
    // Id 1 is at index 0. The name is copied under the lock, since a new name may move the whole
    // vector.
    return FNames[CheckedIndex(id - 1, FNames.size())];
  }

  const std::shared_ptr<THeap::TLink> FLink;
  void* const FObject;
  std::mutex FLock;
  std::vector<String> FNames;
};

void PushObject(THeap& heap, const Ref<IDispatch>& object) {
  if (!object) return duk_push_null(heap);
  const Ref<TScriptObject> own = object.As<TScriptObject>();
  // The script gets back the very object it gave out, so comparisons by identity still hold. An
  // object of another heap is wrapped like any host object.
  if (own && own->BelongsTo(heap)) return own->Push(heap);
  PushHostObject(heap, object);
}

void PushArray(THeap& heap, const TVarArray& array) {
  // Arrays may nest, and each level keeps its array on the stack, so each reserves its own room.
  duk_require_stack(heap, DUK_API_ENTRY_STACK);
  duk_push_array(heap);
  for (duk_uarridx_t index = 0; const Variant& item : array.Items) {
    PushValue(heap, item);
    duk_put_prop_index(heap, -2, index++);
  }
}

void PushDate(THeap& heap, TDateTime value) {
  duk_get_global_string(heap, "Date");
  duk_push_number(heap, static_cast<double>(LocalToUnixMilliSeconds(value)));
  duk_new(heap, 1);
}

Variant FromNumber(double number) {
  // 3.0 becomes the integer 3, while 0.5 and 2147483648 stay doubles. NaN fails the comparisons
  // and stays one too.
  const bool isInteger = number >= INT32_MIN && number <= INT32_MAX && number == std::trunc(number);
  return isInteger ? Variant(static_cast<int32_t>(number)) : Variant(number);
}

Variant ObjectAt(THeap& heap, duk_idx_t index) {
  // A function bound to a member is not the object itself, so it goes on to be wrapped as a script
  // object.
  if (const TBinding* binding = heap.FindBinding(index); binding && !binding->Member) return binding->Object;
  if (!IsDate(heap, index)) return New<TScriptObject>(heap, index);

  // The conversion replaces its operand, so it works on a copy and the script's date stays in
  // place.
  duk_dup(heap, index);
  const double milliSeconds = duk_to_number(heap, -1);
  duk_pop(heap);
  // The negated form also refuses NaN, for which every comparison is false.
  if (!(std::abs(milliSeconds) <= 8.64e15)) throw EConvertError(u"Invalid Date");
  return UnixMilliSecondsToLocal(static_cast<int64_t>(milliSeconds));
}

}  // namespace

void PushValue(THeap& heap, const Variant& argument) {
  switch (const Variant& value = argument.Target(); value.Type()) {
    case TVarType::Empty:
    case TVarType::Error: return duk_push_undefined(heap);
    case TVarType::Null: return duk_push_null(heap);
    case TVarType::Boolean: return duk_push_boolean(heap, value.AsBoolean());
    case TVarType::Text: return heap.PushText(value.Text());
    case TVarType::Date: return PushDate(heap, value.AsDateTime());
    case TVarType::Object: return PushObject(heap, value.AsObject().As<IDispatch>());
    case TVarType::Array: return PushArray(heap, value.Array());
    default: return duk_push_number(heap, value.AsDouble());
  }
}

Variant ValueAt(THeap& heap, duk_idx_t index) {
  // A negative index would point elsewhere after the next push; with three values on the stack, -1
  // becomes 2.
  index = duk_normalize_index(heap, index);
  switch (duk_get_type(heap, index)) {
    case DUK_TYPE_NULL: return Variant::Null();
    case DUK_TYPE_BOOLEAN: return duk_get_boolean(heap, index) != 0;
    case DUK_TYPE_NUMBER: return FromNumber(duk_get_number(heap, index));
    case DUK_TYPE_STRING: return heap.TextAt(index);
    case DUK_TYPE_OBJECT: return ObjectAt(heap, index);
    default: return {};
  }
}

Variant CallMethod(THeap& heap, TScriptMethodArgs arguments) {
  const auto count = static_cast<duk_idx_t>(arguments.size());
  // The host decides how many arguments there are, so room for them cannot be taken for granted.
  duk_require_stack(heap, count + DUK_API_ENTRY_STACK);
  for (const Variant& argument : arguments) PushValue(heap, argument);
  // The call replaces the function, `this` and the arguments with one result, which stays on the
  // stack for the caller to drop.
  duk_call_method(heap, count);
  return ValueAt(heap, -1);
}

}  // namespace Norvik::JavaScript
