#include "memory_reserve.h"

#include <atomic>
#include <mutex>
#include <new>

namespace nickname {

namespace {

std::atomic<void*> reserve{nullptr};
std::atomic<bool> ranShort{false};

// Called by operator new when an allocation fails: with the reserve freed, the allocation is
// tried again; with no reserve left, it fails as it would have.
void GiveBackReserve() {
  ranShort.store(true, std::memory_order_release);
  void* block = reserve.exchange(nullptr, std::memory_order_acq_rel);
  if (!block) throw std::bad_alloc();
  ::operator delete(block);
}

}  // namespace

bool RenewMemoryReserve(std::size_t bytes) {
  static std::once_flag installed;
  std::call_once(installed, [] { std::set_new_handler(GiveBackReserve); });
  bool held = reserve.load(std::memory_order_acquire) != nullptr;
  if (!held) {
    // Through operator new, like everything it stands in for (a failure here calls the
    // handler, which finds nothing to give back).
    void* block = ::operator new(bytes, std::nothrow);
    void* expected = nullptr;
    if (block && !reserve.compare_exchange_strong(expected, block, std::memory_order_acq_rel)) {
      ::operator delete(block);
    }
    held = block != nullptr;
  }
  ranShort.store(false, std::memory_order_release);
  return held;
}

bool MemoryRanShort() { return ranShort.load(std::memory_order_acquire); }

}  // namespace nickname
