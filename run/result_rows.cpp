/*
 * Keeps cell texts and reading marks in two deques of equal length behind one mutex, so that an
 * index means the same row in both. Appending, clearing and setting a text raise the changed flag
 * once the lock is let go; readers get copies, so nothing they hold points into the deques.
 */
#include "result_rows.h"

#include <algorithm>
#include <limits>
#include <new>

namespace run {

void ResultRows::Clear() {
  Rows released;
  {
    std::lock_guard lock(mutex_);
    // The swap takes the same short time for any number of rows, so the lock is not held while
    // their strings are freed.
    released.swap(rows_);
    std::deque<nickname::ReadingMark>().swap(marks_);
    clears_.fetch_add(1, std::memory_order_release);
  }
  MarkChanged();
  releaser_.Release(std::move(released));
}

std::int32_t ResultRows::AppendResultRow() {
  std::int32_t index;
  {
    std::lock_guard lock(mutex_);
    // The size stops at 2147483647, so the last index is 2147483646 and -1 stays free to mean
    // failure.
    if (rows_.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return -1;
    try {
      rows_.emplace_back();
      try {
        marks_.emplace_back();
      } catch (const std::bad_alloc&) {
        // Takes the new row back so that both deques stay equally long; the rethrow ends in the
        // outer handler, which returns -1.
        rows_.pop_back();
        throw;
      }
    } catch (const std::bad_alloc&) {
      return -1;
    }
    index = static_cast<std::int32_t>(rows_.size() - 1);
  }
  MarkChanged();
  return index;
}

void ResultRows::SetResultCell(std::int32_t row, std::int32_t column, std::string_view text) {
  {
    std::lock_guard lock(mutex_);
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size() || column < 0 || column >= kColumns) return;
    rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)].assign(text);
  }
  MarkChanged();
}

void ResultRows::SetResultReading(std::int32_t row, const nickname::ReadingMark& mark) {
  std::lock_guard lock(mutex_);
  if (row >= 0 && static_cast<std::size_t>(row) < marks_.size()) marks_[static_cast<std::size_t>(row)] = mark;
}

std::size_t ResultRows::size() const {
  std::lock_guard lock(mutex_);
  return rows_.size();
}

std::vector<std::array<std::string, ResultRows::kColumns>> ResultRows::Copy(
    std::size_t first, std::size_t last, std::vector<nickname::ReadingMark>* marks) const {
  std::vector<std::array<std::string, kColumns>> copy;
  std::lock_guard lock(mutex_);
  // Also turns away an empty list, for which size() - 1 below would wrap; marks is left as it was.
  if (first >= rows_.size() || last < first) return copy;
  // With 5 rows, first 2 and last 9, last becomes 4 and rows 2 to 4 are copied.
  last = std::min(last, rows_.size() - 1);
  auto from = static_cast<std::ptrdiff_t>(first), to = static_cast<std::ptrdiff_t>(last) + 1;
  copy.assign(rows_.begin() + from, rows_.begin() + to);
  if (marks) marks->assign(marks_.begin() + from, marks_.begin() + to);
  return copy;
}

std::string ResultRows::Cell(std::size_t row, std::int32_t column) const {
  std::lock_guard lock(mutex_);
  if (row >= rows_.size() || column < 0 || column >= kColumns) return {};
  return rows_[row][static_cast<std::size_t>(column)];
}

}  // namespace run
