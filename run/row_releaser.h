// Frees what a clear took out of the list on a thread of its own, started once: freeing a
// million rows takes the better part of a tenth of a second, and starting a thread for it while
// a run goes takes Wine as long again, on the thread that has to answer the clear.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <utility>
#include <vector>

namespace run {

class RowReleaser {
 public:
  RowReleaser();
  // Frees whatever it still holds before it goes.
  ~RowReleaser();
  RowReleaser(const RowReleaser&) = delete;
  RowReleaser& operator=(const RowReleaser&) = delete;

  // Takes a container of rows; few rows are freed at once, here.
  template <typename Rows>
  void Release(Rows rows) {
    constexpr std::size_t kReleasedInPlace = 4096;
    if (rows.size() <= kReleasedInPlace || !thread_.joinable()) return;
    try {
      Hand(std::make_unique<Held<Rows>>(std::move(rows)));
    } catch (const std::bad_alloc&) {
      // Freed here after all.
    }
  }

 private:
  struct Any {
    virtual ~Any() = default;
  };
  template <typename Rows>
  struct Held : Any {
    explicit Held(Rows&& taken) : rows(std::move(taken)) {}
    Rows rows;
  };

  void Hand(std::unique_ptr<Any> held);
  void FreeUntilStopped();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::unique_ptr<Any>> waiting_;
  bool stop_ = false;
  std::thread thread_;  // last: started once the rest is there
};

}  // namespace run
