// Compiled with GBK literals. The program menu under 菜单 and what it chooses, in the real window:
// the menu itself, the pools, the 屏蔽字 dialog, no repeats, a run refused or ended early with its
// message, the readings' tip, the CSV export and 关于.
#include <algorithm>
#include <atomic>
#include <set>
#include <thread>
#include <unordered_set>

#include "blocklist_dialog.h"
#include "characters.h"
#include "clean_entries.h"
#include "distinct.h"
#include "export_fixture.h"
#include "resource.h"
#include "surnames.h"
#include "text.h"
#include "word_bodies.h"

namespace {

using namespace export_fixture;

HWND FindVisible(const wchar_t* className, int timeoutMs) {
  for (int waited = 0; waited < timeoutMs; waited += 20, Sleep(20)) {
    for (HWND found = FindWindowExW(nullptr, nullptr, className, nullptr); found;
         found = FindWindowExW(nullptr, found, className, nullptr)) {
      if (IsWindowVisible(found)) return found;
    }
  }
  return nullptr;
}

// A popup menu as it showed: its items' texts and states and where it stood.
struct MenuSeen {
  std::vector<std::string> items;  // GBK, separators as ""
  std::vector<UINT> states;
  std::vector<UINT> pools;  // the states of 字库's items
  RECT place{};
};

// Waits for a popup menu on another thread, notes it, and closes it with Esc.
MenuSeen SeeMenu() {
  MenuSeen seen;
  HWND popup = FindVisible(L"#32768", 5000);
  if (!popup) return seen;
  GetWindowRect(popup, &seen.place);
  auto menu = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    wchar_t text[128] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
    seen.items.push_back(platform::GbkFromUtf16(text));
    seen.states.push_back(GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION));
  }
  HMENU pools = GetSubMenu(menu, 0);
  for (int i = 0; i < GetMenuItemCount(pools); ++i)
    seen.pools.push_back(GetMenuState(pools, static_cast<UINT>(i), MF_BYPOSITION));
  PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
  return seen;
}

// The static texts of a window and its children, joined.
BOOL CALLBACK AddText(HWND child, LPARAM texts) {
  wchar_t name[16] = {};
  GetClassNameW(child, name, 16);
  if (std::wstring(name) == L"Static") *reinterpret_cast<std::wstring*>(texts) += WindowText(child);
  return TRUE;
}

// Waits for a message box the window owns, reads its text, and answers OK.
std::string AnswerMessage(HWND owner, int timeoutMs = 10000) {
  HWND box = FindOwnedDialog(owner, timeoutMs);
  if (!box) return "(no message)";
  std::wstring texts;
  EnumChildWindows(box, AddText, reinterpret_cast<LPARAM>(&texts));
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  return platform::GbkFromUtf16(texts);
}

class MenuTest : public ExportTest {
 protected:
  void Choose(int command) { window.OnProgramMenuCommand(command); }
  void Options(const char* count, const char* shortest, const char* longest) {
    SetText(Id::编辑框_生成数, count);
    SetText(Id::编辑框_字数1, shortest);
    SetText(Id::编辑框_字数2, longest);
  }
  std::vector<std::string> Nicknames() {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < window.rows().size(); ++i) names.push_back(window.rows().Cell(i, 1));
    return names;
  }
  // Presses 一键 生成 and answers the message box it shows; the run's text when none comes.
  std::string GenerateRefused() {
    std::string message;
    std::thread user([&] { message = AnswerMessage(window.hwnd()); });
    Click(Id::按钮_生成);
    user.join();
    Pump(50);
    return message;
  }
};

