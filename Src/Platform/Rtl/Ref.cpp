#include "Platform/Rtl/Ref.h"

#include <memory>
#include <mutex>

namespace Norvik {

/// Shared by an object and its weak references. The lock keeps the object's memory from going while one looks at it.
struct IInterface::TWeakBlock {
  explicit TWeakBlock(const IInterface* object) : Object(object) {}

  void AddShare() { Shares.fetch_add(1, std::memory_order_relaxed); }
  void DropShare() {
    if (Shares.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }

  std::mutex Lock;
  const IInterface* Object;
  std::atomic<uint32_t> Shares = 1;
};

IInterface::~IInterface() {
  TWeakBlock* block = FWeakBlock.load(std::memory_order_acquire);
  if (!block) return;
  {
    const std::lock_guard lock(block->Lock);
    block->Object = nullptr;
  }
  block->DropShare();
}

bool IInterface::AddRefIfAlive() const {
  uint32_t count = FRefCount.load(std::memory_order_relaxed);
  do {
    if (count == 0 || (count & Destroying)) return false;
  } while (!FRefCount.compare_exchange_weak(count, count + 1, std::memory_order_acquire, std::memory_order_relaxed));
  return true;
}

void IInterface::Destroy() {
  FRefCount.store(Destroying, std::memory_order_relaxed);
  BeforeDestruction();
  delete this;
}

TWeakLink::TWeakLink(const IInterface* object) {
  if (!object) return;
  FBlock = object->FWeakBlock.load(std::memory_order_acquire);
  if (!FBlock) {
    auto fresh = std::make_unique<IInterface::TWeakBlock>(object);
    if (object->FWeakBlock.compare_exchange_strong(FBlock, fresh.get(), std::memory_order_acq_rel)) {
      FBlock = fresh.release();
    }
  }
  FBlock->AddShare();
}

TWeakLink::TWeakLink(const TWeakLink& other) : FBlock(other.FBlock) {
  if (FBlock) FBlock->AddShare();
}

TWeakLink::~TWeakLink() {
  if (FBlock) FBlock->DropShare();
}

bool TWeakLink::IsAlive() const {
  if (!FBlock) return false;
  const std::lock_guard lock(FBlock->Lock);
  if (!FBlock->Object) return false;
  const uint32_t count = FBlock->Object->FRefCount.load(std::memory_order_relaxed);
  return count != 0 && !(count & IInterface::Destroying);
}

const IInterface* TWeakLink::Acquire() const {
  if (!FBlock) return nullptr;
  const std::lock_guard lock(FBlock->Lock);
  return FBlock->Object && FBlock->Object->AddRefIfAlive() ? FBlock->Object : nullptr;
}

}  // namespace Norvik
