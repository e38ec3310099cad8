#include "Core/DotNet/Mono.h"

#include "Platform/Files/FileSystem.h"
#include "Platform/Files/Path.h"
#include "Platform/Files/PathUtils.h"
#include "Platform/Os/SharedLibrary.h"

namespace Norvik::Core::Mono {
namespace {

constexpr StringView LibraryName = u"libmonosgen-2.0.so.1";
constexpr StringView BridgeName = u"Corzelle.Bridge.dll";

std::optional<String> FindLibrary() {
  for (const StringView folder : {u"/usr/lib/", u"/usr/local/lib/", u"/usr/lib64/"}) {
    if (String path = folder + LibraryName; Os::FileExists(path)) return path;
  }
  return std::nullopt;
}

struct TRuntime {
  Os::TSharedLibrary Library{FindLibrary().value_or(String(LibraryName)), Os::TSharedLibrary::TSymbols::Global};
  TDomain* Root{nullptr};
  TReceiver Receiver{nullptr};
};
TRuntime* runtime = nullptr;

/// Calls the function of that name, whose parameters have exactly the types of these arguments.
template <class Result = void, class... Arguments>
Result Call(const char* name, Arguments... arguments) {
  return runtime->Library.Get<Result(Arguments...)>(name)(arguments...);
}

/// While it lives, this thread runs in the domain. Afterwards the collector no longer waits for the thread, which it
/// would for ever after a plain attach.
class TVisit {
 public:
  explicit TVisit(TDomain* domain) : FPrevious(Call<void*>("mono_threads_attach_coop", domain, &FCookie)) {}
  TVisit(const TVisit&) = delete;
  TVisit& operator=(const TVisit&) = delete;
  ~TVisit() { Call("mono_threads_detach_coop", FPrevious, &FCookie); }

 private:
  void* FCookie{nullptr};
  void* FPrevious;
};

/// While it lives, the collector may run without waiting for this thread, which must touch no managed object.
class TSafeRegion {
 public:
  TSafeRegion() : FCookie(Call<void*>("mono_threads_enter_gc_safe_region", &FStackMark)) {}
  TSafeRegion(const TSafeRegion&) = delete;
  TSafeRegion& operator=(const TSafeRegion&) = delete;
  ~TSafeRegion() { Call("mono_threads_exit_gc_safe_region", FCookie, &FStackMark); }

 private:
  void* FStackMark{nullptr};
  void* FCookie;
};

void* ToManaged(StringView text) {
  return Call<void*>("mono_string_new_utf16", Call<TDomain*>("mono_domain_get"), text.data(),
                     static_cast<int32_t>(text.size()));
}

String FromManaged(void* text) {
  return {Call<const char16_t*>("mono_string_chars", text), static_cast<size_t>(Call<int>("mono_string_length", text))};
}

/// The collector waits while this handles the two strings, so that neither moves under us; our own work, which may
/// take long or wait for other threads, lets it run.
void* Receive(int64_t session, void* line) {
  const String request = FromManaged(line);
  String answer;
  {
    const TSafeRegion collectorMayRun;
    answer = runtime->Receiver(session, request);
  }
  return ToManaged(answer);
}

void Configure(TDomain* domain) {
  Call("mono_domain_set_config", domain, Os::ToNativePath(Os::TPathUtils::GetAppPath()).c_str(), "Corzelle.config");
}

void* FindEntryPoint(TDomain* domain) {
  const String path = Os::TPathUtils::GetAppPath() + BridgeName;
  void* assembly = Call<void*>("mono_domain_assembly_open", domain, Os::ToNativePath(path).c_str());
  void* image = assembly ? Call<void*>("mono_assembly_get_image", assembly) : nullptr;
  void* type = image ? Call<void*>("mono_class_from_name", image, "Corzelle.Bridge", "Entry") : nullptr;
  void* method = type ? Call<void*>("mono_class_get_method_from_name", type, "Receive", 2) : nullptr;
  if (!method) throw Exception(u"The assembly " + path + u" cannot be loaded. It is built when mcs is installed.");
  return method;
}

}  // namespace

bool IsInstalled() { return FindLibrary().has_value(); }

TDomain* Start(StringView version, TReceiver receiver) {
  static TDomain* const root = [&] {
    runtime = new TRuntime{.Receiver = receiver};
    Call("mono_config_parse", static_cast<const char*>(nullptr));
    runtime->Root = Call<TDomain*>("mono_jit_init_version", "root", ToUtf8(version).c_str());
    if (!runtime->Root) throw Exception(u"CLR not loaded!");
    const TVisit visit(runtime->Root);
    // A plain internal call would run while the collector may move objects, and our answer with them.
    Call("mono_dangerous_add_raw_internal_call", "Corzelle.Bridge.Entry::Send", &Receive);
    Configure(runtime->Root);
    return runtime->Root;
  }();
  return root;
}

TDomain* CreateDomain(StringView name) {
  const TVisit visit(runtime->Root);
  auto* domain = Call<TDomain*>("mono_domain_create_appdomain", ToUtf8(name).c_str(), static_cast<char*>(nullptr));
  if (!domain) throw Exception(u"The application domain " + name + u" cannot be created.");
  Configure(domain);
  return domain;
}

void UnloadDomain(TDomain* domain) {
  const TVisit visit(runtime->Root);
  Call("mono_domain_unload", domain);
}

String Send(TDomain* domain, int64_t session, StringView line) {
  // A thread belongs to the domain that it enters first, and would be aborted when that is unloaded.
  const TVisit home(runtime->Root);
  const TVisit visit(domain);
  void* entryPoint = FindEntryPoint(domain);
  void* arguments[] = {&session, ToManaged(line)};
  void* exception = nullptr;
  void* answer = Call<void*>("mono_runtime_invoke", entryPoint, static_cast<void*>(nullptr), arguments, &exception);
  if (exception || !answer) throw Exception(u"The call into .NET was aborted.");
  return FromManaged(answer);
}

}  // namespace Norvik::Core::Mono
