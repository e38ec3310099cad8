#include "Core/DotNet/CLRHost.h"

namespace Norvik::Core {
namespace {

/// The sessions whose handles managed code may use, from whichever thread.
class TOpenSessions {
 public:
  void Add(TBridgeSession& session) {
    const std::lock_guard lock(FLock);
    std::erase_if(FSessions, [](const auto& entry) { return !entry.second.IsAlive(); });
    FSessions[session.Id] = &session;
  }

  Ref<TBridgeSession> Find(int64_t id) {
    const std::lock_guard lock(FLock);
    const auto found = FSessions.find(id);
    return found == FSessions.end() ? nullptr : found->second.Data();
  }

 private:
  std::mutex FLock;
  std::map<int64_t, TWeakReference<TBridgeSession>> FSessions;
};

TOpenSessions& OpenSessions() {
  static auto& sessions = *new TOpenSessions;
  return sessions;
}

String Serve(int64_t sessionId, StringView line) {
  Ref<TBridgeSession> session = OpenSessions().Find(sessionId);
  // One that knows no handle words the failure.
  if (!session) session = New<TBridgeSession>();
  try {
    return session->Serve(session->Read(line));
  } catch (const std::exception& error) {
    return session->Failure(error);
  }
}

}  // namespace

ECLRException ECLRException::Clone(StringView addition) const {
  return ECLRException(addition.empty() ? Message() : Message() + u" " + addition, Source, StackTrace);
}

std::vector<Variant> TAppDomain::Call(const TBridgeMessage& request, TBridgeSession* session) {
  const Ref<TBridgeSession> used = session ? Ref(session) : New<TBridgeSession>();
  OpenSessions().Add(*used);
  const TBridgeMessage reply = used->Read(Mono::Send(Native().get(), used->Id, used->Write(request)));
  if (reply[0].Text() == u"ok") return {reply.begin() + 1, reply.end()};
  const auto text = [&](size_t index) { return AdjustLineBreaks(FieldOf(reply, index).AsString()); };
  throw ECLRException(text(1), text(2), text(3));
}

void TAppDomain::Unload() {
  std::shared_ptr<Mono::TDomain> native;  // is released outside the lock
  const std::lock_guard lock(FLock);
  FIsUnloaded = true;
  native = std::move(FNative);
}

std::shared_ptr<Mono::TDomain> TAppDomain::Native() {
  const std::lock_guard lock(FLock);
  if (FIsUnloaded) throw ECLRException(u"Attempted to access an unloaded AppDomain.");
  if (FNative) return FNative;
  Mono::TDomain* root = Mono::Start(FCLRVersion, Serve);
  if (Name.empty()) return FNative = {root, [](Mono::TDomain*) {}};
  return FNative = {Mono::CreateDomain(Name), Mono::UnloadDomain};
}

TManagedObject::~TManagedObject() {
  try {
    FDomain->Call({u"release", FId});
  } catch (const std::exception&) {
    // It has gone with its domain.
  }
}

bool TManagedObject::Supports(StringView interfaceName) const {
  return std::ranges::find(FInterfaces, Variant(interfaceName)) != FInterfaces.end();
}

std::vector<Variant> TManagedObject::Invoke(StringView interfaceName, StringView method, std::vector<Variant> arguments,
                                            TBridgeSession* session) const {
  return FDomain->Call({u"invoke", FId, interfaceName, method, ListOf(std::move(arguments))}, session);
}

Ref<TManagedObject> TManagedAssembly::CreateInstance(StringView className) const {
  const std::vector<Variant> reply = FDomain->Call({u"create", FName, className});
  return reply.empty() ? nullptr : New<TManagedObject>(FDomain, reply[0], FieldOf(reply, 1).Array().Items);
}

bool TCLRHost::IsStarted() const {
  const std::lock_guard lock(FLock);
  return FIsStarted;
}

bool TCLRHost::CanStart() const {
  const std::lock_guard lock(FLock);
  return !FUnloaded;
}

bool TCLRHost::Start(StringView version) {
  const std::lock_guard lock(FLock);
  if (FIsStarted || !Mono::IsInstalled()) return false;
  FVersion = version;
  return FIsStarted = true;
}

void TCLRHost::Stop() {
  const std::lock_guard lock(FLock);
  if (std::exchange(FIsStarted, false)) FUnloaded = true;
}

Ref<TAppDomain> TCLRHost::CreateDomain(StringView name) const {
  const std::lock_guard lock(FLock);
  if (!FIsStarted) throw Exception(u"CLR not loaded!");
  return New<TAppDomain>(FVersion, name);
}

ICLRHost& CLRHost() {
  static auto& host = *new TCLRHost;
  return host;
}

}  // namespace Norvik::Core
