/*
 * Checks the rows of a result list as one thread fills them and another reads and clears them,
 * along with the freeing of large batches of rows and the building of a file filter list. The
 * single-threaded tests settle the ground rules first: positions count from zero after each clear,
 * and a cell write outside the list is dropped. The threaded run relies on both, since a clear can
 * fall between a row's append and its cell writes. It lets a worker generate while the test thread
 * polls, checks and clears, then joins the worker before the final check.
 */
#include <gtest/gtest.h>

#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "filter_list.h"
#include "generation.h"
#include "result_rows.h"
#include "text.h"

using run::ResultRows;

namespace {

TEST(ResultRows, AppendReturnsThePositionAndAClearRestartsAtZero) {
  ResultRows rows;
  EXPECT_EQ(rows.AppendResultRow(), 0);
  EXPECT_EQ(rows.AppendResultRow(), 1);
  rows.SetResultCell(1, 0, "2");
  rows.SetResultCell(1, 1, "nick");
  EXPECT_EQ(rows.Cell(1, 0), "2");
  EXPECT_EQ(rows.Cell(1, 1), "nick");
  EXPECT_EQ(rows.Cell(0, 1), "") << "a new row is empty until its cells are set";

  rows.Clear();
  EXPECT_EQ(rows.size(), 0u);
  rows.SetResultCell(1, 1, "late");  // the row is gone: ignored
  EXPECT_EQ(rows.AppendResultRow(), 0);
  EXPECT_EQ(rows.Cell(0, 1), "");
  // The first pair fixes the element type for the braces after it. Each position lies outside the
  // one-row, two-column list, so none may add a row or alter row 0.
  for (auto [row, column] : {std::pair{-1, 0}, {0, -1}, {0, 2}, {5, 0}}) rows.SetResultCell(row, column, "x");
  EXPECT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows.Cell(0, 0), "");
  EXPECT_EQ(rows.Cell(7, 0), "");
}

TEST(ResultRows, ReportsAChangeOnceUntilTheNext) {
  ResultRows rows;
  EXPECT_FALSE(rows.TakeChanged());
  rows.AppendResultRow();
  EXPECT_TRUE(rows.TakeChanged());
  EXPECT_FALSE(rows.TakeChanged());
  rows.Clear();
  EXPECT_TRUE(rows.TakeChanged());
}

// Many rows are freed on the releaser's one thread, few where they are released; every one is
// freed once the releaser is gone.
TEST(RowReleaser, FreesManyRowsOnItsOwnThreadAndAllBeforeItGoes) {
  // A row that records the thread destroying it. A row with no pointer set records nothing.
  struct Row {
    std::vector<std::thread::id>* freedOn = nullptr;
    std::mutex* mutex = nullptr;
    ~Row() {
      if (!freedOn) return;
      std::lock_guard lock(*mutex);
      freedOn->push_back(std::this_thread::get_id());
    }
  };
  std::vector<std::thread::id> freedOn;
  std::mutex mutex;
  auto rows = [&](std::size_t n) {
    std::deque<Row> made(n);
    // The pointers are set once the deque is built. Moving a deque hands over its elements without
    // destroying them, so returning it records no frees.
    for (auto& row : made) row.freedOn = &freedOn, row.mutex = &mutex;
    return made;
  };
  {
    run::RowReleaser releaser;
    releaser.Release(rows(10));
    {
      std::lock_guard lock(mutex);
      EXPECT_EQ(freedOn, std::vector<std::thread::id>(10, std::this_thread::get_id()));
      // Drops the ten small-batch entries, so the final count is 3 * 5000 = 15000.
      freedOn.clear();
    }
    for (int i = 0; i < 3; ++i) releaser.Release(rows(5000));
  }
  // Needs no lock: the releaser was destroyed at the end of the block above.
  ASSERT_EQ(freedOn.size(), 15000u);
  for (auto id : freedOn) ASSERT_NE(id, std::this_thread::get_id());
}

TEST(ResultRows, ClearsDuringARunNeverPutATextInAnotherRow) {
  // One run of 20,000 rows, cleared whenever the list holds more than 50 and the rows seen
  // between clears checked; the number of clears it made.
  auto run = [] {
    ResultRows rows;
    nickname::SharedExportText exportText;
    nickname::GenerationOptions options;
    options.Count = 20000;
    // Two characters of two bytes each, hence the length of 4 checked below.
    options.LengthBound1 = options.LengthBound2 = 2;
    std::atomic<nickname::HeadKind> head{nickname::HeadKind::None};
    std::atomic<bool> watching{false}, done{false}, stop{false};
    std::thread worker([&] {
      while (!watching) std::this_thread::yield();  // the run starts once this thread is looking
      nickname::GenerateNicknames(options, head, rows, exportText, stop);
      done = true;
    });
    int clears = 0;
    auto checkRows = [&] {
      std::size_t size = rows.size();
      for (std::size_t i = 0; i < size; ++i) {
        std::string id = rows.Cell(i, 0);
        // The number must follow the row's position, so row 0 reads 1 again after a clear. An
        // empty cell is allowed because the worker may have appended the row without filling it
        // yet.
        if (!id.empty() && id != std::to_string(i + 1)) return false;
        std::size_t length = rows.Cell(i, 1).size();
        if (length != 0 && length != 4) return false;
      }
      return true;
    };
    bool consistent = true;
    watching = true;
    while (!done) {
      std::this_thread::yield();
      if (rows.size() > 50) {
        // One failure sticks: the short circuit skips later checks and keeps the false result.
        consistent = consistent && checkRows();
        rows.Clear();
        ++clears;
      }
    }
    worker.join();
    EXPECT_TRUE(consistent && checkRows()) << "a cell text landed in another row";
    EXPECT_EQ(nickname::SplitText(exportText.Copy(), "\r\n").size(), 20000u)
        << "ExportText keeps every nickname";
    return clears;
  };
  // A busy machine may give this thread no turn during a whole run: runs again until it had one.
  int clears = 0;
  for (int attempt = 0; attempt < 50 && clears == 0; ++attempt) clears = run();
  EXPECT_GT(clears, 0) << "no clear came during 50 runs";
}

}  // namespace

namespace {

TEST(FilterList, PairsLabelsAndPatternsEndedByAnEmptyLabel) {
  using namespace std::string_literals;
  struct Case {
    std::string filter, list;
  };
  // The s suffix keeps the embedded nulls that a plain literal would be cut at. Each bar becomes a
  // null and one more null ends the list: "Text|*.txt" gives 4 + 1 + 5 + 1 + 1 = 12 bytes.
  const Case cases[] = {
      {"*.txt", "*.txt\0\0"s},
      {"*.txt \t\r\n", "*.txt\0\0"s},
      {"", ""},
      {"   ", ""},
      {"Text|*.txt", "Text\0*.txt\0\0"s},
      {"Text|*.txt||", "Text\0*.txt\0\0"s},
      {"a|b|c|d", "a\0b\0c\0d\0\0"s},
  };
  for (const Case& c : cases) EXPECT_EQ(run::BuildFilterList(c.filter), c.list) << c.filter;
}

}  // namespace
