/*
 * Keeps the rows behind one lock and flags each change once the lock is released. The listener
 * that MarkChanged may call can therefore read the rows itself; the lock is not recursive, so
 * calling it inside would hang.
 */
#include "result_rows.h"

#include <limits>
#include <new>

namespace results {

void ResultRows::Clear() {
  std::deque<std::array<std::string, kColumns>> released;
  {
    std::lock_guard lock(mutex_);
    // Only the swap happens under the lock; the old rows are freed when released goes out of
    // scope, so readers don't wait for that.
    released.swap(rows_);
  }
  MarkChanged();
}

std::int32_t ResultRows::Append() {
  std::int32_t index;
  {
    std::lock_guard lock(mutex_);
    if (rows_.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return -1;
    try {
      rows_.emplace_back();
    } catch (const std::bad_alloc&) {
      return -1;
    }
    index = static_cast<std::int32_t>(rows_.size() - 1);
  }
  MarkChanged();
  return index;
}

void ResultRows::SetCell(std::int32_t row, std::int32_t column, std::string_view text) {
  {
    std::lock_guard lock(mutex_);
    // This also absorbs the -1 of a failed Append, without flagging a change.
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size() || column < 0 || column >= kColumns) return;
    rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)].assign(text);
  }
  MarkChanged();
}

std::size_t ResultRows::size() const {
  std::lock_guard lock(mutex_);
  return rows_.size();
}

std::string ResultRows::Cell(std::size_t row, std::int32_t column) const {
  std::lock_guard lock(mutex_);
  if (row >= rows_.size() || column < 0 || column >= kColumns) return {};
  return rows_[row][static_cast<std::size_t>(column)];
}

}  // namespace results
