// The rows of the result list, kept once behind one lock. The worker fills them through the
// three list operations; the list view on the user-interface thread shows them on demand.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

#include <string>
#include <string_view>
#include "fair_mutex.h"

namespace results {

class ResultRows {
 public:
  static constexpr std::int32_t kColumns = 2;  // "ID" and "昵称"

  // Removes every row; rows added afterwards count from 0 again.
  void Clear();
  // Adds an empty row after the last one and returns its index (the number of rows before
  // the call), or -1 when memory runs out.
  std::int32_t Append();
  // Replaces one cell's text; a row or column that does not exist is ignored.
  void SetCell(std::int32_t row, std::int32_t column, std::string_view text);

  std::size_t size() const;
  // A copy of one cell, empty when it does not exist.
  std::string Cell(std::size_t row, std::int32_t column) const;

  // True once after any change: lets the window refresh its view only when needed.
  bool TakeChanged() { return changed_.exchange(false, std::memory_order_acq_rel); }
  // Called, from the changing thread and outside the lock, by the first change after
  // TakeChanged; set it before the rows are shared.
  void SetChangeListener(std::function<void()> listener) { listener_ = std::move(listener); }

 private:
  void MarkChanged() {
    if (!changed_.exchange(true, std::memory_order_acq_rel) && listener_) listener_();
  }

  mutable nickname::FairMutex mutex_;
  std::deque<std::array<std::string, kColumns>> rows_;
  std::atomic<bool> changed_{false};
  std::function<void()> listener_;
};

}  // namespace results
