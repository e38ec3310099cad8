/*
 * Calls the members of an object by name and turns the outcome into a result code, an exception or
 * an empty optional. Call and Put raise through InvokeOrRaise, and CallByName does not ask for the
 * reason of a failure. All of them go through InvokeByName, which finds the member's number for
 * Invoke. TDispatchBase::Invoke sorts reads from writes and turns exceptions of the member into
 * result codes.
 */
#include "Platform/Automation/Dispatch.h"

namespace Norvik {
namespace {

constexpr TDispatchFlags MethodOrGet = DISPATCH_METHOD | DISPATCH_PROPERTYGET;
constexpr TDispatchFlags AnyPut = DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF;

bool IsRead(TDispatchFlags flags) { return flags != 0 && (flags & ~MethodOrGet) == 0; }

// A put may come with DISPATCH_METHOD but not with DISPATCH_PROPERTYGET. Get and put together are
// neither read nor write, and Invoke answers DISP_E_MEMBERNOTFOUND.
bool IsWrite(TDispatchFlags flags) { return (flags & AnyPut) != 0 && (flags & ~(AnyPut | DISPATCH_METHOD)) == 0; }

Variant InvokeOrRaise(IDispatch& object, StringView name, TDispatchFlags flags, TScriptMethodArgs arguments) {
  Variant value;
  TExcepInfo exception;
  const THResult result = object.InvokeByName(name, flags, arguments, value, &exception);
  if (result == DISP_E_EXCEPTION) throw EDispatchError(result, exception.Description);
  if (result != S_OK) throw EDispatchError(result, HResultMessage(result) + u": " + name);
  return value;
}

}  // namespace

StringView HResultMessage(THResult result) {
  switch (result) {
    case S_OK: return u"The operation completed successfully";
    case E_NOTIMPL: return u"Not implemented";
    // Shares the text for codes that are not listed.
    case E_FAIL: break;
    case E_INVALIDARG: return u"The parameter is incorrect";
    case DISP_E_MEMBERNOTFOUND: return u"Member not found";
    case DISP_E_TYPEMISMATCH: return u"Type mismatch";
    case DISP_E_UNKNOWNNAME: return u"Unknown name";
    case DISP_E_EXCEPTION: return u"Exception occurred";
    case DISP_E_BADPARAMCOUNT: return u"Invalid number of parameters";
  }
  return u"Unspecified error";
}

THResult IDispatch::InvokeByName(StringView name, TDispatchFlags flags, TScriptMethodArgs arguments, Variant& result,
                                 TExcepInfo* exception) {
  // An empty name means the default member and needs no lookup.
  const TDispID id = name.empty() ? DISPID_VALUE : GetIDOfName(name);
  return id == DISPID_UNKNOWN ? DISP_E_UNKNOWNNAME : Invoke(id, flags, arguments, result, exception);
}

Variant IDispatch::Call(StringView name, std::vector<Variant> arguments) {
  return InvokeOrRaise(*this, name, MethodOrGet, arguments);
}

void IDispatch::Put(StringView name, Variant value, std::vector<Variant> indexes) {
  // The new value goes last, where TDispatchBase::Invoke expects it: indexes 1 and 2 with value v
  // are passed as 1, 2, v.
  indexes.push_back(std::move(value));
  InvokeOrRaise(*this, name, DISPATCH_PROPERTYPUT, indexes);
}

std::optional<Variant> IDispatch::CallByName(StringView name) {
  Variant value;
  if (InvokeByName(name, MethodOrGet, {}, value, nullptr) != S_OK) return std::nullopt;
  return value;
}

THResult TDispatchBase::Invoke(TDispID id, TDispatchFlags flags, TScriptMethodArgs arguments, Variant& result,
                               TExcepInfo* exception) {
  if (id == DISPID_UNKNOWN || !(IsRead(flags) || IsWrite(flags))) return DISP_E_MEMBERNOTFOUND;
  // The member may drop the last other reference, for instance by assigning to the variable that holds this object.
  const Ref<IDispatch> keepAlive(this);
  try {
    if (IsWrite(flags)) {
      // A put needs at least the value, and back() on an empty span is undefined.
      if (arguments.empty()) return DISP_E_BADPARAMCOUNT;
      return InvokePropertyPut(id, arguments.back().Target(), arguments.first(arguments.size() - 1));
    }
    Variant value = Variant::Null();
    const THResult outcome = InvokeMethodOrGet(id, arguments, value);
    // The caller's result changes only on success. A member that succeeds without setting a value
    // gives Null.
    if (outcome == S_OK) result = std::move(value);
    return outcome;
  } catch (const std::exception& error) {
    const auto* failure = dynamic_cast<const EDispatchError*>(&error);
    // A code from a nested call, such as DISP_E_UNKNOWNNAME, is passed on as it is. Other
    // exceptions become DISP_E_EXCEPTION, with class name and message if the caller gave a place
    // for them.
    if (failure && failure->Result() != DISP_E_EXCEPTION) return failure->Result();
    if (exception) *exception = {TExcepInfo::RaisedByMember, ExceptionClassName(error), ExceptionMessage(error)};
    return DISP_E_EXCEPTION;
  }
}

}  // namespace Norvik
