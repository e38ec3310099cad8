#include "Platform/JavaScript/Heap.h"

#include "Platform/JavaScript/CallAssignments.h"
#include "Platform/Rtl/Finally.h"

int IsScriptStopped(void* heapData) { return static_cast<Norvik::JavaScript::THeap*>(heapData)->Host.StopFlag(); }

namespace Norvik::JavaScript {
namespace {

constexpr const char* BindingKey = DUK_HIDDEN_SYMBOL("binding");
constexpr const char* HostSourceKey = DUK_HIDDEN_SYMBOL("source");

/// Leaves a result or the thrown value on the stack, and answers whether all went well. `work` raises no exception.
template <class Work>
bool TryCall(duk_context* context, const Work& work) {
  const auto call = [](duk_context*, void* data) -> duk_ret_t {
    (*static_cast<const Work*>(data))();
    return 0;
  };
  return duk_safe_call(context, call, const_cast<Work*>(&work), 0, 1) == DUK_EXEC_SUCCESS;
}

}  // namespace

THeap::THeap(IScriptHost& host) : Host(host), FContext(duk_create_heap(nullptr, nullptr, nullptr, this, nullptr)) {
  if (!FContext) throw std::bad_alloc();
  Link->Heap = this;

  duk_push_global_object(FContext);
  duk_get_prop_string(FContext, -1, "Duktape");
  duk_push_c_function(FContext, RecordThrow, 1);
  duk_put_prop_string(FContext, -2, "errThrow");
  // Without this object a script has neither coroutines nor finalizers, so the heap has one context and no late code.
  duk_del_prop_string(FContext, -2, "Duktape");
  duk_pop_2(FContext);
}

THeap::~THeap() {
  Link->Heap = nullptr;
  duk_destroy_heap(FContext);
}

THeap& THeap::Of(duk_context* context) {
  duk_memory_functions functions;
  duk_get_memory_functions(context, &functions);
  return *static_cast<THeap*>(functions.udata);
}

void THeap::Protect(const std::function<void()>& work) {
  if (Host.StopFlag()) throw EScriptInterrupted();
  if (!duk_check_stack(FContext, DUK_API_ENTRY_STACK)) throw std::bad_alloc();
  const Finally restore([this, top = duk_get_top(FContext)] {
    duk_set_top(FContext, top);
    FPhase = TPhase::Running;
  });

  std::exception_ptr failure;
  const bool succeeded = TryCall(FContext, [&] {
    try {
      work();
    } catch (const std::exception&) {
      failure = std::current_exception();
    }
  });
  if (Host.StopFlag()) throw EScriptInterrupted();
  if (failure) std::rethrow_exception(failure);
  if (!succeeded) throw DescribeError();
}

void THeap::Compile(StringView text) {
  PushText(RewriteCallAssignments(text));
  duk_push_string(FContext, ScriptFileName);
  FPhase = TPhase::Compiling;
  duk_compile(FContext, 0);
  FPhase = TPhase::Running;
}

bool THeap::HasScriptFileName(duk_idx_t index) {
  duk_get_prop_string(FContext, index, "fileName");
  const bool isOurs = TBytesView(duk_get_string_default(FContext, -1, "")) == ScriptFileName;
  duk_pop(FContext);
  return isOurs;
}

// Only an Error knows its line, and only when the script itself made it.
duk_ret_t THeap::RecordThrow(duk_context* context) {
  THeap& heap = Of(context);
  for (int level = -2;; --level) {
    duk_set_top(context, 1);
    duk_inspect_callstack_entry(context, level);
    if (duk_is_undefined(context, 1)) break;
    duk_get_prop_string(context, 1, "function");
    if (!heap.HasScriptFileName(2)) continue;
    duk_get_prop_string(context, 1, "lineNumber");
    heap.FLastThrowLine = duk_get_int(context, -1);
    break;
  }
  duk_set_top(context, 1);
  return 1;
}

EScriptError THeap::DescribeError() {
  const bool isCompiling = FPhase == TPhase::Compiling;
  String source = isCompiling ? u"JavaScript compilation error" : u"JavaScript runtime error";
  String description = u"Exception thrown and not caught";
  int line = FLastThrowLine;

  // Reading the value can run the script's getters, which may throw in turn.
  const duk_idx_t error = duk_get_top_index(FContext);
  TryCall(FContext, [&] {
    if (duk_is_error(FContext, error) && HasScriptFileName(error)) {
      duk_get_prop_string(FContext, error, "lineNumber");
      line = duk_get_int_default(FContext, -1, line);
    }
    if (duk_is_error(FContext, error) && duk_get_prop_string(FContext, error, HostSourceKey)) {
      source = TextAt(-1);
      duk_get_prop_string(FContext, error, "message");
    } else {
      duk_dup(FContext, error);
    }
    description = TextAt(-1);
  });
  // The host counts lines from the start of each of the text's sections, and this would contradict it.
  if (isCompiling) description = description.substr(0, description.rfind(u" (line "));
  return {source, description, std::max(line, 1), 1};
}

duk_ret_t THeap::RunNative(duk_ret_t (*function)(THeap&)) {
  try {
    // Duktape looks at the flag only now and then, and until it does the script must have no further effect.
    if (Host.StopFlag()) throw EScriptInterrupted();
    return function(*this);
  } catch (const EHostFailure& failure) {
    return Throw(failure.Info);
  } catch (const std::exception& error) {
    return Throw({TExcepInfo::RaisedByMember, ExceptionClassName(error), ExceptionMessage(error)});
  }
}

duk_ret_t THeap::Throw(const TExcepInfo& info) {
  duk_push_error_object_raw(FContext, DUK_ERR_ERROR, nullptr, 0, "%s", "");
  for (const char* key : {"message", "description"}) {
    PushText(info.Description);
    duk_put_prop_string(FContext, -2, key);
  }
  duk_push_int(FContext, info.Code);
  duk_put_prop_string(FContext, -2, "number");
  if (!info.Source.empty()) {
    PushText(info.Source);
    duk_put_prop_string(FContext, -2, HostSourceKey);
  }
  return duk_throw(FContext);
}

void THeap::PushBound(duk_c_function function, duk_idx_t argumentCount, TBinding binding) {
  const duk_uint_t number = FNextBinding++;
  FBindings.emplace(number, std::move(binding));
  duk_push_c_function(FContext, function, argumentCount);
  duk_push_uint(FContext, number);
  duk_put_prop_string(FContext, -2, BindingKey);
  duk_push_c_lightfunc(FContext, ReleaseBinding, 1, 1, 0);
  duk_set_finalizer(FContext, -2);
}

duk_ret_t THeap::ReleaseBinding(duk_context* context) {
  // An object that only inherits from a bound function inherits its finalizer too.
  if (!duk_is_c_function(context, 0)) return 0;
  duk_get_prop_string(context, 0, BindingKey);
  Of(context).FBindings.erase(duk_get_uint(context, -1));
  return 0;
}

const TBinding* THeap::FindBinding(duk_idx_t index) {
  if (!duk_is_function(FContext, index)) return nullptr;
  duk_get_prop_string(FContext, index, BindingKey);
  const auto found = FBindings.find(duk_get_uint(FContext, -1));
  duk_pop(FContext);
  return found == FBindings.end() ? nullptr : &found->second;
}

// Each UTF-16 unit is encoded by itself, so that lengths and positions are those that scripts expect.
void THeap::PushText(StringView text) {
  TBytes bytes;
  bytes.reserve(text.size());
  for (const char16_t unit : text) {
    if (unit >= 0x800) {
      bytes += static_cast<char>(0xE0 | unit >> 12);
      bytes += static_cast<char>(0x80 | (unit >> 6 & 0x3F));
    } else if (unit >= 0x80) {
      bytes += static_cast<char>(0xC0 | unit >> 6);
    }
    bytes += static_cast<char>(unit < 0x80 ? unit : 0x80 | (unit & 0x3F));
  }
  duk_push_lstring(FContext, bytes.data(), bytes.size());
}

String THeap::TextAt(duk_idx_t index) {
  const auto append = [](void* data, duk_codepoint_t code) {
    String& text = *static_cast<String*>(data);
    if (code > 0xFFFF) {
      text += static_cast<char16_t>(0xD7C0 + (code >> 10));
      code = 0xDC00 | (code & 0x3FF);
    }
    text += static_cast<char16_t>(code);
  };
  String text;
  duk_to_string(FContext, index);
  duk_decode_string(FContext, index, append, &text);
  return text;
}

}  // namespace Norvik::JavaScript
