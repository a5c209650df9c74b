// Runs of 100,000 and 1,000,000 nicknames in the real window (under Wine here): how long
// until the list shows every row, the peak memory, and how long the window takes to answer a
// message from another thread while the run goes on, and how long 复制全部昵称 takes then.
// bench/window_bench.sh adds the answers to real input.
// Usage: window_bench.exe [COUNT[:A-B[:menu|:words]]|confirm:WORDS...]   (lengths 2-3 unless given; with
// menu, the program menu's 常用字, 不重复 and a blocklist of the 100 most common characters are on; with
// words, 10,000 seeded words of two and three characters of the window's pool are blocked; confirm:WORDS
// times 确定 in 屏蔽字 with that many words of two characters in its words box)
#include <windows.h>

#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "blocklist_dialog.h"
#include "codepage936.h"
#include "main_window.h"
#include "resource.h"

namespace {

void Serve(shell::MainWindow& window) {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (!window.PreTranslateMessage(message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

// 常用字, 不重复, and the 100 most common characters blocked, typed into the 屏蔽字 dialog.
void ChooseFromTheMenu(shell::MainWindow& window) {
  window.OnProgramMenuCommand(IDM_POOL_COMMON);
  window.OnProgramMenuCommand(IDM_UNIQUE);
  std::thread user([&] {
    HWND dialog = nullptr;
    for (int i = 0; i < 500 && !(dialog = FindWindowW(L"#32770", nullptr)); ++i) Sleep(10);
    const wchar_t* common =
        L"的一是在不了有和人这中大为上个国我以要他时来用们生到作地于出就分对成会可主发年动同工也能下过子说产"
        L"种面而方后多定行"
        L"学法所民得经十三之进着等部度家电力里如水化高自二理起小物现实加量都两体制机当使点从业本去把性好应开"
        L"它合还因由其些然前外";
    SetDlgItemTextW(dialog, IDC_BLOCKLIST_TEXT, common);
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  });
  window.OnProgramMenuCommand(IDM_BLOCKLIST);
  user.join();
}

// 10,000 words of two and three characters of the window's pool (both GBK bytes 0xB0 to 0xDA),
// from a fixed seed, typed into the 屏蔽字 dialog's second box.
void BlockWords(shell::MainWindow& window) {
  std::uint32_t x = 2026;
  auto next = [&x](std::uint32_t n) {
    x = x * 1103515245u + 12345u;
    return (x >> 16) % n;
  };
  std::string gbk;
  for (int i = 0; i < 10000; ++i) {
    for (std::uint32_t k = 0, n = 2 + next(2); k < n; ++k) {
      gbk += static_cast<char>(0xB0 + next(43));
      gbk += static_cast<char>(0xB0 + next(43));
    }
    gbk += "\r\n";
  }
  const std::wstring words = platform::Utf16FromGbk(gbk);
  std::thread user([&] {
    HWND dialog = nullptr;
    for (int i = 0; i < 500 && !(dialog = FindWindowW(L"#32770", nullptr)); ++i) Sleep(10);
    SetDlgItemTextW(dialog, IDC_BLOCKLIST_WORDS, words.c_str());
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  });
  window.OnProgramMenuCommand(IDM_BLOCKLIST);
  user.join();
}

// 屏蔽字's words box given count words of two characters of the window's pool (from a fixed
// seed), the count line shown; the time from 确定 until the dialog has closed and the window holds
// the words, ready for a run.
void Confirm(int count) {
  shell::MainWindow window;
  window.Create(GetModuleHandleW(nullptr), SW_SHOWNORMAL);
  std::uint32_t x = 2027;
  std::string gbk;
  for (int i = 0; i < count; ++i) {
    for (int k = 0; k < 4; ++k) {
      x = x * 1103515245u + 12345u;
      gbk += static_cast<char>(0xB0 + (x >> 16) % 43);
    }
    gbk += "\r\n";
  }
  const std::wstring words = platform::Utf16FromGbk(gbk);
  // The count line's reading of them alone, as each key typed into the box asks for it.
  const ULONGLONG countStart = GetTickCount64();
  const std::size_t wordCount = shell::BlockedIn({L"", words}, true).wordCount;
  const ULONGLONG countTime = GetTickCount64() - countStart;
  std::atomic<ULONGLONG> confirmed{0}, counted{0};
  std::thread user([&] {
    HWND dialog = nullptr;  // once shown, when it has filled its boxes
    for (int i = 0; i < 500 && !((dialog = FindWindowW(L"#32770", nullptr)) && IsWindowVisible(dialog)); ++i)
      Sleep(10);
    const ULONGLONG pasted = GetTickCount64();
    SetDlgItemTextW(dialog, IDC_BLOCKLIST_WORDS, words.c_str());  // the count line follows it
    confirmed = GetTickCount64();
    counted = confirmed - pasted;
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  });
  window.OnProgramMenuCommand(IDM_BLOCKLIST);
  const ULONGLONG held = GetTickCount64();
  user.join();
  std::printf(
      "%9d words in the blocklist dialog: %6.2f s to take them into the box and count them (the count "
      "alone %.2f s: %zu words), %6.2f s from OK until the window holds them (%s)\n",
      count, counted / 1000.0, countTime / 1000.0, wordCount, (held - confirmed) / 1000.0,
      window.choices().words ? "blocked" : "NOT blocked");
  std::fflush(stdout);
}

void Run(int count, int shortest, int longest, const std::string& mode) {
  shell::MainWindow window;
  window.Create(GetModuleHandleW(nullptr), SW_SHOWNORMAL);
  const bool menu = mode == "menu";
  if (menu) ChooseFromTheMenu(window);
  if (mode == "words") BlockWords(window);
  if (mode == "names") {  // surnames by population share, men's given names
    window.OnProgramMenuCommand(IDM_POOL_MALE_NAMES);
    window.OnProgramMenuCommand(IDM_SURNAME_SHARES);
  }
  if (mode == "wordbodies") window.OnProgramMenuCommand(IDM_WORD_BODIES);
  SetWindowTextW(window.Control(shell::ControlId::编辑框_生成数), std::to_wstring(count).c_str());
  SetWindowTextW(window.Control(shell::ControlId::编辑框_字数1), std::to_wstring(shortest).c_str());
  SetWindowTextW(window.Control(shell::ControlId::编辑框_字数2), std::to_wstring(longest).c_str());
  SendMessageW(window.Control(shell::ControlId::选择框_随机姓氏), BM_CLICK, 0, 0);
  Serve(window);

  std::atomic<bool> running{true};
  std::atomic<ULONGLONG> slowest{0};
  std::atomic<bool> probeDone{false};
  HWND hwnd = window.hwnd();
  std::thread probe([&] {
    while (running) {
      ULONGLONG start = GetTickCount64();
      DWORD_PTR result;
      SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &result);
      if (running) slowest = std::max<ULONGLONG>(slowest, GetTickCount64() - start);
      Sleep(10);
    }
    probeDone = true;
  });

  HWND list = window.Control(shell::ControlId::超级列表框1);
  HWND button = window.Control(shell::ControlId::按钮_生成);
  ULONGLONG start = GetTickCount64();
  SendMessageW(button, BM_CLICK, 0, 0);
  while (!(IsWindowEnabled(button) && SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) == count)) {
    Serve(window);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
  ULONGLONG elapsed = GetTickCount64() - start;
  // The probe may be waiting for an answer: keep answering until it has stopped.
  running = false;
  while (!probeDone) {
    Serve(window);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
  probe.join();

  // 复制全部昵称 on the whole list, timed from the user's answer where it asks first. Every box
  // the window shows meanwhile is answered: the question, and a refusal (a box with OK alone)
  // where the list holds too much to copy.
  std::atomic<bool> copied{false}, refused{false};
  std::atomic<ULONGLONG> answeredAt{0};
  std::thread user([&] {
    for (HWND answered = nullptr; !copied; Sleep(5)) {
      HWND box = FindWindowW(L"#32770", nullptr);
      // Looked at once shown, when its buttons are there.
      if (!box || box == answered || GetWindow(box, GW_OWNER) != hwnd || !IsWindowVisible(box)) continue;
      if (!GetDlgItem(box, IDCANCEL)) refused = true;
      if (!answered) answeredAt = GetTickCount64();
      PostMessageW(box, WM_COMMAND, IDOK, 0);
      answered = box;
    }
  });
  ULONGLONG copyStart = GetTickCount64();
  window.listView().CopyAllNicknames(hwnd);
  ULONGLONG copyEnd = GetTickCount64();
  copied = true;
  user.join();
  std::string copying =
      refused ? "refused" : std::to_string(copyEnd - std::max(copyStart, answeredAt.load())) + " ms";

  PROCESS_MEMORY_COUNTERS memory{};
  GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
  std::printf(
      "%9d nicknames of %d-%d%s: %6.2f s until the list shows them all; peak memory %6.1f MB; "
      "slowest answer during the run %llu ms; copying them all %s\n",
      count, shortest, longest,
      menu                   ? " (common, 100 blocked, unique)"
      : mode == "words"      ? " (10,000 words blocked)"
      : mode == "names"      ? " (surnames by population, men's names)"
      : mode == "wordbodies" ? " (bodies of words)"
                             : "",
      elapsed / 1000.0, memory.PeakPagefileUsage / 1048576.0, slowest.load(), copying.c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  for (int i = 1; i < argc; ++i) {
    int count = 0, shortest = 2, longest = 3;
    std::sscanf(argv[i], "%d:%d-%d", &count, &shortest, &longest);
    const std::string argument = argv[i];
    if (argument.starts_with("confirm:")) {
      Confirm(std::atoi(argument.c_str() + 8));
      continue;
    }
    Run(count, shortest, longest,
        argument.ends_with(":menu")         ? "menu"
        : argument.ends_with(":words")      ? "words"
        : argument.ends_with(":names")      ? "names"
        : argument.ends_with(":wordbodies") ? "wordbodies"
                                            : "");
  }
  if (argc < 2) {
    Run(100000, 2, 3, "");
    Run(1000000, 2, 3, "");
  }
  return 0;
}