TEST_F(MenuTest, F10AndTheButtonOpenTheMenuUnderTheButtonWithTheWindowsChoices) {
  const std::vector<std::string> items = {"字库(&Z)",          "词语网名(&W)",     "姓氏按人口比例(&S)",
                                          "屏蔽字(&B)…",       "屏蔽不雅字词(&C)", "不重复(&U)",
                                          "显示拼音(&P)",      "导出为 CSV(&E)…",  "",
                                          "关于昵称生成器(&A)"};
  RECT button;
  GetWindowRect(Control(Id::菜单), &button);
  MenuSeen seen;
  std::thread user([&] { seen = SeeMenu(); });
  MSG f10{Control(Id::编辑框_生成数), WM_SYSKEYDOWN, VK_F10, 0, 0, {}};
  EXPECT_TRUE(window.PreTranslateMessage(f10));
  user.join();
  EXPECT_EQ(seen.items, items);
  EXPECT_EQ(seen.place.left, button.left);
  EXPECT_EQ(seen.place.top, button.bottom);
  for (std::size_t i : {1, 2, 4, 5, 6}) EXPECT_FALSE(seen.states[i] & MF_CHECKED) << seen.items[i];
  ASSERT_EQ(seen.pools.size(), 7u);  // six pools and a separator
  for (std::size_t i : {0, 1, 2, 4, 5, 6}) EXPECT_FALSE(seen.pools[i] & MF_GRAYED) << i;

  // A click on 菜单 (a press and a release on it) opens it too, with the choices checked; with
  // bodies of words, which take no pool, 字库's items greyed.
  Choose(IDM_WORD_BODIES);
  Choose(IDM_CLEAN);
  Choose(IDM_SURNAME_SHARES);
  Choose(IDM_UNIQUE);
  Choose(IDM_READINGS);
  std::thread clicker([&] { seen = SeeMenu(); });
  SendMessageW(Control(Id::菜单), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 12));
  SendMessageW(Control(Id::菜单), WM_LBUTTONUP, 0, MAKELPARAM(12, 12));
  clicker.join();
  EXPECT_EQ(seen.items, items);
  for (std::size_t i : {1, 2, 4, 5, 6}) EXPECT_TRUE(seen.states[i] & MF_CHECKED) << seen.items[i];
  ASSERT_EQ(seen.pools.size(), 7u);
  for (std::size_t i : {0, 1, 2, 4, 5, 6}) EXPECT_TRUE(seen.pools[i] & MF_GRAYED) << i;
  EXPECT_TRUE(seen.pools[0] & MF_CHECKED) << "the pool chosen stays for bodies of characters";
  Pump(50);
  EXPECT_TRUE(IsWindowVisible(window.hwnd())) << "Esc leaves the window as it was";

  // Shift+F10 is the list's: the program menu does not take it.
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[VK_SHIFT] = 0x80;
  SetKeyboardState(keys);
  MSG shiftF10{List(), WM_SYSKEYDOWN, VK_F10, 0, 0, {}};
  EXPECT_FALSE(window.PreTranslateMessage(shiftF10));
  keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
}

// Every item of the menu in the resource script is one the window carries out, and every command
// it carries out has its item: an item added to the script without its row in the menu's table,
// or a row without its item, would compile and do nothing.
void AddCommands(HMENU menu, std::vector<int>& ids) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    if (HMENU sub = GetSubMenu(menu, i)) {
      AddCommands(sub, ids);
    } else if (!(GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR)) {
      ids.push_back(static_cast<int>(GetMenuItemID(menu, i)));
    }
  }
}

TEST(ProgramMenu, EachItemIsACommandOfTheWindowAndEachCommandAnItem) {
  HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_PROGRAM_MENU));
  ASSERT_NE(menu, nullptr);
  std::vector<int> items;
  AddCommands(menu, items);
  DestroyMenu(menu);
  std::vector<int> commands = shell::MainWindow::ProgramMenuCommands();
  std::sort(items.begin(), items.end());
  std::sort(commands.begin(), commands.end());
  EXPECT_EQ(items, commands);
  EXPECT_EQ(items.size(), 14u);
}

TEST_F(MenuTest, EachPoolIsDrawnFromAndTheDefaultIsTheWindows) {
  Options("6000", "1", "1");
  struct Case {
    int command;
    nickname::CharPool pool;
  };
  for (Case c :
       {Case{IDM_POOL_COMMON, nickname::CharPool::Common}, Case{IDM_POOL_GB2312, nickname::CharPool::Gb2312},
        Case{IDM_POOL_NAMES, nickname::CharPool::GivenNames},
        Case{IDM_POOL_MALE_NAMES, nickname::CharPool::MaleNames},
        Case{IDM_POOL_FEMALE_NAMES, nickname::CharPool::FemaleNames},
        Case{IDM_POOL_DEFAULT, nickname::CharPool::Default}}) {
    Choose(c.command);
    EXPECT_EQ(window.choices().pool, c.pool);
    ASSERT_TRUE(Generate());
    auto pool = nickname::PoolCodes(c.pool);
    std::set<std::uint16_t> drawn;
    for (const auto& name : Nicknames()) {
      ASSERT_EQ(name.size(), 2u);
      ASSERT_TRUE(std::binary_search(pool.begin(), pool.end(), nickname::CodeAt(name, 0))) << name;
      drawn.insert(nickname::CodeAt(name, 0));
    }
    EXPECT_GT(drawn.size(), pool.size() / 2);
  }
}

