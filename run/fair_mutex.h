// A first-come, first-served lock. A thread that takes and releases a plain mutex in a tight
// loop can win it back again and again before a waiting thread wakes up; here every waiter
// gets its turn in the order it asked.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

namespace nickname {

class FairMutex {
 public:
  void lock() {
    std::uint32_t ticket = next_.fetch_add(1, std::memory_order_relaxed);
    // Turns are short; a waiter gives its processor away while it waits, and rests a little
    // when a turn takes long (the worker growing a large text, say).
    for (unsigned spins = 0; serving_.load(std::memory_order_acquire) != ticket; ++spins) {
      if (spins < 2000) {
        std::this_thread::yield();
      } else {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      }
    }
  }
  void unlock() { serving_.fetch_add(1, std::memory_order_release); }
  // The threads that hold the lock or have asked for it, for tests.
  std::uint32_t Queued() const {
    return next_.load(std::memory_order_acquire) - serving_.load(std::memory_order_acquire);
  }

 private:
  std::atomic<std::uint32_t> next_{0};
  std::atomic<std::uint32_t> serving_{0};
};

}  // namespace nickname
