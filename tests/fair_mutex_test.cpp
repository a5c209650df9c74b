#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "fair_mutex.h"

namespace {

TEST(FairMutex, KeepsThreadsOutOfEachOther) {
  nickname::FairMutex mutex;
  long long shared = 0;  // not atomic: only the lock keeps the increments whole
  auto hammer = [&] {
    for (int i = 0; i < 200000; ++i) {
      std::lock_guard lock(mutex);
      shared = shared + 1;
    }
  };
  std::thread a(hammer), b(hammer);
  hammer();
  a.join();
  b.join();
  EXPECT_EQ(shared, 600000);
}

TEST(FairMutex, ServesWaitersInTheOrderTheyAsked) {
  nickname::FairMutex mutex;
  std::vector<int> served;
  std::vector<std::thread> threads;
  mutex.lock();
  for (int k = 0; k < 8; ++k) {
    threads.emplace_back([&, k] {
      std::lock_guard lock(mutex);
      served.push_back(k);
    });
    // The next thread asks only once this one is in the queue.
    while (mutex.Queued() != static_cast<std::uint32_t>(k) + 2) std::this_thread::yield();
  }
  mutex.unlock();
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(served, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));

  // A thread that takes the lock again at once waits behind one that asked meanwhile.
  served.clear();
  mutex.lock();
  std::thread waiter([&] {
    std::lock_guard lock(mutex);
    served.push_back(1);
  });
  while (mutex.Queued() != 2) std::this_thread::yield();
  served.push_back(0);
  mutex.unlock();
  mutex.lock();
  served.push_back(2);
  mutex.unlock();
  waiter.join();
  EXPECT_EQ(served, (std::vector<int>{0, 1, 2}));
}

}  // namespace
