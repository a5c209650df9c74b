#include <gtest/gtest.h>

#include <mutex>
#include <thread>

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

}  // namespace
