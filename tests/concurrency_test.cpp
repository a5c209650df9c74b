// Runs against the result rows while other threads clear them and copy ExportText, as the
// clear and export buttons do during a run. Meant for the thread-sanitizer build as well.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "generation.h"
#include "result_rows.h"
#include "rows_window.h"
#include "text.h"

namespace {

TEST(Concurrency, RunsWhileTheListIsClearedAndExportTextCopied) {
  results::ResultRows rows;
  nickname::SharedExportText exportText;
  std::atomic<bool> done{false};
  std::atomic<int> partialCopies{0};
  std::thread clearer([&] {
    while (!done) {
      rows.Clear();
      for (std::size_t i = 0; i < rows.size(); ++i) rows.Cell(i, 1);
    }
  });
  std::thread exporter([&] {
    while (!done) {
      std::string copy = exportText.Copy();
      // A whole text: nicknames of a compound surname and two characters, never cut.
      for (const auto& name : nickname::SplitText(copy, "\r\n")) partialCopies += name.size() < 8;
    }
  });
  using C = nickname::Control;
  RowsWindow window(
      rows,
      {{C::编辑框_生成数, "40"}, {C::编辑框_指定前缀, "2"}, {C::编辑框_字数1, "2"}, {C::编辑框_字数2, "2"}},
      {{C::选择框_随机复姓, true}});
  for (int run = 0; run < 1000; ++run) nickname::GenerateNicknames(window, exportText);
  done = true;
  clearer.join();
  exporter.join();
  EXPECT_EQ(partialCopies, 0);
  EXPECT_EQ(nickname::SplitText(exportText.Copy(), "\r\n").size(), 40u);
}

}  // namespace