TEST_F(MenuTest, TheBlocklistDialogCountsHanCharactersAndKeepsThemOut) {
  // Cancel keeps what was there; OK (Enter in the box) takes the box.
  std::string countLine;
  auto answer = [&](const wchar_t* typed, bool confirm) {
    std::thread user([&] {
      HWND dialog = FindOwnedDialog(window.hwnd(), 5000);
      if (!dialog) return;
      // As typing does it (a multi-line box tells no change made by WM_SETTEXT).
      HWND box = GetDlgItem(dialog, IDC_BLOCKLIST_TEXT);
      SendMessageW(box, EM_SETSEL, 0, -1);
      SendMessageW(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(typed));
      countLine = platform::GbkFromUtf16(WindowText(GetDlgItem(dialog, IDC_BLOCKLIST_COUNT)));
      PostMessageW(dialog, WM_COMMAND, confirm ? IDOK : IDCANCEL, 0);
    });
    Choose(IDM_BLOCKLIST);
    user.join();
  };
  std::wstring typed = L"的一 是x,y 的 😀\U00020000";
  typed.push_back(static_cast<wchar_t>(0xD840));  // a lone surrogate, as a broken paste can leave
  answer(typed.c_str(), false);
  EXPECT_EQ(countLine, "屏蔽 4 个字、0 个词")
      << "的, 一, 是, U+20000 (a surrogate pair), once each; no emoji, no lone surrogate, no letters";
  EXPECT_TRUE(window.choices().blocked.empty()) << "cancelled";
  const std::wstring blocked =
      L"的一是在不了有和人这中大为上个国我以要他时来用们生到作地于出就分对成会可主发年动";
  answer(blocked.c_str(), true);
  EXPECT_EQ(window.choices().blocked.size(), blocked.size());

  Choose(IDM_POOL_COMMON);
  Options("20000", "1", "3");
  ASSERT_TRUE(Generate());
  std::string gbk = platform::GbkFromUtf16(blocked);
  for (const auto& name : Nicknames()) {
    for (std::size_t i = 0; i < name.size(); i += 2) {
      ASSERT_FALSE(nickname::ContainsAtCharacterBoundary(gbk, name.substr(i, 2))) << name;
    }
  }
}

