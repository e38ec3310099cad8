#pragma once

// The one container through which the core and the plug-ins find services by interface:
//
//     TCoreIoCRegister::RegisterType<IClock, TSystemClock>(TLifetime::Singleton);
//     const Ref<IClock> clock = TCoreIoC::Resolve<IClock>();
//
// The key is the interface's declared name and an optional registration name; both ignore case. Any thread may
// register and resolve at any time, also from within the constructor of a service.

#include <functional>

#include "Platform/Rtl/Exception.h"
#include "Platform/Rtl/Ref.h"

namespace Norvik::Core {

CZ_EXCEPTION(EIoCException, Exception);
CZ_EXCEPTION(EIoCResolutionException, Exception);

enum class TLifetime { PerResolve, Singleton };
using TActivatorDelegate = std::function<Ref<IInterface>()>;

template <class Interface>
const String& InterfaceName() {
  static const String& name = *new String(DeclaredName(typeid(Interface)));  // still needed while the process ends
  return name;
}

class TCoreIoCRegister {
 public:
  /// Both raise `EIoCException` when the key is taken.
  template <class Interface, class Implementation = Interface>
  static void RegisterType(TLifetime lifetime, StringView name = {}) {
    Add(InterfaceName<Interface>(), name, lifetime, []() -> Ref<IInterface> { return New<Implementation>(); });
  }
  template <class Interface>
  static void RegisterType(TLifetime lifetime, TActivatorDelegate activator, StringView name = {}) {
    Add(InterfaceName<Interface>(), name, lifetime, std::move(activator));
  }

 private:
  static void Add(StringView typeName, StringView name, TLifetime lifetime, TActivatorDelegate activator);
};

class TCoreIoC {
 public:
  /// Never null: every failure raises `EIoCResolutionException`. A singleton is made once, by its first resolve.
  template <class Interface>
  static Ref<Interface> Resolve(StringView name = {}) {
    Ref<Interface> service = Produce(InterfaceName<Interface>(), name).template As<Interface>();
    if (!service) RaiseNotImplemented(InterfaceName<Interface>());
    return service;
  }

  template <class Interface>
  static bool IsRegistered(StringView name = {}) {
    return Has(InterfaceName<Interface>(), name);
  }

  /// Drops a singleton, so that the next resolve makes a new one.
  template <class Interface>
  static void ReleaseSingleton() {
    Release(InterfaceName<Interface>());
  }

  /// Empties the container, registrations too.
  static void ReleaseSingletons();

 private:
  static Ref<IInterface> Produce(StringView typeName, StringView name);
  static bool Has(StringView typeName, StringView name);
  static void Release(StringView typeName);
  [[noreturn]] static void RaiseNotImplemented(StringView typeName);
};

}  // namespace Norvik::Core
