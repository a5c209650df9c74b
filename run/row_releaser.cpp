#include "row_releaser.h"

#include <chrono>
#include <system_error>

namespace run {

namespace {
// The clear shows first: freeing at once would slow the window's answer to it.
constexpr std::chrono::milliseconds kDelay{100};
}  // namespace

RowReleaser::RowReleaser() {
  try {
    thread_ = std::thread([this] { FreeUntilStopped(); });
  } catch (const std::system_error&) {
    // No thread to be had: rows are freed where they are released.
  }
}

RowReleaser::~RowReleaser() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void RowReleaser::Hand(std::unique_ptr<Any> held) {
  {
    std::lock_guard lock(mutex_);
    waiting_.push_back(std::move(held));  // on bad_alloc, held is freed by the caller's thread
  }
  wake_.notify_one();
}

void RowReleaser::FreeUntilStopped() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !waiting_.empty(); });
    wake_.wait_for(lock, kDelay, [this] { return stop_; });
    std::vector<std::unique_ptr<Any>> taken;
    taken.swap(waiting_);
    lock.unlock();
    taken.clear();
    lock.lock();
    if (stop_ && waiting_.empty()) return;
  }
}

}  // namespace run
