#pragma once

// The hosted .NET runtime, its application domains and the objects that live in them.

#include "Core/Bridge/Session.h"
#include "Core/DotNet/Mono.h"

namespace Norvik::Core {

/// A managed exception. Its message is the text form of the exception, and then that of the inner one.
class ECLRException : public Exception {
 public:
  explicit ECLRException(StringView message, StringView source = {}, StringView stackTrace = {})
      : Exception(message), Source(source), StackTrace(stackTrace) {}

  const String Source;
  const String StackTrace;

  /// With a blank and `addition` after the message, unless that is empty.
  ECLRException Clone(StringView addition) const;
};

/// An application domain. The runtime is started, and the domain made, by the first call. Any thread may use it.
class TAppDomain final : public TWeakReferencedObject {
 public:
  /// Without a name it is the runtime's default domain.
  TAppDomain(StringView clrVersion, StringView name) : Name(name), FCLRVersion(clrVersion) {}

  const String Name;

  /// Sends a request to the bridge assembly and answers the values of its reply. The objects in the request can be
  /// called for as long as `session` lives, or without one until this returns. Raises `ECLRException`.
  std::vector<Variant> Call(const TBridgeMessage& request, TBridgeSession* session = nullptr);
  /// Takes effect when the calls that are under way have returned. Later calls raise.
  void Unload();

 private:
  std::shared_ptr<Mono::TDomain> Native();

  const String FCLRVersion;
  std::mutex FLock;
  std::shared_ptr<Mono::TDomain> FNative;
  bool FIsUnloaded{false};
};

/// An instance of a managed class, which lives until this object or its domain is gone.
class TManagedObject final : public TWeakReferencedObject {
 public:
  TManagedObject(Ref<TAppDomain> domain, Variant id, std::vector<Variant> interfaces)
      : FDomain(std::move(domain)), FId(std::move(id)), FInterfaces(std::move(interfaces)) {}
  ~TManagedObject() override;

  /// Whether it implements that interface of the bridge assembly.
  bool Supports(StringView interfaceName) const;
  /// Calls a method of such an interface, or with an empty `interfaceName` any public one. Answers its result, and
  /// then the values of its `ref` parameters.
  std::vector<Variant> Invoke(StringView interfaceName, StringView method, std::vector<Variant> arguments,
                              TBridgeSession* session = nullptr) const;

 private:
  const Ref<TAppDomain> FDomain;
  const Variant FId;
  const std::vector<Variant> FInterfaces;
};

/// An assembly that has been loaded into a domain.
class TManagedAssembly final : public TWeakReferencedObject {
 public:
  TManagedAssembly(Ref<TAppDomain> domain, StringView name) : FDomain(std::move(domain)), FName(name) {}

  /// Ignores case. Null when there is no such class.
  Ref<TManagedObject> CreateInstance(StringView className) const;

 private:
  const Ref<TAppDomain> FDomain;
  const String FName;
};

/// Says whether the process may use the runtime, and hands out domains. Any thread may use it.
class TCLRHost {
 public:
  bool IsStarted() const;
  bool CanStart() const;
  /// False when it has been started already, or Mono is not installed. Loads nothing.
  bool Start(StringView version);
  /// The runtime itself cannot be stopped, so this only refuses further domains.
  void Stop();

  /// Both raise unless it is started.
  Ref<TAppDomain> GetDefaultDomain() const { return CreateDomain({}); }
  Ref<TAppDomain> CreateDomain(StringView name) const;

 private:
  mutable std::mutex FLock;
  String FVersion;
  bool FIsStarted{false};
  bool FUnloaded{false};
};
using ICLRHost = TCLRHost;

ICLRHost& CLRHost();

}  // namespace Norvik::Core
