/*
 * Runs scripts for the host on one heap, which lives as long as the back end, so what `Start`
 * defines is there for later `Evaluate` and `Call`. Each operation goes through `Protect`, which
 * turns script errors into exceptions and clears the stack.
 */
#include "Platform/JavaScript/JavaScript.h"

#include "Platform/JavaScript/HostObjects.h"
#include "Platform/JavaScript/Values.h"

namespace Norvik::JavaScript {
namespace {

class TBackEnd final : public IScriptBackEnd {
 public:
  explicit TBackEnd(IScriptHost& host) : FHeap(host) {
    FHeap.Protect([&] { InstallHost(FHeap); });
  }

  void Parse(StringView text) override {
    FHeap.Protect([&] { FHeap.Compile(text); });
  }

  void Start(StringView text) override {
    FHeap.Protect([&] { Run(text); });
  }

  Variant Evaluate(StringView expression) override {
    Variant result;
    FHeap.Protect([&] {
      Run(expression);
      // The value must be read here, since `Protect` drops it from the stack on return.
      result = ValueAt(FHeap, -1);
    });
    return result;
  }

  std::optional<Variant> Call(StringView name, TScriptMethodArgs arguments) override {
    std::optional<Variant> result;
    FHeap.Protect([&] {
      duk_push_global_object(FHeap);
      FHeap.PushText(name);
      duk_get_prop(FHeap, -2);
      // The result stays empty, which tells a missing function from one that returned nothing.
      if (!duk_is_function(FHeap, -1)) return;
      duk_push_global_object(FHeap);
      result = CallMethod(FHeap, arguments);
    });
    return result;
  }

 private:
  /// Leaves the value of the last statement on the stack.
  void Run(StringView text) {
    FHeap.Compile(text);
    // Serves as `this`, as it does for any top-level script code.
    duk_push_global_object(FHeap);
    duk_call_method(FHeap, 0);
  }

  THeap FHeap;
};

}  // namespace

std::unique_ptr<IScriptBackEnd> CreateBackEnd(IScriptHost& host) { return std::make_unique<TBackEnd>(host); }

}  // namespace Norvik::JavaScript
