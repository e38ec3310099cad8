#pragma once

// Shared objects and the two ways to hold one. `Ref<T>` keeps its object alive; `TWeakReference<T>` does not, and is
// what a back-reference uses. Counting is safe from any thread; one `Ref` variable is no safer than an int.

#include <atomic>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace Norvik {

template <class T>
class Ref;
template <class T, class... Arguments>
Ref<T> New(Arguments&&... arguments);

/// The root of everything that a `Ref` can hold. An interface derives from it virtually; a class derives from
/// `TWeakReferencedObject` and its interfaces, and is made by `New`.
class IInterface {
 public:
  IInterface(const IInterface&) = delete;
  IInterface& operator=(const IInterface&) = delete;

  /// The number of strong references; 0 while the object is being destroyed.
  uint32_t GetRefCount() const;

 protected:
  IInterface() = default;
  virtual ~IInterface();

  /// Called by `New` after the C++ constructor, when virtual calls reach the most derived class.
  virtual void Create() {}
  /// Called by the last release while the object is still whole. Weak references are already dead. Must not raise.
  virtual void BeforeDestruction() {}

 private:
  template <class T>
  friend class Ref;
  template <class T, class... Arguments>
  friend Ref<T> New(Arguments&&... arguments);
  friend class TWeakLink;

  /// Made by the first weak reference, it takes over the count, so that a weak reference can follow it without
  /// touching the object's memory. It outlives the object for as long as a weak reference holds a share.
  struct TWeakBlock {
    std::atomic<uint32_t> Strong;
    /// One for the object and one for each weak reference.
    std::atomic<uint32_t> Shares{1};
    const IInterface* const Object;
  };
  /// Set in the count by the last release, so that a passing reference cannot destroy the object a second time.
  static constexpr uint32_t Destroying = 1u << 31;
  /// Marks `FCountOrBlock` as the address of a block; otherwise it holds the count in the bits above the tag.
  static constexpr uintptr_t BlockTag = 1;
  static constexpr uintptr_t CountUnit = 2;
  static_assert(sizeof(uintptr_t) == sizeof(uint64_t) && alignof(TWeakBlock) > BlockTag);

  static TWeakBlock* BlockOf(uintptr_t word) { return reinterpret_cast<TWeakBlock*>(word & ~BlockTag); }
  void AddRef() const {
    uintptr_t word = FCountOrBlock.load(std::memory_order_acquire);
    do {
      if (word & BlockTag) {
        BlockOf(word)->Strong.fetch_add(1, std::memory_order_relaxed);
        return;
      }
    } while (!FCountOrBlock.compare_exchange_weak(word, word + CountUnit, std::memory_order_acquire));
  }
  void Release() const {
    uintptr_t word = FCountOrBlock.load(std::memory_order_acquire);
    do {
      if (word & BlockTag) {
        if (BlockOf(word)->Strong.fetch_sub(1, std::memory_order_acq_rel) == 1)
          const_cast<IInterface*>(this)->Destroy();
        return;
      }
    } while (!FCountOrBlock.compare_exchange_weak(word, word - CountUnit, std::memory_order_acq_rel));
    if (word == CountUnit) const_cast<IInterface*>(this)->Destroy();
  }
  /// The object's block, made if it has none.
  TWeakBlock& WeakBlock() const;
  static void DropShare(TWeakBlock* block);
  void Destroy();

  // The first reference is that of `New`, so an object can hand itself out while it is being constructed.
  mutable std::atomic<uintptr_t> FCountOrBlock{CountUnit};
};

/// The base of shared classes.
class TWeakReferencedObject : public virtual IInterface {};

/// A strong reference, or null. It converts to a plain pointer, so a function that only uses an object takes `T&` or
/// `T*`; it is made from one only explicitly, as `Ref(object)`. `T` may be incomplete wherever the reference is only
/// copied, tested or destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  /// Explicit, so that taking a share of an object that something else made is visible where it happens.
  explicit Ref(T* object) : Ref(object, object) {}
  Ref(const Ref& other) : Ref(other.FObject, other.FCounted) {}
  Ref(Ref&& other) noexcept : FObject(std::exchange(other.FObject, {})), FCounted(std::exchange(other.FCounted, {})) {}
  template <class U>
  requires std::convertible_to<U*, T*> Ref(Ref<U> other)
  noexcept : FObject(std::exchange(other.FObject, {})), FCounted(std::exchange(other.FCounted, {})) {}
  ~Ref() {
    if (FCounted) FCounted->Release();
  }

  Ref& operator=(Ref other) noexcept {
    std::swap(FObject, other.FObject);
    std::swap(FCounted, other.FCounted);
    return *this;
  }

  T* Get() const { return FObject; }
  T* operator->() const { return FObject; }
  T& operator*() const { return *FObject; }
  operator T*() const { return FObject; }

  /// The object as another class or interface, or null when it is none.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(FObject));
  }

 private:
  template <class U>
  friend class Ref;
  template <class U>
  friend class TWeakReference;
  template <class U, class... Arguments>
  friend Ref<U> New(Arguments&&... arguments);

  Ref(T* object, const IInterface* counted) : FObject(object), FCounted(counted) {
    if (FCounted) FCounted->AddRef();
  }

  /// Takes over a reference that is already counted.
  static Ref Adopt(T* object, const IInterface* counted) {
    Ref result;
    result.FObject = object;
    result.FCounted = counted;
    return result;
  }

  T* FObject{nullptr};
  const IInterface* FCounted{nullptr};
};

/// Makes a shared object: constructs it, then calls its `Create`.
template <class T, class... Arguments>
Ref<T> New(Arguments&&... arguments) {
  T* object = new T(std::forward<Arguments>(arguments)...);
  IInterface* counted = object;
  Ref<T> result = Ref<T>::Adopt(object, counted);
  counted->Create();
  return result;
}

/// The part of a weak reference that does not depend on the type: a share in a block that outlives the object.
class TWeakLink {
 public:
  TWeakLink() = default;
  explicit TWeakLink(const IInterface* object);
  TWeakLink(const TWeakLink& other);
  TWeakLink(TWeakLink&& other) noexcept : FBlock(std::exchange(other.FBlock, nullptr)) {}
  TWeakLink& operator=(TWeakLink other) noexcept {
    std::swap(FBlock, other.FBlock);
    return *this;
  }
  ~TWeakLink();

  bool IsAlive() const;
  /// The object with one reference added, or null.
  const IInterface* Acquire() const;

 private:
  IInterface::TWeakBlock* FBlock{nullptr};
};

/// A reference that does not keep its object alive. It works from the object's constructor on.
template <class T>
class TWeakReference {
 public:
  TWeakReference() = default;
  TWeakReference(std::nullptr_t) {}
  TWeakReference(T* object) : FObject(object), FLink(object) {}
  template <class U>
  TWeakReference(const Ref<U>& object) : FObject(object.FObject), FLink(object.FCounted) {}

  /// The object, or null once it is gone.
  Ref<T> Data() const {
    const IInterface* counted = FLink.Acquire();
    return counted ? Ref<T>::Adopt(FObject, counted) : Ref<T>();
  }
  /// May be stale as soon as it returns: whoever needs the object calls `Data`.
  bool IsAlive() const { return FLink.IsAlive(); }

 private:
  T* FObject{nullptr};
  TWeakLink FLink;
};

}  // namespace Norvik