TEST_F(MenuTest, TheBlocklistBoxTakesAWholeListAndSaysWhenItCutsOne) {
  // A megabyte of 10,451 distinct characters (U+4E00 up, GBK holds each; 11 is prime to their
  // number, so the steps reach each) and spaces; it leaves about half of every pool.
  constexpr std::size_t kDistinct = 10451;
  std::wstring megabyte;
  for (std::size_t i = 0; megabyte.size() < (1u << 20); ++i) {
    megabyte += static_cast<wchar_t>(0x4E00 + (i * 11) % kDistinct);
    if (i % 40 == 39) megabyte += L' ';
  }
  const std::wstring tooLong = std::wstring(shell::kBlocklistLimit - 2, L'x') + L"的一是";

  LRESULT limit = 0;
  std::string countLine, cutMessage;
  std::size_t heldAfterCut = 0;
  double pasteMs = 0, openMs = 0;
  // <chrono> does not compile with the GBK execution character set: the counter itself.
  auto now = [] {
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return count.QuadPart;
  };
  auto elapsedMs = [&now](LONGLONG since) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now() - since) * 1000.0 / static_cast<double>(frequency.QuadPart);
  };
  auto user = [&](auto act) {
    std::thread thread([&] {
      if (HWND dialog = FindOwnedDialog(window.hwnd(), 10000))
        act(dialog, GetDlgItem(dialog, IDC_BLOCKLIST_TEXT));
    });
    Choose(IDM_BLOCKLIST);
    thread.join();
  };
  user([&](HWND dialog, HWND box) {
    limit = SendMessageW(box, EM_GETLIMITTEXT, 0, 0);
    // As a paste does it; the count is made before the insertion returns.
    auto started = now();
    SendMessageW(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(megabyte.c_str()));
    pasteMs = elapsedMs(started);
    countLine = platform::GbkFromUtf16(WindowText(GetDlgItem(dialog, IDC_BLOCKLIST_COUNT)));
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(static_cast<std::size_t>(limit), shell::kBlocklistLimit);
  EXPECT_EQ(countLine, "屏蔽 " + std::to_string(kDistinct) + " 个字、0 个词");
  EXPECT_EQ(window.choices().blocked.size(), kDistinct);
  EXPECT_EQ(window.choices().blocklist.characters, megabyte);
  auto counting = now();
  EXPECT_EQ(shell::BlockedIn({megabyte, L""}).characters, kDistinct);
  double countMs = elapsedMs(counting);
  // A run with it: its start (the options read, the pool and surnames cleared of the list) and
  // the whole run.
  Options("1000", "2", "3");
  auto starting = now();
  Click(Id::按钮_生成);
  PumpUntil([&] { return window.rows().size() > 0; }, 10000);
  double startMs = elapsedMs(starting);
  EXPECT_TRUE(AwaitRun());
  double runMs = elapsedMs(starting);
  for (const auto& name : Nicknames())
    ASSERT_FALSE(nickname::ContainsAtCharacterBoundary(name, "一")) << name;

  // Opened again with the megabyte: the whole text is there. Then a paste past the limit is cut
  // and the dialog says so; cancelled, the megabyte stays.
  auto opening = now();
  user([&](HWND dialog, HWND box) {
    // A message to the box is answered once the dialog has taken its text and waits for the user.
    SendMessageW(box, EM_GETLIMITTEXT, 0, 0);
    openMs = elapsedMs(opening);
    EXPECT_TRUE(WindowText(box) == megabyte) << "the whole text again";
    SendMessageW(box, EM_SETSEL, 0, -1);
    SendMessageW(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(tooLong.c_str()));
    cutMessage = AnswerMessage(dialog);
    heldAfterCut = static_cast<std::size_t>(GetWindowTextLengthW(box));
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(heldAfterCut, shell::kBlocklistLimit);
  EXPECT_EQ(cutMessage,
            "屏蔽字框最多能放 " + std::to_string(shell::kBlocklistLimit) + " 个字符，超出的部分没有放进去。");
  EXPECT_EQ(window.choices().blocklist.characters, megabyte);
  std::printf(
      "a megabyte pasted and counted in %.0f ms (the count alone %.0f ms); a run with it: its first "
      "row after %.0f ms, 1,000 nicknames in %.0f ms; the dialog open with it in %.0f ms\n",
      pasteMs, countMs, startMs, runMs, openMs);
}

TEST_F(MenuTest, BlockedWordsAreNeverGivenAndAPrefixHoldingOneIsRefused) {
  // The words: 小 and each of the window's first 600 characters (both bytes 0xB0 up), so that a
  // body after the prefix 小 starts with one of them about a third of the time; 小丑 (丑 is of no
  // pool); a word of one character (的); a line too long, then mended; spaces and a CR around a
  // line.
  std::wstring words, tooLong = std::wstring(65, L'字');
  std::set<std::string> blocked;
  for (int i = 0; i < 600; ++i) {
    const char gbk[] = {static_cast<char>(0xB0 + i / 43), static_cast<char>(0xB0 + i % 43), 0};
    blocked.insert(std::string("小") + gbk);
    words += L"  小" + platform::Utf16FromGbk(gbk) + L" \r\n";
  }
  words += L"小丑\r\n的\r\n";
  std::string countLine, tooLongMessage;
  std::thread user([&] {
    HWND dialog = FindOwnedDialog(window.hwnd(), 5000);
    if (!dialog) return;
    HWND box = GetDlgItem(dialog, IDC_BLOCKLIST_WORDS);
    SendMessageW(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>((words + tooLong).c_str()));
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    tooLongMessage = AnswerMessage(dialog);
    SendMessageW(box, EM_SETSEL, 0, -1);
    SendMessageW(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(words.c_str()));
    countLine = platform::GbkFromUtf16(WindowText(GetDlgItem(dialog, IDC_BLOCKLIST_COUNT)));
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  });
  Choose(IDM_BLOCKLIST);
  user.join();
  EXPECT_EQ(tooLongMessage, "屏蔽词的第 603 行超过了 64 个字：一个词最多 64 个字。");
  EXPECT_EQ(countLine, "屏蔽 1 个字、601 个词");
  ASSERT_NE(window.choices().words, nullptr);

  SetText(Id::编辑框_指定前缀, "小");
  Click(Id::选择框_指定前缀);
  Options("20000", "1", "3");
  ASSERT_TRUE(Generate());
  ASSERT_EQ(window.rows().size(), 20000u);
  for (const auto& name : Nicknames()) {
    ASSERT_EQ(blocked.count(name.substr(0, 4)), 0u) << name;
    ASSERT_FALSE(nickname::ContainsAtCharacterBoundary(name, "的")) << name;
  }
  SetText(Id::编辑框_指定前缀, "小安");  // 小 and B0B2, the third word
  EXPECT_EQ(GenerateRefused(), "指定前缀里有屏蔽词“小安”。\r\n请修改选项后再生成。");
  EXPECT_EQ(window.rows().size(), 20000u) << "the list stays";

  // 小, no body, 丑: every nickname is 小丑. The run ends after its draws, and says so.
  SetText(Id::编辑框_指定前缀, "小");
  SetText(Id::编辑框_指定后缀, "丑");
  Click(Id::选择框_指定后缀);
  Options("10", "0", "0");
  std::string stopped;
  std::atomic<bool> answered{false};
  std::thread answering([&] {
    stopped = AnswerMessage(window.hwnd());
    answered = true;
  });
  Click(Id::按钮_生成);
  // The message shows when the window learns that the run is over: served until it is answered.
  EXPECT_TRUE(PumpUntil([&] { return answered.load(); }, 20000));
  answering.join();
  EXPECT_TRUE(AwaitRun());
  EXPECT_EQ(
      stopped,
      "生成了 0 个昵称后停止：连续抽了 1048576 次都没有得到能用的昵称（含屏蔽词，或不重复时已经生成过），"
      "生成到此为止。");
  EXPECT_TRUE(IsWindowEnabled(Control(Id::按钮_生成)));
}

TEST_F(MenuTest, ARunThatCannotBeMadeIsRefusedAndChangesNothing) {
  Options("5", "2", "2");
  ASSERT_TRUE(Generate());
  const std::string before = nickname::ExportText.Copy();
  std::thread user([&] {
    if (HWND dialog = FindOwnedDialog(window.hwnd(), 5000)) {
      SetDlgItemTextW(dialog, IDC_BLOCKLIST_TEXT, L"死");
      PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    }
  });
  Choose(IDM_BLOCKLIST);
  user.join();
  SetText(Id::编辑框_指定前缀, "死神");
  Click(Id::选择框_指定前缀);
  EXPECT_EQ(GenerateRefused(), "指定前缀里的“死”是屏蔽字。\r\n请修改选项后再生成。");
  Click(Id::选择框_指定前缀);
  Choose(IDM_UNIQUE);
  Options("1850", "1", "1");
  EXPECT_EQ(GenerateRefused(),
            "不重复：这些选项只能生成 1848 个不同的昵称，少于要生成的 1850 个。\r\n请修改选项后再生成。")
      << "the window's 1849 characters less 死";
  EXPECT_EQ(window.rows().size(), 5u) << "the list stays";
  EXPECT_EQ(nickname::ExportText.Copy(), before) << "and so does ExportText";
  EXPECT_TRUE(IsWindowEnabled(Control(Id::按钮_生成)));
}

TEST_F(MenuTest, WithoutRepeatsNoNicknameComesTwice) {
  Choose(IDM_UNIQUE);
  Options("100000", "2", "2");
  Click(Id::选择框_随机复姓);  // 432 × 1849² nicknames: repeats would come without the check
  ASSERT_TRUE(Generate());
  auto names = Nicknames();
  ASSERT_EQ(names.size(), 100000u);
  EXPECT_EQ(std::unordered_set<std::string>(names.begin(), names.end()).size(), names.size());
  // All of a small space, once each.
  Click(Id::选择框_随机复姓);
  Options("1849", "1", "1");
  ASSERT_TRUE(Generate());
  names = Nicknames();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 1849u);
}

TEST_F(MenuTest, SurnamesByPopulationAndAWholeNamePoolWithoutRepeats) {
  // 王 holds 7.5 % of the steps: some 1,500 of 20,000 surnames, against 49 when drawn evenly.
  Choose(IDM_SURNAME_SHARES);
  EXPECT_TRUE(window.choices().surnameShares);
  Options("20000", "0", "0");
  Click(Id::选择框_随机姓氏);
  ASSERT_TRUE(Generate());
  auto names = Nicknames();
  ASSERT_EQ(names.size(), 20000u);
  const auto wang = std::count(names.begin(), names.end(), std::string("王"));
  EXPECT_GT(wang, 1200);
  EXPECT_LT(wang, 1800);
  Choose(IDM_SURNAME_SHARES);
  ASSERT_TRUE(Generate());
  names = Nicknames();
  EXPECT_LT(std::count(names.begin(), names.end(), std::string("王")), 150) << "off again: evenly";

  // Without repeats, every character of the men's names, the rarest too.
  Click(Id::选择框_随机姓氏);
  Choose(IDM_POOL_MALE_NAMES);
  Choose(IDM_UNIQUE);
  Options("164", "1", "1");
  ASSERT_TRUE(Generate());
  names = Nicknames();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 164u);
  Options("165", "1", "1");
  EXPECT_NE(GenerateRefused().find("164"), std::string::npos);
}

// A head box switched during a run without repeats to one that cannot give the rest ends it:
// the prefix 小 gives the 1849 nicknames of one character, or with 词语网名 the bodies of one or
// two characters, each once; the compound surnames at the start give far more than the batch.
TEST_F(MenuTest, AHeadChangedDuringARunToOneTooSmallEndsItWithAMessage) {
  nickname::Recipe prefixed;
  prefixed.Body = nickname::BodyKind::Words;
  prefixed.Head = nickname::HeadKind::Prefix;
  prefixed.PrefixText = "小";
  prefixed.LengthBound1 = 1;
  prefixed.LengthBound2 = 2;
  const std::uint64_t words = nickname::DistinctNicknames(prefixed);
  ASSERT_GT(words, 10000u);
  Choose(IDM_UNIQUE);
  SetText(Id::编辑框_指定前缀, "小");
  for (auto [longest, left] : {std::pair{"1", std::uint64_t{1849}}, {"2", words}}) {
    if (left == words) Choose(IDM_WORD_BODIES);
    Options("500000", "1", longest);
    Click(Id::选择框_随机复姓);
    Click(Id::按钮_生成);
    ASSERT_TRUE(PumpUntil([&] { return window.rows().size() >= 1000; }));
    std::string message;
    std::atomic<bool> answered{false};
    std::thread user([&] {
      message = AnswerMessage(window.hwnd(), 60000);
      answered = true;
    });
    Click(Id::选择框_指定前缀);
    // The box comes when the window hears the run has ended, which may be after the button is
    // enabled again: the window is served until the box has been answered.
    PumpUntil([&] { return answered.load(); }, 90000);
    user.join();
    ASSERT_TRUE(AwaitRun());
    std::size_t made = window.rows().size();
    EXPECT_LT(made, 500000u);
    EXPECT_EQ(message, "生成了 " + std::to_string(made) +
                           " 个昵称后停止：不重复：换成“指定前缀”后只能再生成 " + std::to_string(left) +
                           " 个没有出现过的昵称，还差 " + std::to_string(500000 - made) + " 个。");
    EXPECT_TRUE(IsWindowEnabled(Control(Id::按钮_生成)));
    Click(Id::选择框_指定前缀);  // off again
  }
}

// 词语网名: bodies of the lexicon's words within the bounds, each marked word by word for its
// reading; counted exactly without repeats; bounds no body fits refused; off again, characters.
TEST_F(MenuTest, WordBodiesAreTheLexiconsWordsWithinTheBounds) {
  Choose(IDM_WORD_BODIES);
  EXPECT_TRUE(window.choices().wordBodies);
  Options("20000", "6", "2");
  Click(Id::选择框_随机姓氏);
  ASSERT_TRUE(Generate());
  auto names = Nicknames();
  ASSERT_EQ(names.size(), 20000u);
  const nickname::WordBodies bodies(*nickname::LexiconOf(nickname::BodyKind::Words), nickname::Lengths(2, 6),
                                    {});
  for (const std::string& name : names) ASSERT_TRUE(bodies.Holds(name.substr(2))) << name;
  std::vector<nickname::ReadingMark> marks;
  window.rows().Copy(0, 0, &marks);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].SurnameBytes(), 2u);
  EXPECT_EQ(marks[0].words & 1, 1u) << "marked word by word";

  Click(Id::选择框_随机姓氏);
  Choose(IDM_UNIQUE);
  Options("173", "1", "1");
  ASSERT_TRUE(Generate());
  names = Nicknames();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 173u);
  Options("174", "1", "1");
  EXPECT_EQ(GenerateRefused(),
            "不重复：这些选项只能生成 173 个不同的昵称，少于要生成的 174 个。\r\n请修改选项后再生成。");
  Options("5", "12", "15");
  EXPECT_EQ(GenerateRefused(), "没有这个字数的词语网名：词语网名有 1 至 9 个字。\r\n请修改选项后再生成。");
  EXPECT_EQ(window.rows().size(), 173u) << "the list stays";

  Choose(IDM_WORD_BODIES);
  Options("1849", "1", "1");
  ASSERT_TRUE(Generate());
  names = Nicknames();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 1849u) << "the window's own characters";
}

