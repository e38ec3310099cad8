#pragma once

#include <functional>
#include <thread>
#include <unordered_map>

#include "Platform/Automation/ScriptBackEnd.h"
#include "Platform/JavaScript/Duktape.h"

namespace Norvik::JavaScript {

/// What a native function works on: a member of a host object, and for a reference its indexes.
struct TBinding {
  Ref<IDispatch> Object;
  /// Nothing for the object itself.
  std::optional<TDispID> Member;
  /// For error messages.
  String Name;
  std::vector<Variant> Indexes;
};

/// A failed call of the host, on its way to become an error of the script.
class EHostFailure : public Exception {
 public:
  explicit EHostFailure(TExcepInfo info) : Exception(info.Description), Info(std::move(info)) {}

  TExcepInfo Info;
};

/// The Duktape heap of one run. Whatever touches its stack must run inside `Protect` or a native function.
class THeap {
 public:
  /// How the script objects that the host holds find their heap. It is null once the run is over.
  struct TLink {
    const std::thread::id Thread{std::this_thread::get_id()};
    THeap* Heap{nullptr};
  };
  enum class TPhase { Compiling, Running };
  /// Tells a script's own lines from those of the prelude and of `eval`.
  static constexpr const char* ScriptFileName = "script";

  explicit THeap(IScriptHost& host);
  THeap(const THeap&) = delete;
  THeap& operator=(const THeap&) = delete;
  ~THeap();

  IScriptHost& Host;
  const std::shared_ptr<TLink> Link{std::make_shared<TLink>()};
  operator duk_context*() const { return FContext; }

  /// Runs `work` and drops what it leaves on the stack. Raises `EScriptError` or `EScriptInterrupted`.
  void Protect(const std::function<void()>& work);
  /// Pushes the script as a function. Call it inside `Protect`.
  void Compile(StringView text);

  /// The form of `Function` that Duktape can call. Its exceptions become errors of the script.
  template <duk_ret_t (*Function)(THeap&)>
  static duk_ret_t Native(duk_context* context) {
    return Of(context).RunNative(Function);
  }
  /// Pushes a native function that keeps `binding` until it is collected.
  void PushBound(duk_c_function function, duk_idx_t argumentCount, TBinding binding);
  /// The binding of such a function, or of a Proxy over one; otherwise null.
  const TBinding* FindBinding(duk_idx_t index);

  void PushText(StringView text);
  /// Converts the value to text, in its place.
  String TextAt(duk_idx_t index);

 private:
  static THeap& Of(duk_context* context);
  static duk_ret_t RecordThrow(duk_context* context);
  static duk_ret_t ReleaseBinding(duk_context* context);

  duk_ret_t RunNative(duk_ret_t (*function)(THeap&));
  duk_ret_t Throw(const TExcepInfo& info);
  /// For the thrown value on top of the stack.
  EScriptError DescribeError();
  bool HasScriptFileName(duk_idx_t index);

  std::unordered_map<duk_uint_t, TBinding> FBindings;
  duk_uint_t FNextBinding{1};
  TPhase FPhase{TPhase::Running};
  int FLastThrowLine{1};
  duk_context* const FContext;
};

}  // namespace Norvik::JavaScript
