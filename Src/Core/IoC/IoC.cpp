/*
 * Keeps a process-wide table of service registrations and makes the services on demand. `Add`
 * files an activator under a key; `Produce` looks it up and either runs it each time or runs it
 * once and stores the result. Two locks divide the work: a short one for the table and the stored
 * instances, and a recursive one for the making of singletons. Activators run outside the short
 * lock, so they can use the container themselves.
 */
#include "Core/IoC/IoC.h"

#include <memory>
#include <mutex>

#include "Platform/Rtl/Format.h"
#include "Platform/Rtl/TextMap.h"

namespace Norvik::Core {
namespace {

// Held by shared pointer, so that a resolve in progress can finish with its registration even if
// `ReleaseSingletons` empties the map meanwhile. `Instance` stays null for `PerResolve`, and for a
// singleton until its first resolve.
struct TRegistration {
  TLifetime Lifetime;
  TActivatorDelegate Activator;
  Ref<IInterface> Instance;
};
using TRegistrations = TTextMap<std::shared_ptr<TRegistration>>;

struct TContainer {
  /// Guards the map and the instances. No service is made or destroyed under it.
  std::mutex Lock;
  TRegistrations Registrations;
  /// Held while a singleton is made. There is only one, so singletons that resolve others cannot deadlock.
  std::recursive_mutex ConstructionLock;
};

/// Never destroyed: services may be of plug-ins that are gone by the time the process ends.
TContainer& Container() {
  static TContainer& container = *new TContainer;
  return container;
}

// "IClock" with the name "Utc" gives "IClock_Utc"; without a name it stays "IClock".
String KeyOf(StringView typeName, StringView name) { return name.empty() ? String(typeName) : typeName + u"_" + name; }

/// A service without a name is looked up often, and its key is its type's name as it stands.
template <class Work>
auto WithKey(StringView typeName, StringView name, const Work& work) {
  // A composed key lives only until `work` returns, so `work` must not give back a view of it.
  return name.empty() ? work(typeName) : work(StringView(KeyOf(typeName, name)));
}

std::shared_ptr<TRegistration> GetRegistration(StringView typeName, StringView name) {
  const std::lock_guard lock(Container().Lock);
  const auto* found = WithKey(typeName, name, [](StringView key) { return FindValue(Container().Registrations, key); });
  if (!found) throw EIoCResolutionException(Format(u"No implementation registered for type %s", typeName));
  return *found;
}

Ref<IInterface> InstanceOf(const TRegistration& registration) {
  const std::lock_guard lock(Container().Lock);
  return registration.Instance;
}

// Hands the previous instance to the caller, so that its last reference is dropped after the lock
// is released. A destructor that uses the container would otherwise block on a lock its own thread
// holds.
Ref<IInterface> ExchangeInstance(TRegistration& registration, Ref<IInterface> instance) {
  const std::lock_guard lock(Container().Lock);
  return std::exchange(registration.Instance, std::move(instance));
}

Ref<IInterface> Activate(const TRegistration& registration, StringView typeName) {
  Ref<IInterface> instance = registration.Activator();
  if (!instance) {
    throw EIoCResolutionException(
        Format(u"The Activator Delegate registered for type %s did not instantiate an instance", typeName));
  }
  return instance;
}

}  // namespace

void TCoreIoCRegister::Add(StringView typeName, StringView name, TLifetime lifetime, TActivatorDelegate activator) {
  const auto registration = std::make_shared<TRegistration>(TRegistration{lifetime, std::move(activator)});
  const std::lock_guard lock(Container().Lock);
  // `try_emplace` leaves an existing entry untouched, so the first registration of a key stands.
  if (!Container().Registrations.try_emplace(KeyOf(typeName, name), registration).second) {
    throw EIoCException(
        Format(u"An implementation for type %s with name %s is already registered with IoC", typeName, name));
  }
}

Ref<IInterface> TCoreIoC::Produce(StringView typeName, StringView name) {
  const std::shared_ptr<TRegistration> registration = GetRegistration(typeName, name);
  if (registration->Lifetime == TLifetime::PerResolve) return Activate(*registration, typeName);
  // The usual path once a singleton exists; it does not wait for others that are being made.
  if (Ref<IInterface> instance = InstanceOf(*registration)) return instance;

  const std::lock_guard construction(Container().ConstructionLock);
  // Another thread may have made it while this one waited for the construction lock; without this
  // second look there would be two instances.
  if (Ref<IInterface> madeMeanwhile = InstanceOf(*registration)) return madeMeanwhile;
  Ref<IInterface> instance = Activate(*registration, typeName);
  // Stored only after the activator has succeeded. If it throws, the instance stays null and the
  // next resolve tries again.
  ExchangeInstance(*registration, instance);
  return instance;
}

bool TCoreIoC::Has(StringView typeName, StringView name) {
  const std::lock_guard lock(Container().Lock);
  return WithKey(typeName, name, [](StringView key) { return Container().Registrations.contains(key); });
}

// Reaches only the registration without a name, and raises if there is none. Whoever still holds
// the old instance keeps it alive.
void TCoreIoC::Release(StringView typeName) { ExchangeInstance(*GetRegistration(typeName, {}), nullptr); }

void TCoreIoC::ReleaseSingletons() {
  // Locals are destroyed in reverse order, so the lock is released before the services go, and
  // their destructors may call the container.
  TRegistrations released;  // outlives the lock
  const std::lock_guard lock(Container().Lock);
  released.swap(Container().Registrations);
}

void TCoreIoC::RaiseNotImplemented(StringView typeName) {
  throw EIoCResolutionException(
      Format(u"The Implementation registered for type %s does not actually implement %s", typeName, typeName));
}

}  // namespace Norvik::Core