// 屏蔽不雅字词: the built-in list kept out of every nickname, beside the user's own 屏蔽字, whose
// dialog says that it is on; a prefix holding an entry refused, naming it; off again, as before.
TEST_F(MenuTest, TheBuiltInListKeepsItsEntriesOutBesideTheUsersOwn) {
  Choose(IDM_CLEAN);
  EXPECT_TRUE(window.choices().clean);
  std::wstring line;
  std::thread user([&] {
    if (HWND dialog = FindOwnedDialog(window.hwnd(), 5000)) {
      line = WindowText(GetDlgItem(dialog, IDC_BLOCKLIST_CLEAN));
      SetDlgItemTextW(dialog, IDC_BLOCKLIST_TEXT, L"美");
      PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    }
  });
  Choose(IDM_BLOCKLIST);
  user.join();
  EXPECT_EQ(platform::GbkFromUtf16(line),
            "另有内置不雅字词 " + std::to_string(nickname::CleanListSize()) + " 个（菜单“屏蔽不雅字词”）");
  Options("20000", "2", "3");
  SetText(Id::编辑框_指定后缀, "子");
  Click(Id::选择框_指定后缀);
  Click(Id::选择框_随机姓氏);
  ASSERT_TRUE(Generate());
  auto names = Nicknames();
  ASSERT_EQ(names.size(), 20000u);
  for (const std::string& name : names) {
    ASSERT_EQ(HeldCleanEntry(name), "") << name;
    ASSERT_FALSE(nickname::ContainsAtCharacterBoundary(name, "美")) << name;
  }
  Click(Id::选择框_随机姓氏);
  SetText(Id::编辑框_指定前缀, "死神");
  Click(Id::选择框_指定前缀);
  EXPECT_EQ(GenerateRefused(), "指定前缀里的“死”是内置不雅字词。\r\n请修改选项后再生成。");
  Click(Id::选择框_指定前缀);

  // Off again: the user's 美 alone is kept out, and the list's characters come back.
  Choose(IDM_CLEAN);
  Options("60000", "1", "1");
  ASSERT_TRUE(Generate());
  names = Nicknames();
  std::size_t held = 0;
  for (const std::string& name : names) {
    held += !HeldCleanEntry(name).empty();
    ASSERT_FALSE(nickname::ContainsAtCharacterBoundary(name, "美")) << name;
  }
  EXPECT_GT(held, 0u);
}

