// Compiled with GBK literals. The window under abuse: huge and foreign text in its boxes, runs
// that use up memory, export targets that vanish or fill up.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "export_fixture.h"
#include "memory_reserve.h"
#include "messages.h"

#if UINTPTR_MAX > 0xFFFFFFFFu
// A 64-bit process has more address space than this machine has memory: a ceiling on this
// process's C++ heap stands in for running out (Wine does not enforce a job object's memory
// limit). Off unless a test sets it. A 32-bit process really runs out of its 2 GiB.
namespace {
std::atomic<std::size_t> heapUsed{0};
std::atomic<std::size_t> heapCeiling{~std::size_t{0}};
constexpr std::size_t kBlockHeader = 16;
}  // namespace

void* operator new(std::size_t size) {
  for (;;) {
    if (size <= heapCeiling.load() && heapUsed.load() <= heapCeiling.load() - size) {
      if (auto* block = static_cast<char*>(std::malloc(size + kBlockHeader))) {
        *reinterpret_cast<std::size_t*>(block) = size;
        heapUsed += size;
        return block + kBlockHeader;
      }
    }
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}
void operator delete(void* pointer) noexcept {
  if (!pointer) return;
  char* block = static_cast<char*>(pointer) - kBlockHeader;
  heapUsed -= *reinterpret_cast<std::size_t*>(block);
  std::free(block);
}
void operator delete(void* pointer, std::size_t) noexcept { operator delete(pointer); }

namespace {
// Lifts the ceiling when a test ends, however it ends.
struct HeapCeiling {
  HeapCeiling() { heapCeiling = heapUsed.load() + (std::size_t{96} << 20); }
  ~HeapCeiling() { heapCeiling = ~std::size_t{0}; }
};
}  // namespace
#else
namespace {
struct HeapCeiling {
  ~HeapCeiling() {}  // nothing to lift: the address space is the limit
};
}  // namespace
#endif

namespace {

// Memory committed in this process's address space, in MiB.
double CommittedMegabytes() {
  double bytes = 0;
  MEMORY_BASIC_INFORMATION region;
  for (auto* at = static_cast<char*>(nullptr); VirtualQuery(at, &region, sizeof region) == sizeof region;) {
    if (region.State == MEM_COMMIT) bytes += static_cast<double>(region.RegionSize);
    char* next = static_cast<char*>(region.BaseAddress) + region.RegionSize;
    if (next <= at) break;
    at = next;
  }
  return bytes / (1 << 20);
}

}  // namespace

namespace {

using namespace export_fixture;

TEST_F(ExportTest, HugeForeignAndControlTextIsShownAndExportedAsTyped) {
  // 100,000 characters of Chinese, emoji, kana (half-width ones are not in GBK), control
  // characters and a lone surrogate.
  std::wstring piece = L"\u6635\u79F0\U0001F600\u3042\uFF71\t\x01\x1B\x7F";
  piece += static_cast<wchar_t>(0xD800);
  piece += L'x';
  std::wstring prefix;
  while (prefix.size() < 100000) prefix += piece;
  prefix.resize(100000);
  const std::wstring suffix = L"\U0001F680\uFF76\u0007";
  HWND prefixBox = Control(Id::编辑框_指定前缀);
  SendMessageW(prefixBox, EM_SETLIMITTEXT, 0, 0);
  SetWindowTextW(prefixBox, prefix.c_str());
  SetWindowTextW(Control(Id::编辑框_指定后缀), suffix.c_str());
  Click(Id::选择框_指定前缀);
  Click(Id::选择框_指定后缀);
  SetText(Id::编辑框_生成数, "4");
  SetText(Id::编辑框_字数1, "1");
  SetText(Id::编辑框_字数2, "1");
  ASSERT_TRUE(Generate());

  // What the boxes hold, as code page 936 makes it: "?" for what GBK lacks.
  std::string head = platform::GbkFromUtf16(WindowText(prefixBox)), tail = platform::GbkFromUtf16(suffix);
  EXPECT_GT(head.size(), 100000u);
  EXPECT_NE(tail.find('?'), std::string::npos);
  ASSERT_EQ(ListCount(), 4);
  std::string joined;
  for (int row = 0; row < 4; ++row) {
    std::string name = window.rows().Cell(static_cast<std::size_t>(row), 1);
    ASSERT_EQ(name.size(), head.size() + 2 + tail.size());
    EXPECT_EQ(name.substr(0, head.size()), head);
    EXPECT_EQ(name.substr(head.size() + 2), tail);
    // The list shows the row from its start, converted back.
    EXPECT_EQ(platform::Utf16FromGbk(Cell(row, 1)), platform::Utf16FromGbk(name).substr(0, 1023));
    joined += (row ? "\r\n" : "") + name;
  }
  EXPECT_EQ(nickname::ExportText.Copy(), joined);
  ExportTo(folder / L"hostile.txt");
  EXPECT_EQ(ReadFile(folder / L"hostile.txt"), joined);
}

TEST_F(ExportTest, ALoneLeadByteIsShownAndExportedAsItIs) {
  window.rows().Clear();
  ASSERT_EQ(window.rows().AppendResultRow(), 0);
  window.rows().SetResultCell(0, 1, "\xC4\xE3\xBA");
  nickname::ExportText.Append("\xC4\xE3\xBA");
  SendMessageW(window.hwnd(), WM_TIMER, shell::kRowsTimer, 0);  // as a run's timer would
  Pump(100);
  ASSERT_EQ(ListCount(), 1);
  std::wstring shown = platform::Utf16FromGbk(Cell(0, 1));
  EXPECT_EQ(shown.substr(0, 1), L"\u4F60");
  ExportTo(folder / L"lead.txt");
  EXPECT_EQ(ReadFile(folder / L"lead.txt"), "\xC4\xE3\xBA");
}

// Longest nicknames, random lengths, empty nicknames (rows alone fill memory): each run stops
// cleanly where memory ran out, keeps its rows and a whole ExportText, and the window goes on.
TEST_F(ExportTest, RunsThatUseUpMemoryStopCleanlyAndTheWindowGoesOn) {
  const std::pair<const char*, const char*> lengths[] = {{"0", "32767"}, {"32767", "32767"}, {"0", "0"}};
  for (auto [low, high] : lengths) {
    SCOPED_TRACE(std::string("lengths ") + low + "-" + high);
    SetText(Id::编辑框_生成数, "2147483647");
    SetText(Id::编辑框_字数1, low);
    SetText(Id::编辑框_字数2, high);
    ULONGLONG longestWait = 0;
    std::size_t rows = 0;
    {
      HeapCeiling ceiling;
      Click(Id::按钮_生成);
      ULONGLONG last = GetTickCount64();
      ASSERT_TRUE(PumpUntil(
          [&] {
            ULONGLONG now = GetTickCount64();
            longestWait = std::max(longestWait, now - last);
            last = now;
            return IsWindowEnabled(Control(Id::按钮_生成)) &&
                   ListCount() == static_cast<int>(window.rows().size());
          },
          300000))
          << "the run did not stop";
      EXPECT_TRUE(nickname::MemoryRanShort());
      EXPECT_LT(longestWait, 2000u) << "the window stopped answering";

      // Every row is there, and ExportText holds exactly their nicknames, read in place.
      rows = window.rows().size();
      EXPECT_GT(rows, 100u);
      std::printf(
          "lengths %s-%s: memory ran out after %zu rows, %zu bytes of ExportText, %.0f MiB committed; "
          "longest message %llu ms\n",
          low, high, rows, nickname::ExportText.size(), CommittedMegabytes(),
          static_cast<unsigned long long>(longestWait));
      std::string problem = nickname::ExportText.Read([&](std::string_view text) -> std::string {
        std::size_t start = 0, row = 0;
        while (row < rows && window.rows().Cell(row, 1).empty()) ++row;
        for (; row < rows; ++row) {
          if (window.rows().Cell(row, 0) != std::to_string(row + 1))
            return "wrong ID in row " + std::to_string(row);
          std::size_t end = std::min(text.find("\r\n", start), text.size());
          if (text.substr(start, end - start) != window.rows().Cell(row, 1))
            return "row " + std::to_string(row);
          start = end + 2;
        }
        return start == text.size() + 2 || (start == 0 && text.empty()) ? "" : "ExportText holds more";
      });
      EXPECT_EQ(problem, "");

      // The list paints its last rows, and an export writes ExportText whole, though there may
      // be no room left for a copy of it.
      SendMessageW(List(), LVM_ENSUREVISIBLE, static_cast<WPARAM>(rows - 1), FALSE);
      UpdateWindow(List());
      EXPECT_FALSE(GetUpdateRect(List(), nullptr, FALSE)) << "the list did not paint";
      EXPECT_EQ(Cell(static_cast<int>(rows - 1), 0), std::to_string(rows));
      ExportTo(folder / L"exhausted.txt");
    }
    EXPECT_EQ(fs::file_size(folder / L"exhausted.txt"), nickname::ExportText.size());
    EXPECT_TRUE(nickname::ExportText.Read(
        [&](std::string_view text) { return FileHolds(folder / L"exhausted.txt", text); }));

    // The next run starts afresh.
    SetText(Id::编辑框_生成数, "3");
    SetText(Id::编辑框_字数1, "2");
    SetText(Id::编辑框_字数2, "2");
    ASSERT_TRUE(Generate());
    EXPECT_EQ(ListCount(), 3);
    EXPECT_EQ(nickname::ExportText.size(), 3 * 4 + 2 * 2u);
    EXPECT_FALSE(nickname::MemoryRanShort());
  }
}

// Removes a folder the moment the save dialog closes, before the export writes.
HHOOK vanishHook = nullptr;
fs::path vanishingFolder;
LRESULT CALLBACK RemoveFolderWhenTheDialogCloses(int code, WPARAM wParam, LPARAM lParam) {
  wchar_t className[16] = {};
  if (code == HCBT_DESTROYWND && GetClassNameW(reinterpret_cast<HWND>(wParam), className, 16) &&
      std::wstring(className) == L"#32770" && !vanishingFolder.empty()) {
    std::error_code ec;
    fs::remove_all(vanishingFolder, ec);
    vanishingFolder.clear();
  }
  return CallNextHookEx(vanishHook, code, wParam, lParam);
}

TEST_F(ExportTest, AFolderThatVanishesAfterTheDialogClosesGetsNothing) {
  MakeNicknames("3");
  fs::create_directories(folder / L"soon-gone");
  vanishingFolder = folder / L"soon-gone";
  vanishHook = SetWindowsHookExW(WH_CBT, RemoveFolderWhenTheDialogCloses, nullptr, GetCurrentThreadId());
  ASSERT_NE(vanishHook, nullptr);
  DialogResult dialog = ExportTo(folder / L"soon-gone" / L"out.txt");
  UnhookWindowsHookEx(vanishHook);
  EXPECT_TRUE(dialog.shown);
  EXPECT_TRUE(vanishingFolder.empty()) << "the dialog never closed";
  EXPECT_FALSE(fs::exists(folder / L"soon-gone"));
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_TRUE(IsWindow(window.hwnd()));
}

// The test command maps drive T: to a small file system of its own.
TEST_F(ExportTest, AFullDiskLeavesTheOldFileWhole) {
  const fs::path disk = L"T:\\";
  std::error_code ec;
  if (!fs::is_directory(disk, ec)) GTEST_SKIP() << "no small drive T: (the test command maps one)";
  fs::path target = disk / L"names.txt", filler = disk / L"filler.bin";
  fs::remove(target, ec);
  fs::remove(filler, ec);
  std::ofstream(target) << "old names";
  MakeNicknames("20000");
  ASSERT_GT(nickname::ExportText.size(), 100000u);
  {
    // Leave less room than the export needs.
    std::ofstream fill(filler, std::ios::binary);
    std::string block(4096, 'f');
    while (fs::space(disk).available > 50000 && fill.write(block.data(), block.size())) fill.flush();
  }
  ExportTo(target);
  EXPECT_EQ(ReadFile(target), "old names");
  std::size_t entries = static_cast<std::size_t>(std::distance(fs::directory_iterator(disk), {}));
  EXPECT_EQ(entries, 2u) << "no temporary file is left";
  EXPECT_TRUE(IsWindow(window.hwnd()));
  fs::remove(filler, ec);
  fs::remove(target, ec);
}

}  // namespace
