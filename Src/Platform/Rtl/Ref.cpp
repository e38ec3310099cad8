/*
 * Counts references in a single word of the object until a weak link is first needed; then the
 * count moves to a separate block, and the word holds that block's tagged address. The block
 * outlives the object while links share it, so a link can still ask whether its object is there.
 */
#include "Platform/Rtl/Ref.h"

namespace Norvik {

IInterface::~IInterface() {
  const uintptr_t word = FCountOrBlock.load(std::memory_order_acquire);
  if (word & BlockTag) DropShare(BlockOf(word));
}

// Whoever drops the last share, object or link, deletes the block.
void IInterface::DropShare(TWeakBlock* block) {
  if (block->Shares.fetch_sub(1, std::memory_order_acq_rel) == 1) delete block;
}

uint32_t IInterface::GetRefCount() const {
  const uintptr_t word = FCountOrBlock.load(std::memory_order_acquire);
  const uint32_t count =
      word & BlockTag ? BlockOf(word)->Strong.load(std::memory_order_relaxed) : static_cast<uint32_t>(word / CountUnit);
  // The flag is no reference, so it is masked out.
  return count & ~Destroying;
}

IInterface::TWeakBlock& IInterface::WeakBlock() const {
  uintptr_t word = FCountOrBlock.load(std::memory_order_acquire);
  if (word & BlockTag) return *BlockOf(word);
  auto* fresh = new TWeakBlock{.Strong = 0, .Object = this};
  do {
    // The count moves into the block with the same exchange that publishes it.
    fresh->Strong.store(static_cast<uint32_t>(word / CountUnit), std::memory_order_relaxed);
    if (FCountOrBlock.compare_exchange_weak(word, reinterpret_cast<uintptr_t>(fresh) | BlockTag,
                                            std::memory_order_acq_rel, std::memory_order_acquire)) {
      return *fresh;
    }
  } while (!(word & BlockTag));
  delete fresh;
  return *BlockOf(word);
}

void IInterface::Destroy() {
  const uintptr_t word = FCountOrBlock.load(std::memory_order_acquire);
  if (word & BlockTag) {
    BlockOf(word)->Strong.store(Destroying, std::memory_order_release);
  } else {
    // A weak link first made during `BeforeDestruction` copies this flag into its block, and so is
    // dead from the start.
    FCountOrBlock.store(uintptr_t{Destroying} * CountUnit, std::memory_order_relaxed);
  }
  BeforeDestruction();
  delete this;
}

TWeakLink::TWeakLink(const IInterface* object) {
  if (!object) return;
  FBlock = &object->WeakBlock();
  FBlock->Shares.fetch_add(1, std::memory_order_relaxed);
}

TWeakLink::TWeakLink(const TWeakLink& other) : FBlock(other.FBlock) {
  if (FBlock) FBlock->Shares.fetch_add(1, std::memory_order_relaxed);
}

TWeakLink::~TWeakLink() {
  if (FBlock) IInterface::DropShare(FBlock);
}

// The answer can be outdated at once when other threads hold references; `Acquire` is the way to
// use the object.
bool TWeakLink::IsAlive() const {
  if (!FBlock) return false;
  const uint32_t count = FBlock->Strong.load(std::memory_order_acquire);
  return count != 0 && !(count & IInterface::Destroying);
}

// Adds a strong reference, which passes to the caller.
const IInterface* TWeakLink::Acquire() const {
  if (!FBlock) return nullptr;
  uint32_t count = FBlock->Strong.load(std::memory_order_relaxed);
  // Test and increment form one exchange, so a count that has reached zero is not raised again.
  do {
    if (count == 0 || (count & IInterface::Destroying)) return nullptr;
  } while (
      !FBlock->Strong.compare_exchange_weak(count, count + 1, std::memory_order_acquire, std::memory_order_relaxed));
  return FBlock->Object;
}

}  // namespace Norvik
