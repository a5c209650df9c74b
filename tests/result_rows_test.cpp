#include <gtest/gtest.h>

#include <thread>

#include "filter_list.h"
#include "generation.h"
#include "result_rows.h"
#include "text.h"

using results::ResultRows;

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

TEST(ResultRows, ClearsDuringARunNeverPutATextInAnotherRow) {
  ResultRows rows;
  nickname::SharedExportText exportText;
  nickname::GenerationOptions options;
  options.Count = 20000;
  options.LengthBound1 = options.LengthBound2 = 2;
  std::atomic<nickname::HeadKind> head{nickname::HeadKind::None};
  std::atomic<bool> done{false}, stop{false};
  std::thread worker([&] {
    nickname::GenerateNicknames(options, head, rows, exportText, stop);
    done = true;
  });
  // Clears whenever the list holds more than 50 rows, and checks the rows it sees between clears.
  int clears = 0;
  auto checkRows = [&] {
    std::size_t size = rows.size();
    for (std::size_t i = 0; i < size; ++i) {
      std::string id = rows.Cell(i, 0);
      if (!id.empty() && id != std::to_string(i + 1)) return false;
      std::size_t length = rows.Cell(i, 1).size();
      if (length != 0 && length != 4) return false;
    }
    return true;
  };
  bool consistent = true;
  while (!done) {
    std::this_thread::yield();
    if (rows.size() > 50) {
      consistent = consistent && checkRows();
      rows.Clear();
      ++clears;
    }
  }
  worker.join();
  EXPECT_GT(clears, 0);
  EXPECT_TRUE(consistent && checkRows()) << "a cell text landed in another row";
  EXPECT_EQ(nickname::SplitText(exportText.Copy(), "\r\n").size(), 20000u)
      << "ExportText keeps every nickname";
}

}  // namespace

namespace {

TEST(FilterList, PairsLabelsAndPatternsEndedByAnEmptyLabel) {
  using namespace std::string_literals;
  struct Case {
    std::string filter, list;
  };
  const Case cases[] = {
      {"*.txt", "*.txt\0\0"s},
      {"*.txt \t\r\n", "*.txt\0\0"s},
      {"", ""},
      {"   ", ""},
      {"Text|*.txt", "Text\0*.txt\0\0"s},
      {"Text|*.txt||", "Text\0*.txt\0\0"s},
      {"a|b|c|d", "a\0b\0c\0d\0\0"s},
  };
  for (const Case& c : cases) EXPECT_EQ(results::BuildFilterList(c.filter), c.list) << c.filter;
}

}  // namespace
