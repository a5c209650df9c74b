// The rows of the result list, kept once behind one lock. The worker fills them through the
// three list operations; the list view on the user-interface thread shows them on demand.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>

#include <string>
#include <string_view>
#include <vector>

#include "fair_mutex.h"
#include "generation.h"
#include "row_releaser.h"

namespace run {

class ResultRows : public nickname::ResultList {
 public:
  static constexpr std::int32_t kColumns = 2;  // "ID" and "昵称"
  using Rows = std::deque<std::array<std::string, kColumns>>;

  // Removes every row; rows added afterwards count from 0 again.
  void Clear();
  // Adds an empty row after the last one and returns its index (the number of rows before
  // the call), or -1 when memory runs out.
  std::int32_t AppendResultRow() override;
  // Replaces one cell's text; a row or column that does not exist is ignored.
  void SetResultCell(std::int32_t row, std::int32_t column, std::string_view text) override;
  // Notes how the row's nickname is read.
  void SetResultReading(std::int32_t row, const nickname::ReadingMark& mark) override;

  std::size_t size() const;
  // How many clears there have been: rows shown before a different count are stale.
  std::uint32_t clears() const { return clears_.load(std::memory_order_acquire); }
  // A copy of one cell, empty when it does not exist.
  std::string Cell(std::size_t row, std::int32_t column) const;
  // Copies of the rows from first to last that exist, taken at one moment; with marks, how each
  // one's nickname is read.
  std::vector<std::array<std::string, kColumns>> Copy(
      std::size_t first, std::size_t last, std::vector<nickname::ReadingMark>* marks = nullptr) const;

  // True once after any change: lets the window refresh its view only when needed. The
  // window asks at its own pace; a change never calls out to it.
  bool TakeChanged() { return changed_.exchange(false, std::memory_order_acq_rel); }

 private:
  void MarkChanged() { changed_.store(true, std::memory_order_release); }

  mutable nickname::FairMutex mutex_;
  Rows rows_;
  std::deque<nickname::ReadingMark> marks_;  // beside each row
  std::atomic<bool> changed_{false};
  std::atomic<std::uint32_t> clears_{0};
  RowReleaser releaser_;
};

}  // namespace run