TEST_F(MenuTest, ReadingsShowInATipOverTheirRowAndGoIntoTheCsv) {
  Choose(IDM_READINGS);
  Options("30", "2", "2");
  Click(Id::选择框_常用复姓);
  ASSERT_TRUE(Generate());
  // Every row reads as its surname is read as a surname, then character by character.
  for (std::size_t row = 0; row < 30; ++row) {
    std::string name = window.rows().Cell(row, 1);
    std::wstring reading = window.listView().ReadingOf(row);
    EXPECT_EQ(std::count(reading.begin(), reading.end(), L' '), 3) << name;
    if (name.substr(0, 4) == "尉迟") {
      EXPECT_EQ(reading.substr(0, 6), L"yù chí");
    }
  }
  // The pointer resting on the second row shows its reading under it.
  RECT second;
  ListView_GetItemRect(List(), 1, &second, LVIR_BOUNDS);
  SetCursorPos(0, 0);
  POINT at{second.left + 60, (second.top + second.bottom) / 2};
  SendMessageW(List(), WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
  Pump(static_cast<int>(shell::ResultListView::kTipDelayMs) + 300);
  HWND tip = window.listView().readingTip();
  ASSERT_TRUE(IsWindowVisible(tip));
  TTTOOLINFOW tool{};
  wchar_t text[256] = {};
  tool.cbSize = sizeof tool;
  tool.hwnd = List();
  tool.uId = reinterpret_cast<UINT_PTR>(List());
  tool.lpszText = text;
  SendMessageW(tip, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
  EXPECT_EQ(std::wstring(text), window.listView().ReadingOf(1));
  RECT shown;
  GetWindowRect(tip, &shown);
  POINT rowBottom{0, second.bottom};
  ClientToScreen(List(), &rowBottom);
  EXPECT_GE(shown.top, rowBottom.y) << "under the row";
  SendMessageW(List(), WM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(IsWindowVisible(tip));

  // 导出为 CSV: UTF-8 with a mark, the header with 拼音, the rows with their readings.
  std::wstring name = (folder / L"names.csv").wstring();
  std::thread user([&] { DriveSaveDialog(window.hwnd(), &name); });
  Choose(IDM_EXPORT_CSV);
  user.join();
  std::string csv = ReadFile(folder / L"names.csv");
  std::string expected = "\xEF\xBB\xBF" + platform::Utf8FromUtf16(L"序号,昵称,拼音") + "\r\n";
  for (std::size_t row = 0; row < 30; ++row) {
    expected += std::to_string(row + 1) + "," +
                platform::Utf8FromUtf16(platform::Utf16FromGbk(window.rows().Cell(row, 1))) + "," +
                platform::Utf8FromUtf16(window.listView().ReadingOf(row)) + "\r\n";
  }
  EXPECT_EQ(csv, expected);
}

TEST_F(MenuTest, WithoutReadingsTheCsvHasNicknamesOnlyAndNoTipShows) {
  Options("3", "2", "2");
  SetText(Id::编辑框_指定后缀, "a,\"b\"");
  Click(Id::选择框_指定后缀);
  ASSERT_TRUE(Generate());
  SendMessageW(List(), WM_MOUSEMOVE, 0, MAKELPARAM(60, 30));
  Pump(static_cast<int>(shell::ResultListView::kTipDelayMs) + 300);
  EXPECT_FALSE(IsWindowVisible(window.listView().readingTip()));
  std::wstring name = (folder / L"plain").wstring();
  std::thread user([&] { DriveSaveDialog(window.hwnd(), &name); });
  Choose(IDM_EXPORT_CSV);
  user.join();
  std::string csv = ReadFile(folder / L"plain.csv");
  std::string expected = "\xEF\xBB\xBF" + platform::Utf8FromUtf16(L"序号,昵称") + "\r\n";
  for (std::size_t row = 0; row < 3; ++row) {
    std::string body = window.rows().Cell(row, 1).substr(0, 4);
    expected += std::to_string(row + 1) + ",\"" + platform::Utf8FromUtf16(platform::Utf16FromGbk(body)) +
                "a,\"\"b\"\"\"\r\n";
  }
  EXPECT_EQ(csv, expected) << "the .csv extension added, the suffix quoted";
  EXPECT_EQ(nickname::ExportText.Copy().find("\xEF\xBB\xBF"), std::string::npos)
      << "导出昵称's text untouched";
}

TEST_F(MenuTest, AboutGivesTheVersionAndTheDataItsCharactersComeFrom) {
  std::string message;
  std::thread user([&] { message = AnswerMessage(window.hwnd()); });
  Choose(IDM_ABOUT);
  user.join();
  EXPECT_EQ(message.rfind("昵称生成器 " NICKNAME_VERSION "\r\n", 0), 0u) << message;
  EXPECT_NE(message.find("Unihan"), std::string::npos);
  EXPECT_NE(message.find("LICENSE-Unicode.txt"), std::string::npos);
  for (const char* licence : {"LICENSE-Faker-Python.txt", "LICENSE-Faker-PHP.txt", "LICENSE-faker-js.txt"})
    EXPECT_NE(message.find(licence), std::string::npos) << licence;
}

// At whatever scale the system runs (the display-scale test runs this at 96 to 192 DPI): every
// text of the 屏蔽字 dialog inside its control, measured with the control's own font.
TEST_F(MenuTest, TheBlocklistDialogsTextsFitTheirControls) {
  Choose(IDM_CLEAN);  // its line shows too
  std::vector<std::string> problems;
  int dialogWidth = 0;
  std::thread user([&] {
    HWND dialog = FindOwnedDialog(window.hwnd(), 5000);
    if (!dialog) {
      problems.push_back("no dialog");
      return;
    }
    for (int id : {IDC_BLOCKLIST_PROMPT, IDC_BLOCKLIST_COUNT, IDC_BLOCKLIST_CLEAN, IDOK, IDCANCEL}) {
      HWND control = GetDlgItem(dialog, id);
      std::wstring text = WindowText(control);
      HDC dc = GetDC(control);
      HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
      SIZE ink{};
      GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &ink);
      SelectObject(dc, old);
      ReleaseDC(control, dc);
      RECT area;
      GetClientRect(control, &area);
      int edges = id == IDOK || id == IDCANCEL ? 8 : 0;  // a button's frame
      if (ink.cx > area.right - edges || ink.cy > area.bottom)
        problems.push_back(platform::GbkFromUtf16(text) + " needs " + std::to_string(ink.cx) + "x" +
                           std::to_string(ink.cy) + " in " + std::to_string(area.right) + "x" +
                           std::to_string(area.bottom));
    }
    RECT place;
    GetWindowRect(dialog, &place);
    dialogWidth = place.right - place.left;
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  Choose(IDM_BLOCKLIST);
  user.join();
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
  std::printf("the blocklist dialog is %d pixels wide\n", dialogWidth);
}

}  // namespace
