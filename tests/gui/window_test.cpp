// Compiled with GBK literals. The real MainWindow under Wine: layout, head boxes, runs.
#include <algorithm>
#include <set>

#include "generation.h"
#include "layout.h"
#include "surnames.h"
#include "text.h"
#include "window_fixture.h"

namespace {

// Checks the frame against the outer window rectangle in screen pixels. The centring uses integer
// division: on a screen 768 high, (768 - 393) / 2 gives a top of 187, so the odd pixel falls below
// the window.
TEST_F(WindowTest, WindowIsCentredFixedAndCaptionless) {
  RECT rect;
  GetWindowRect(window.hwnd(), &rect);
  EXPECT_EQ(rect.right - rect.left, 382);
  EXPECT_EQ(rect.bottom - rect.top, 393);
  EXPECT_EQ(rect.left, (GetSystemMetrics(SM_CXSCREEN) - 382) / 2);
  EXPECT_EQ(rect.top, (GetSystemMetrics(SM_CYSCREEN) - 393) / 2);
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME together, so the first check fails if the
  // window has either of them, not just a full title bar.
  LONG style = GetWindowLongW(window.hwnd(), GWL_STYLE);
  EXPECT_FALSE(style & WS_CAPTION);
  EXPECT_FALSE(style & WS_THICKFRAME);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_SYSMENU);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_TRUE(GetWindowLongW(window.hwnd(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
  // The title survives although no caption is drawn. Text() hands back GBK bytes, which match
  // because the literals here are compiled as GBK too.
  EXPECT_EQ(Text(window.hwnd()), "朔禾 - 昵称生成器");
}

// Walks one table row per control and compares position, size, class, text and enabled state.
// Offsets are taken from the window's outer corner, so the check does not depend on where on the
// screen the window stands.
TEST_F(WindowTest, EveryControlStandsWhereTheLayoutPutsIt) {
  struct Expected {
    Id id;
    const wchar_t* windowClass;
    int left, top, width, height;  // in the window
    // nullptr leaves the text unchecked, while "" demands that the control has no text.
    const char* text;
    bool enabled;
  };
  const Expected expected[] = {
      {Id::图片框2, L"Static", 0, 0, 800, 520, "", true},
      {Id::图片框3, L"Static", 1, 34, 375, 334, "", true},
      {Id::图片框4, L"Static", 312, 10, 1, 14, "", true},
      {Id::图片框1, L"Static", 784, 504, 10, 10, "", true},
      {Id::透明标签2, L"Static", 7, 4, 144, 24, "朔禾 - 昵称生成器", false},
      {Id::个性化, L"Static", 221, 5, 24, 24, "", true},
      {Id::反馈, L"Static", 251, 5, 24, 24, "", true},
      {Id::菜单, L"Static", 281, 5, 24, 24, "", true},
      {Id::最小化, L"Static", 321, 5, 24, 24, "", true},
      {Id::关闭, L"Static", 351, 5, 24, 24, "", true},
      {Id::透明标签1, L"Static", 6, 373, 104, 16, "版本：18.12.06", false},
      {Id::超级链接框1, L"Static", 152, 372, 220, 16, nullptr, true},
      {Id::超级列表框1, L"SysListView32", 5, 39, 176, 281, "", true},
      {Id::分组框1, L"Button", 185, 34, 175, 190, "", true},
      {Id::选择框_随机姓氏, L"Button", 193, 49, 70, 20, "随机姓氏", true},
      {Id::选择框_随机复姓, L"Button", 193, 72, 70, 20, "随机复姓", true},
      {Id::选择框_常用复姓, L"Button", 262, 72, 95, 20, "随机常用复姓", true},
      {Id::选择框_指定前缀, L"Button", 193, 95, 70, 20, "指定前缀", true},
      {Id::编辑框_指定前缀, L"Edit", 265, 95, 70, 20, "", true},
      {Id::选择框_指定后缀, L"Button", 193, 119, 70, 20, "指定后缀", true},
      {Id::编辑框_指定后缀, L"Edit", 265, 119, 70, 20, "", true},
      {Id::分组框3, L"Button", 192, 137, 162, 39, "", true},
      {Id::标签1, L"Static", 199, 148, 50, 24, "字数随机", true},
      {Id::编辑框_字数1, L"Edit", 248, 150, 30, 20, "", true},
      {Id::标签2, L"Static", 280, 148, 10, 24, "至", true},
      {Id::编辑框_字数2, L"Edit", 293, 150, 30, 20, "", true},
      {Id::标签3, L"Static", 326, 148, 10, 24, "个", true},
      {Id::分组框4, L"Button", 192, 178, 162, 39, "", true},
      {Id::标签6, L"Static", 199, 189, 75, 24, "生成昵称数量", true},
      {Id::编辑框_生成数, L"Edit", 274, 191, 56, 20, "", true},
      {Id::标签4, L"Static", 335, 189, 10, 24, "个", true},
      {Id::按钮_清除, L"Button", 189, 243, 75, 32, "清除列表", true},
      {Id::按钮_导出, L"Button", 287, 243, 75, 32, "导出昵称", true},
      {Id::按钮_生成, L"Button", 189, 285, 173, 32, "一键 生成", true},
      {Id::透明标签3, L"Static", 12, 328, 351, 16, nullptr, false},
      {Id::超级链接框2, L"Static", 12, 348, 351, 16, nullptr, true},
  };
  RECT windowRect;
  GetWindowRect(window.hwnd(), &windowRect);
  for (const Expected& e : expected) {
    // Names the control's row in each failure message of this pass; without it, a wrong number
    // could not be tied to a table entry.
    SCOPED_TRACE(shell::RowOf(e.id));
    HWND control = Control(e.id);
    ASSERT_NE(control, nullptr);
    RECT rect;
    GetWindowRect(control, &rect);
    EXPECT_EQ(rect.left - windowRect.left, e.left);
    EXPECT_EQ(rect.top - windowRect.top, e.top);
    EXPECT_EQ(rect.right - rect.left, e.width);
    EXPECT_EQ(rect.bottom - rect.top, e.height);
    wchar_t className[64] = {};
    GetClassNameW(control, className, 64);
    EXPECT_EQ(std::wstring(className), e.windowClass);
    if (e.text) {
      EXPECT_EQ(Text(control), e.text);
    }
    // IsWindowEnabled returns a BOOL, which may be any nonzero value, so it is reduced to a bool
    // before the comparison.
    EXPECT_EQ(IsWindowEnabled(control) != FALSE, e.enabled);
    // 图片框1 passes either way: its place at 784, 504 lies outside the window of 382 by 393.
    EXPECT_TRUE(IsWindowVisible(control) || e.id == Id::图片框1);
  }
  // The file dialog is settings only.
  EXPECT_EQ(Control(Id::通用对话框1), nullptr);

  // Kinds the class name does not tell apart.
  auto buttonType = [&](Id id) { return GetWindowLongW(Control(id), GWL_STYLE) & BS_TYPEMASK; };
  // The low style bits hold one number, not separate flags, so they are masked and compared whole.
  // BS_PUSHBUTTON is 0 and could not be found by testing a bit.
  EXPECT_EQ(buttonType(Id::选择框_随机姓氏), BS_AUTOCHECKBOX);
  EXPECT_EQ(buttonType(Id::分组框1), BS_GROUPBOX);
  EXPECT_EQ(buttonType(Id::按钮_生成), BS_PUSHBUTTON);
  LONG listStyle = GetWindowLongW(List(), GWL_STYLE);
  // The view type is also a number within the style: testing the LVS_REPORT bit alone would accept
  // LVS_LIST, which contains it.
  EXPECT_EQ(listStyle & LVS_TYPEMASK, LVS_REPORT);
  EXPECT_TRUE(listStyle & LVS_SINGLESEL);
  EXPECT_FALSE(listStyle & (LVS_SHOWSELALWAYS | LVS_EDITLABELS | LVS_NOSORTHEADER | LVS_NOCOLUMNHEADER));
  EXPECT_EQ(SendMessageW(List(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0), LVS_EX_INFOTIP | LVS_EX_SUBITEMIMAGES);
  // The manifest brings common controls 6: only they know a button's ideal size.
  SIZE ideal{};
  EXPECT_TRUE(SendMessageW(Control(Id::按钮_生成), BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal)));
  EXPECT_EQ(SendMessageW(List(), LVM_GETCOLUMNWIDTH, 0, 0), 50);
  EXPECT_EQ(SendMessageW(List(), LVM_GETCOLUMNWIDTH, 1, 0), 100);
}

// Plays click sequences from a cleared state and compares both what the boxes show and what head()
// reports, since the two could drift apart.
TEST_F(WindowTest, HeadBoxesExcludeEachOtherAndTheSuffixBoxStandsApart) {
  const Id boxes[] = {Id::选择框_随机姓氏, Id::选择框_随机复姓, Id::选择框_常用复姓, Id::选择框_指定前缀,
                      Id::选择框_指定后缀};
  struct Case {
    std::vector<Id> clicks;
    const char* selected;  // one letter per box: 1 selected, 0 not
  };
  // In the third row the boxes are clicked one after another: each click clears the head box
  // before it, leaving "00010". Clicking the same box twice clears it again, and the suffix digit
  // changes only by its own clicks.
  const Case cases[] = {
      {{}, "00000"},
      {{Id::选择框_随机姓氏}, "10000"},
      {{Id::选择框_随机姓氏, Id::选择框_常用复姓}, "00100"},
      {{Id::选择框_随机姓氏, Id::选择框_常用复姓, Id::选择框_指定前缀}, "00010"},
      {{Id::选择框_随机复姓, Id::选择框_随机复姓}, "00000"},
      {{Id::选择框_指定后缀, Id::选择框_随机复姓}, "01001"},
      {{Id::选择框_随机复姓, Id::选择框_指定后缀, Id::选择框_指定后缀}, "01000"},
      {{Id::选择框_指定前缀, Id::选择框_指定后缀, Id::选择框_随机姓氏}, "10001"},
  };
  using nickname::HeadKind;
  for (const Case& c : cases) {
    // BM_SETCHECK changes the mark without sending the parent a click notification, so the
    // window's own idea of the head would still be that of the previous case.
    for (Id box : boxes) SendMessageW(Control(box), BM_SETCHECK, BST_UNCHECKED, 0);
    Click(Id::选择框_随机姓氏);  // on and off: the window takes note of the cleared boxes
    Click(Id::选择框_随机姓氏);
    for (Id click : c.clicks) Click(click);
    std::string states;
    for (Id box : boxes) states += Checked(box) ? '1' : '0';
    EXPECT_EQ(states, c.selected) << c.clicks.size() << " clicks";
    // The head a run takes from the next nickname on.
    HeadKind head = states[0] == '1'   ? HeadKind::SingleSurname
                    : states[1] == '1' ? HeadKind::CompoundSurname
                    : states[2] == '1' ? HeadKind::CommonCompoundSurname
                    : states[3] == '1' ? HeadKind::Prefix
                                       : HeadKind::None;
    // The suffix digit plays no part in the head: "01001" expects CompoundSurname, just as "01000"
    // does.
    EXPECT_EQ(window.head(), head) << c.selected;
  }
}

// Records, in order, what a run's start reads from the option controls.
std::vector<std::string>* readLog = nullptr;
// Subclass procedure put on each option control. It notes reads only while readLog points to a
// list, and takes the name to note from the reference data given to SetWindowSubclass. The first
// entry of a list also carries the size of ExportText at that moment, which shows whether emptying
// came before reading.
LRESULT CALLBACK LogReads(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                          DWORD_PTR name) {
  // WM_GETTEXTLENGTH is left out, so asking for a length and then the text counts as one read.
  if (readLog && (message == WM_GETTEXT || message == BM_GETCHECK)) {
    readLog->push_back(
        reinterpret_cast<const char*>(name) +
        (readLog->empty() ? " (ExportText " + std::to_string(nickname::ExportText.size()) + ")" : ""));
  }
  // Every message goes on to the control, logged or not; otherwise the run would read no text and
  // no check state.
  return DefSubclassProc(control, message, wParam, lParam);
}

TEST_F(WindowTest, ARunReadsItsOptionsOnceInOrderAfterEmptyingTheListAndExportText) {
  const std::pair<Id, const char*> controls[] = {
      {Id::编辑框_生成数, "count"},        {Id::编辑框_指定前缀, "prefix"},
      {Id::选择框_指定后缀, "suffix box"}, {Id::编辑框_指定后缀, "suffix"},
      {Id::编辑框_字数1, "bound 1"},       {Id::编辑框_字数2, "bound 2"},
      {Id::选择框_随机姓氏, "single"},     {Id::选择框_随机复姓, "compound"},
      {Id::选择框_常用复姓, "common"},     {Id::选择框_指定前缀, "prefix box"}};
  SetText(Id::编辑框_生成数, "3");
  SetText(Id::编辑框_字数1, "1");
  SetText(Id::编辑框_字数2, "1");
  SetText(Id::编辑框_指定前缀, "前");
  SetText(Id::编辑框_指定后缀, "后");
  // Leaves three nicknames of one character, 3 * 2 bytes plus two CR LF pairs, so 10 bytes in
  // ExportText. The later "ExportText 0" therefore proves that the new run emptied it.
  ASSERT_TRUE(Generate());  // something to empty
  for (auto [id, name] : controls)
    SetWindowSubclass(Control(id), LogReads, 1, reinterpret_cast<DWORD_PTR>(name));
  // The reads happen while the click is handled; painting may ask the boxes later.
  std::vector<std::string> reads;
  // Click() sends its message and returns only after the handler has finished, so logging covers
  // exactly the handler. It is off again before AwaitRun serves other messages.
  auto generate = [&] {
    readLog = &reads;
    Click(Id::按钮_生成);
    readLog = nullptr;
    return AwaitRun();
  };
  ASSERT_TRUE(generate());
  EXPECT_EQ(reads, (std::vector<std::string>{"count (ExportText 0)", "prefix", "suffix box", "bound 1",
                                             "bound 2", "single", "compound", "common", "prefix box"}))
      << "the suffix is not read while its box is clear";
  // Two bytes are one GBK character: neither 前 nor 后 is added while their boxes are clear,
  // although both texts are filled in.
  for (const auto& name : nickname::SplitText(nickname::ExportText.Copy(), "\r\n"))
    EXPECT_EQ(name.size(), 2u);

  // With the suffix box and the prefix box selected.
  Click(Id::选择框_指定后缀);
  Click(Id::选择框_指定前缀);
  // LogReads adds the ExportText size only to the first entry of an empty list, so leftovers would
  // both spoil the order and hide the size.
  reads.clear();
  ASSERT_TRUE(generate());
  EXPECT_EQ(reads,
            (std::vector<std::string>{"count (ExportText 0)", "prefix", "suffix box", "suffix", "bound 1",
                                      "bound 2", "single", "compound", "common", "prefix box"}));
  // A subclass is identified by procedure and id together, so the 1 must match the one used when
  // it was installed.
  for (auto [id, name] : controls) RemoveWindowSubclass(Control(id), LogReads, 1);
  ASSERT_EQ(ListCount(), 3);
  for (int i = 0; i < 3; ++i) {
    // Each nickname is 6 bytes: prefix at 0, one random character at 2, suffix from 4 to the end.
    EXPECT_EQ(Cell(i, 1).substr(0, 2), "前");
    EXPECT_EQ(Cell(i, 1).substr(4), "后");
  }
}

TEST_F(WindowTest, TheFirstSelectedHeadBoxDecidesTheHead) {
  // Boxes selected together (not by clicks, which keep them exclusive).
  SetText(Id::编辑框_生成数, "20");
  // With no random characters and no suffix, a nickname is its head alone, so a cell can be
  // compared with whole surname entries.
  SetText(Id::编辑框_字数1, "0");
  SetText(Id::编辑框_字数2, "0");
  SetText(Id::编辑框_指定前缀, "前缀");
  auto single = nickname::SurnameEntries(nickname::HeadKind::SingleSurname);
  auto common = nickname::SurnameEntries(nickname::HeadKind::CommonCompoundSurname);
  struct Case {
    std::vector<Id> selected;
    std::vector<std::string> heads;
  };
  // The expected heads show the precedence: the common compound box wins over the prefix, and the
  // single surname box wins over both compound and prefix. With nothing selected, the 20 rows
  // still appear, with empty nicknames.
  const std::vector<Case> cases = {
      {{}, {""}},
      {{Id::选择框_指定前缀}, {"前缀"}},
      {{Id::选择框_指定前缀, Id::选择框_常用复姓}, {common.begin(), common.end()}},
      {{Id::选择框_指定前缀, Id::选择框_随机复姓, Id::选择框_随机姓氏}, {single.begin(), single.end()}},
  };
  for (const Case& c : cases) {
    for (Id box : {Id::选择框_随机姓氏, Id::选择框_随机复姓, Id::选择框_常用复姓, Id::选择框_指定前缀})
      SendMessageW(Control(box), BM_SETCHECK, BST_UNCHECKED, 0);
    for (Id box : c.selected) SendMessageW(Control(box), BM_SETCHECK, BST_CHECKED, 0);
    ASSERT_TRUE(Generate());
    ASSERT_EQ(ListCount(), 20);
    for (int i = 0; i < 20; ++i) {
      // The surname is drawn at random, so the check is membership in the permitted entries, not
      // equality with one.
      EXPECT_NE(std::find(c.heads.begin(), c.heads.end(), Cell(i, 1)), c.heads.end()) << Cell(i, 1);
    }
  }
}

// Twelve rows take the numbers past 9, where sorting them as text would put 10 before 2. The
// nicknames in the list must also match those in ExportText, position by position.
TEST_F(WindowTest, ARunOfTwelveShowsNumberedRowsInOrder) {
  SetText(Id::编辑框_生成数, "12");
  SetText(Id::编辑框_字数1, "2");
  SetText(Id::编辑框_字数2, "3");
  Click(Id::选择框_随机复姓);
  ASSERT_TRUE(Generate());
  ASSERT_EQ(ListCount(), 12);
  auto nicknames = nickname::SplitText(nickname::ExportText.Copy(), "\r\n");
  ASSERT_EQ(nicknames.size(), 12u);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(Cell(i, 0), std::to_string(i + 1));
    EXPECT_EQ(Cell(i, 1), nicknames[static_cast<std::size_t>(i)]);
  }
  EXPECT_TRUE(IsWindowEnabled(Control(Id::按钮_生成)));
}

TEST_F(WindowTest, CountsAndBoundsAreReadLikeTheUserTypedThem) {
  SetText(Id::编辑框_字数1, "1");
  SetText(Id::编辑框_字数2, "1");
  // Leading digits count and the rest is dropped, so "12abc" gives 12. Full-width digits and
  // leading blanks are accepted, while text without digits, or a negative number, gives an empty
  // run that still ends normally.
  const std::pair<const char*, int> counts[] = {{"", 0},       {"abc", 0},   {"0", 0},  {"-3", 0},
                                                {"12abc", 12}, {"１０", 10}, {"  4", 4}};
  for (auto [count, rows] : counts) {
    SetText(Id::编辑框_生成数, count);
    ASSERT_TRUE(Generate());
    EXPECT_EQ(ListCount(), rows) << count;
    // One character is 2 bytes and each joint 2 more, with none after the last: 12 rows give 4 *
    // 12 - 2 = 46. Zero is handled apart because the unsigned 0 - 2 would wrap around.
    EXPECT_EQ(nickname::ExportText.size(), rows ? 4u * rows - 2 : 0u) << count;
  }

  SetText(Id::编辑框_生成数, "１０");
  // The larger bound comes first on purpose: the run must still keep to lengths from 2 to 4.
  SetText(Id::编辑框_字数1, "4");
  SetText(Id::编辑框_字数2, "2");
  ASSERT_TRUE(Generate());
  ASSERT_EQ(ListCount(), 10);
  // The set is sorted, so its ends are the shortest and longest nickname. Ten random draws need
  // not hit every length, so only the limits are checked.
  std::set<std::size_t> lengths;
  for (int i = 0; i < 10; ++i) lengths.insert(Cell(i, 1).size() / 2);
  EXPECT_GE(*lengths.begin(), 2u);
  EXPECT_LE(*lengths.rbegin(), 4u);
}

TEST_F(WindowTest, AClearDuringALongRunRestartsTheNumbersButKeepsEveryNickname) {
  // Large enough that the run is still going when the first 1000 rows are seen; a small count
  // could finish before the clear.
  SetText(Id::编辑框_生成数, "2000000");
  SetText(Id::编辑框_字数1, "3");
  SetText(Id::编辑框_字数2, "3");
  Click(Id::按钮_生成);
  ASSERT_TRUE(PumpUntil([&] { return ListCount() >= 1000; }));
  ASSERT_FALSE(IsWindowEnabled(Control(Id::按钮_生成))) << "the run is still going";
  Click(Id::按钮_清除);
  // Both conditions are needed: the button tells that the run has ended, the row count that the
  // list has caught up with rows().
  ASSERT_TRUE(PumpUntil(
      [&] {
        return IsWindowEnabled(Control(Id::按钮_生成)) &&
               ListCount() == static_cast<int>(window.rows().size());
      },
      60000));
  int shown = ListCount();
  EXPECT_LT(shown, 2000000);
  ASSERT_GT(shown, 0);
  EXPECT_EQ(Cell(0, 0), "1");
  // The last number equals the row count only if numbering began again at 1 after the clear.
  EXPECT_EQ(Cell(shown - 1, 0), std::to_string(shown));
  // Three characters are 6 bytes and CR LF 2 more, so the total is 2000000 * 8 - 2 = 15999998. The
  // nicknames cleared from the list are still counted here.
  EXPECT_EQ(nickname::ExportText.size(), 2000000u * 8 - 2) << "every nickname, joined by CR LF";
}

TEST_F(WindowTest, EscAndEnterDoNothingAndTabFollowsTheLayoutOrder) {
  // The list is last in the order, so the first Tab must already wrap round to 编辑框_字数1.
  SetFocus(List());
  const Id order[] = {Id::编辑框_字数1,    Id::编辑框_字数2,    Id::编辑框_生成数,   Id::按钮_生成,
                      Id::编辑框_指定前缀, Id::选择框_指定前缀, Id::选择框_随机复姓, Id::选择框_随机姓氏,
                      Id::选择框_常用复姓, Id::按钮_清除,       Id::按钮_导出,       Id::编辑框_指定后缀,
                      Id::选择框_指定后缀, Id::超级列表框1};
  // Hands a key press for the focused control straight to PreTranslateMessage, without queue or
  // dispatch, and returns whether the window consumed it.
  auto press = [&](WORD key, bool shift) {
    MSG message{GetFocus(), WM_KEYDOWN, key, 0, 0, {}};
    if (shift) {
      BYTE keys[256];
      GetKeyboardState(keys);
      // The message itself does not say that Shift is held; the thread's key state does, where the
      // high bit 0x80 means down. It is cleared afterwards, or later Tabs would go backwards.
      keys[VK_SHIFT] = 0x80;
      SetKeyboardState(keys);
    }
    bool consumed = window.PreTranslateMessage(message);
    if (shift) {
      BYTE keys[256];
      GetKeyboardState(keys);
      keys[VK_SHIFT] = 0;
      SetKeyboardState(keys);
    }
    return consumed;
  };
  for (Id id : order) {
    ASSERT_TRUE(press(VK_TAB, false));
    EXPECT_EQ(GetFocus(), Control(id)) << shell::RowOf(id);
  }
  ASSERT_TRUE(press(VK_TAB, true));
  EXPECT_EQ(GetFocus(), Control(Id::选择框_指定后缀)) << "Shift+Tab goes back, wrapping";
  EnableWindow(Control(Id::按钮_清除), FALSE);
  // 按钮_清除 follows this box in the order, so with that button disabled one Tab must land on 按钮_导出.
  SetFocus(Control(Id::选择框_常用复姓));
  press(VK_TAB, false);
  EXPECT_EQ(GetFocus(), Control(Id::按钮_导出)) << "a disabled control is skipped";
  EnableWindow(Control(Id::按钮_清除), TRUE);

  EXPECT_TRUE(press(VK_ESCAPE, false));
  EXPECT_TRUE(press(VK_RETURN, false));
  // Gives a close that was merely posted the time to take effect before the window is checked.
  Pump(50);
  EXPECT_TRUE(IsWindowVisible(window.hwnd()));
}

}  // namespace
