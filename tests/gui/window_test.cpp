// Compiled with GBK literals. The real MainWindow under Wine: layout, head boxes, runs.
#include <set>

#include "generation.h"
#include "layout.h"
#include "text.h"
#include "window_fixture.h"

namespace {

TEST_F(WindowTest, WindowIsCentredFixedAndCaptionless) {
  RECT rect;
  GetWindowRect(window.hwnd(), &rect);
  EXPECT_EQ(rect.right - rect.left, 382);
  EXPECT_EQ(rect.bottom - rect.top, 393);
  EXPECT_EQ(rect.left, (GetSystemMetrics(SM_CXSCREEN) - 382) / 2);
  EXPECT_EQ(rect.top, (GetSystemMetrics(SM_CYSCREEN) - 393) / 2);
  LONG style = GetWindowLongW(window.hwnd(), GWL_STYLE);
  EXPECT_FALSE(style & WS_CAPTION);
  EXPECT_FALSE(style & WS_THICKFRAME);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_SYSMENU);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_TRUE(GetWindowLongW(window.hwnd(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
  EXPECT_EQ(Text(window.hwnd()), "朔禾 - 昵称生成器");
}

TEST_F(WindowTest, EveryControlStandsWhereTheLayoutPutsIt) {
  struct Expected {
    const char* name;
    const wchar_t* windowClass;
    int left, top, width, height;  // in the window
    const char* text;
    bool enabled;
  };
  const Expected expected[] = {
      {"图片框2", L"Static", 0, 0, 800, 520, "", true},
      {"图片框3", L"Static", 1, 34, 375, 334, "", true},
      {"图片框4", L"Static", 312, 10, 1, 14, "", true},
      {"图片框1", L"Static", 784, 504, 10, 10, "", true},
      {"透明标签2", L"Static", 7, 4, 144, 24, "朔禾 - 昵称生成器", false},
      {"个性化", L"Static", 221, 5, 24, 24, "", true},
      {"反馈", L"Static", 251, 5, 24, 24, "", true},
      {"菜单", L"Static", 281, 5, 24, 24, "", true},
      {"最小化", L"Static", 321, 5, 24, 24, "", true},
      {"关闭", L"Static", 351, 5, 24, 24, "", true},
      {"透明标签1", L"Static", 6, 373, 104, 16, "版本：18.12.06", false},
      {"超级链接框1", L"Static", 152, 372, 220, 16, nullptr, true},
      {"超级列表框1", L"SysListView32", 5, 39, 176, 281, "", true},
      {"分组框1", L"Button", 185, 34, 175, 190, "", true},
      {"选择框_随机姓氏", L"Button", 193, 49, 70, 20, "随机姓氏", true},
      {"选择框_随机复姓", L"Button", 193, 72, 70, 20, "随机复姓", true},
      {"选择框_常用复姓", L"Button", 262, 72, 95, 20, "随机常用复姓", true},
      {"选择框_指定前缀", L"Button", 193, 95, 70, 20, "指定前缀", true},
      {"编辑框_指定前缀", L"Edit", 265, 95, 70, 20, "", true},
      {"选择框_指定后缀", L"Button", 193, 119, 70, 20, "指定后缀", true},
      {"编辑框_指定后缀", L"Edit", 265, 119, 70, 20, "", true},
      {"分组框3", L"Button", 192, 137, 162, 39, "", true},
      {"标签1", L"Static", 199, 148, 50, 24, "字数随机", true},
      {"编辑框_字数1", L"Edit", 248, 150, 30, 20, "", true},
      {"标签2", L"Static", 280, 148, 10, 24, "至", true},
      {"编辑框_字数2", L"Edit", 293, 150, 30, 20, "", true},
      {"标签3", L"Static", 326, 148, 10, 24, "个", true},
      {"分组框4", L"Button", 192, 178, 162, 39, "", true},
      {"标签6", L"Static", 199, 189, 75, 24, "生成昵称数量", true},
      {"编辑框_生成数", L"Edit", 274, 191, 56, 20, "", true},
      {"标签4", L"Static", 335, 189, 10, 24, "个", true},
      {"按钮_清除", L"Button", 189, 243, 75, 32, "清除列表", true},
      {"按钮_导出", L"Button", 287, 243, 75, 32, "导出昵称", true},
      {"按钮_生成", L"Button", 189, 285, 173, 32, "一键 生成", true},
      {"透明标签3", L"Static", 12, 328, 351, 16, nullptr, false},
      {"超级链接框2", L"Static", 12, 348, 351, 16, nullptr, true},
  };
  RECT windowRect;
  GetWindowRect(window.hwnd(), &windowRect);
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    HWND control = Control(e.name);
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
    EXPECT_EQ(IsWindowEnabled(control) != FALSE, e.enabled);
    EXPECT_TRUE(IsWindowVisible(control) || std::string_view(e.name) == "图片框1");
  }
  // The file dialog is settings only.
  EXPECT_EQ(Control("通用对话框1"), nullptr);
  EXPECT_EQ(shell::FindControl("通用对话框1") >= 0, true);

  // Kinds the class name does not tell apart.
  auto buttonType = [&](const char* name) { return GetWindowLongW(Control(name), GWL_STYLE) & BS_TYPEMASK; };
  EXPECT_EQ(buttonType("选择框_随机姓氏"), BS_AUTOCHECKBOX);
  EXPECT_EQ(buttonType("分组框1"), BS_GROUPBOX);
  EXPECT_EQ(buttonType("按钮_生成"), BS_PUSHBUTTON);
  LONG listStyle = GetWindowLongW(List(), GWL_STYLE);
  EXPECT_EQ(listStyle & LVS_TYPEMASK, LVS_REPORT);
  EXPECT_TRUE(listStyle & LVS_SINGLESEL);
  EXPECT_FALSE(listStyle & (LVS_SHOWSELALWAYS | LVS_EDITLABELS | LVS_NOSORTHEADER | LVS_NOCOLUMNHEADER));
  EXPECT_EQ(SendMessageW(List(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0), LVS_EX_INFOTIP | LVS_EX_SUBITEMIMAGES);
  // The manifest brings common controls 6: only they know a button's ideal size.
  SIZE ideal{};
  EXPECT_TRUE(SendMessageW(Control("按钮_生成"), BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal)));
  EXPECT_EQ(SendMessageW(List(), LVM_GETCOLUMNWIDTH, 0, 0), 50);
  EXPECT_EQ(SendMessageW(List(), LVM_GETCOLUMNWIDTH, 1, 0), 100);
}

TEST_F(WindowTest, HeadBoxesExcludeEachOtherAndTheSuffixBoxStandsApart) {
  const char* boxes[] = {"选择框_随机姓氏", "选择框_随机复姓", "选择框_常用复姓", "选择框_指定前缀",
                         "选择框_指定后缀"};
  struct Case {
    std::vector<const char*> clicks;
    const char* selected;  // one letter per box: 1 selected, 0 not
  };
  const Case cases[] = {
      {{}, "00000"},
      {{"选择框_随机姓氏"}, "10000"},
      {{"选择框_随机姓氏", "选择框_常用复姓"}, "00100"},
      {{"选择框_随机姓氏", "选择框_常用复姓", "选择框_指定前缀"}, "00010"},
      {{"选择框_随机复姓", "选择框_随机复姓"}, "00000"},
      {{"选择框_指定后缀", "选择框_随机复姓"}, "01001"},
      {{"选择框_随机复姓", "选择框_指定后缀", "选择框_指定后缀"}, "01000"},
      {{"选择框_指定前缀", "选择框_指定后缀", "选择框_随机姓氏"}, "10001"},
  };
  for (const Case& c : cases) {
    for (const char* box : boxes) SendMessageW(Control(box), BM_SETCHECK, BST_UNCHECKED, 0);
    Click("选择框_指定后缀");  // brings the mirror up to date with the cleared boxes
    Click("选择框_指定后缀");
    for (const char* click : c.clicks) Click(click);
    std::string states;
    for (const char* box : boxes) states += Checked(box) ? '1' : '0';
    EXPECT_EQ(states, c.selected) << c.clicks.size() << " clicks";
    // The run reads the same states from the mirror.
    std::string mirrored;
    using C = nickname::Control;
    for (C box : {C::选择框_随机姓氏, C::选择框_随机复姓, C::选择框_常用复姓, C::选择框_指定前缀,
                  C::选择框_指定后缀}) {
      mirrored += (window.checkMirror() & (1u << static_cast<unsigned>(box))) ? '1' : '0';
    }
    EXPECT_EQ(mirrored, c.selected);
  }
}

TEST_F(WindowTest, ARunOfTwelveShowsNumberedRowsInOrder) {
  SetText("编辑框_生成数", "12");
  SetText("编辑框_字数1", "2");
  SetText("编辑框_字数2", "3");
  Click("选择框_随机复姓");
  ASSERT_TRUE(Generate());
  ASSERT_EQ(ListCount(), 12);
  auto nicknames = nickname::SplitText(nickname::ExportText.Copy(), "\r\n");
  ASSERT_EQ(nicknames.size(), 12u);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(Cell(i, 0), std::to_string(i + 1));
    EXPECT_EQ(Cell(i, 1), nicknames[static_cast<std::size_t>(i)]);
  }
  EXPECT_TRUE(IsWindowEnabled(Control("按钮_生成")));
}

TEST_F(WindowTest, CountsAndBoundsAreReadLikeTheUserTypedThem) {
  SetText("编辑框_生成数", "１０");
  SetText("编辑框_字数1", "4");
  SetText("编辑框_字数2", "2");
  ASSERT_TRUE(Generate());
  ASSERT_EQ(ListCount(), 10);
  std::set<std::size_t> lengths;
  for (int i = 0; i < 10; ++i) lengths.insert(Cell(i, 1).size() / 2);
  EXPECT_GE(*lengths.begin(), 2u);
  EXPECT_LE(*lengths.rbegin(), 4u);

  SetText("编辑框_生成数", "");
  ASSERT_TRUE(Generate());
  EXPECT_EQ(ListCount(), 0) << "an empty count clears the list and adds nothing";
  EXPECT_EQ(nickname::ExportText.Copy(), "");
}

TEST_F(WindowTest, AClearDuringALongRunRestartsTheNumbersButKeepsEveryNickname) {
  SetText("编辑框_生成数", "2000000");
  SetText("编辑框_字数1", "3");
  SetText("编辑框_字数2", "3");
  Click("按钮_生成");
  ASSERT_TRUE(PumpUntil([&] { return ListCount() >= 1000; }));
  ASSERT_FALSE(IsWindowEnabled(Control("按钮_生成"))) << "the run is still going";
  Click("按钮_清除");
  ASSERT_TRUE(PumpUntil(
      [&] {
        return IsWindowEnabled(Control("按钮_生成")) && ListCount() == static_cast<int>(window.rows().size());
      },
      60000));
  int shown = ListCount();
  EXPECT_LT(shown, 2000000);
  ASSERT_GT(shown, 0);
  EXPECT_EQ(Cell(0, 0), "1");
  EXPECT_EQ(Cell(shown - 1, 0), std::to_string(shown));
  EXPECT_EQ(nickname::ExportText.size(), 2000000u * 8 - 2) << "every nickname, joined by CR LF";
}

TEST_F(WindowTest, EscAndEnterDoNothingAndTabFollowsTheLayoutOrder) {
  SetFocus(List());
  const char* order[] = {"编辑框_字数1",    "编辑框_字数2",    "编辑框_生成数",   "按钮_生成",
                         "编辑框_指定前缀", "选择框_指定前缀", "选择框_随机复姓", "选择框_随机姓氏",
                         "选择框_常用复姓", "按钮_清除",       "按钮_导出",       "编辑框_指定后缀",
                         "选择框_指定后缀", "超级列表框1"};
  auto press = [&](WORD key, bool shift) {
    MSG message{GetFocus(), WM_KEYDOWN, key, 0, 0, {}};
    if (shift) {
      BYTE keys[256];
      GetKeyboardState(keys);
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
  for (const char* name : order) {
    ASSERT_TRUE(press(VK_TAB, false));
    EXPECT_EQ(GetFocus(), Control(name)) << name;
  }
  ASSERT_TRUE(press(VK_TAB, true));
  EXPECT_EQ(GetFocus(), Control("选择框_指定后缀")) << "Shift+Tab goes back, wrapping";
  EnableWindow(Control("按钮_清除"), FALSE);
  SetFocus(Control("选择框_常用复姓"));
  press(VK_TAB, false);
  EXPECT_EQ(GetFocus(), Control("按钮_导出")) << "a disabled control is skipped";
  EnableWindow(Control("按钮_清除"), TRUE);

  EXPECT_TRUE(press(VK_ESCAPE, false));
  EXPECT_TRUE(press(VK_RETURN, false));
  Pump(50);
  EXPECT_TRUE(IsWindowVisible(window.hwnd()));
}

}  // namespace
