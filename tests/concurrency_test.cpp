// A run fills the result rows while other threads read, copy and clear them and copy ExportText,
// as the list view, the copy menu, the clear and the export buttons do during a run. Meant for
// the thread-sanitizer build as well. Compiled with GBK literals.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>

#include "generation.h"
#include "result_rows.h"
#include "surnames.h"
#include "text.h"

namespace {

// A compound surname and two body characters, whole.
bool IsWholeNickname(std::string_view name) {
  for (const std::string& entry : nickname::SurnameEntries(nickname::HeadKind::CompoundSurname)) {
    if (name.size() == entry.size() + 4 && name.substr(0, entry.size()) == entry) return true;
  }
  return false;
}

TEST(Concurrency, RunsWhileTheRowsAreReadAndClearedAndExportTextCopied) {
  run::ResultRows rows;
  nickname::SharedExportText exportText;
  std::atomic<bool> done{false};
  std::atomic<int> badRows{0}, rowsSeen{0}, partialCopies{0}, started{0};
  std::thread clearer([&] {
    ++started;
    while (!done) {
      // One moment's rows: each numbered from its index, or not yet; each nickname whole, or not yet.
      auto copy = rows.Copy(0, SIZE_MAX);
      for (std::size_t i = 0; i < copy.size(); ++i) {
        const auto& [id, name] = copy[i];
        badRows += (!id.empty() && id != std::to_string(i + 1)) || (!name.empty() && !IsWholeNickname(name));
      }
      rowsSeen += static_cast<int>(copy.size());
      rows.Clear();
    }
  });
  std::thread exporter([&] {
    ++started;
    while (!done) {
      for (const auto& name : nickname::SplitText(exportText.Copy(), "\r\n"))
        partialCopies += !IsWholeNickname(name);
    }
  });
  nickname::GenerationOptions options;
  options.Count = 40;
  options.LengthBound1 = options.LengthBound2 = 2;
  std::atomic<nickname::HeadKind> head{nickname::HeadKind::CompoundSurname};
  std::atomic<bool> stop{false};
  auto run = [&] {
    rows.Clear();  // as the window does before each run
    exportText.Clear();
    nickname::GenerateNicknames(options, head, rows, exportText, stop);
  };
  while (started < 2) std::this_thread::yield();
  int runs = 0;
  for (; runs < 1000; ++runs) run();
  // A busy machine may not yet have given the clearer a turn during a run: more runs until it had one.
  for (; rowsSeen == 0 && runs < 10000; ++runs) run();
  done = true;
  clearer.join();
  exporter.join();
  EXPECT_EQ(badRows, 0);
  EXPECT_GT(rowsSeen, 0);
  EXPECT_EQ(partialCopies, 0);
  EXPECT_EQ(nickname::SplitText(exportText.Copy(), "\r\n").size(), 40u);
}

}  // namespace
