#pragma once

// The boundary between scripts and objects. Failures cross it as result codes, and the codes go no further.

#include <span>

#include "Platform/Rtl/Variant.h"

namespace Norvik {

/// The numbers are the error numbers that scripts see.
enum class THResult : uint32_t {
  S_OK = 0,
  E_NOTIMPL = 0x80004001,
  E_FAIL = 0x80004005,
  E_INVALIDARG = 0x80070057,
  DISP_E_MEMBERNOTFOUND = 0x80020003,
  DISP_E_TYPEMISMATCH = 0x80020005,
  DISP_E_UNKNOWNNAME = 0x80020006,
  DISP_E_EXCEPTION = 0x80020009,
  DISP_E_BADPARAMCOUNT = 0x8002000E,
};
using enum THResult;

/// What a result means, in a few words.
StringView HResultMessage(THResult result);

/// The number of a member within one object.
using TDispID = int32_t;
inline constexpr TDispID DISPID_UNKNOWN = -1;
/// The default member, which is meant when a script calls or converts the object itself.
inline constexpr TDispID DISPID_VALUE = 0;

/// What a call wants. A script that cannot tell a read from a method call sets both flags.
using TDispatchFlags = uint16_t;
inline constexpr TDispatchFlags DISPATCH_METHOD = 1;
inline constexpr TDispatchFlags DISPATCH_PROPERTYGET = 2;
inline constexpr TDispatchFlags DISPATCH_PROPERTYPUT = 4;
inline constexpr TDispatchFlags DISPATCH_PROPERTYPUTREF = 8;

enum class TMemberKind { Property, Method, IndexedProperty };

/// The arguments of a call, in source order. One that is passed by reference is a `Variant::ReferenceTo`.
using TScriptMethodArgs = std::span<Variant>;

/// Goes with `DISP_E_EXCEPTION`.
struct TExcepInfo {
  /// The code of every exception that one of our members raises.
  static constexpr int RaisedByMember = 9999;

  int Code{0};
  /// The exception's class name.
  String Source;
  String Description;
  int HelpContext{0};
};

/// A failed call as an exception. A member raises it to answer with a plain result code, and `IDispatch::Call` raises
/// it for the code that it got.
class EDispatchError : public Exception {
 public:
  explicit EDispatchError(THResult result) : EDispatchError(result, HResultMessage(result)) {}
  EDispatchError(THResult result, StringView message) : Exception(message), FResult(result) {}

  THResult Result() const { return FResult; }

 private:
  THResult FResult;
};

/// An object that scripts call by name.
class IDispatch : public ICallByName {
 public:
  /// `DISPID_UNKNOWN` when there is no such member.
  virtual TDispID GetIDOfName(StringView name) = 0;
  /// For languages that must tell `x.Name` from `x.Name()` before they call. Nothing for an unknown id.
  virtual std::optional<TMemberKind> GetMemberKind(TDispID id) = 0;
  /// Reads, calls or writes a member, and never raises. The value of a write is the last argument, after the indexes.
  /// `result` is set by a read or a call that succeeds, and `exception`, if given, with `DISP_E_EXCEPTION`.
  virtual THResult Invoke(TDispID id, TDispatchFlags flags, TScriptMethodArgs arguments, Variant& result,
                          TExcepInfo* exception) = 0;

  /// The empty name is the default member. An unknown name is `DISP_E_UNKNOWNNAME`.
  THResult InvokeByName(StringView name, TDispatchFlags flags, TScriptMethodArgs arguments, Variant& result,
                        TExcepInfo* exception);

  /// For callers in C++: read or call, and write. A failure raises `EDispatchError`.
  Variant Call(StringView name, std::vector<Variant> arguments = {});
  void Put(StringView name, Variant value, std::vector<Variant> indexes = {});

  std::optional<Variant> CallByName(StringView name) override;
};

/// What `Invoke` does for all our objects: it sorts a call into a read or a write, and turns exceptions into results.
class TDispatchBase : public IDispatch {
 public:
  THResult Invoke(TDispID id, TDispatchFlags flags, TScriptMethodArgs arguments, Variant& result,
                  TExcepInfo* exception) override;

 protected:
  /// Both may raise. `result` starts as Null.
  virtual THResult InvokeMethodOrGet(TDispID id, TScriptMethodArgs arguments, Variant& result) = 0;
  virtual THResult InvokePropertyPut(TDispID id, const Variant& value, TScriptMethodArgs indexes) = 0;
};

}  // namespace Norvik
