// Compiled with GBK literals. Picture buttons, link labels, tooltips, tray and close, driven
// through the messages the system would send.
#include "messages.h"
#include "window_fixture.h"

namespace {

using State = shell::PictureButton::State;

// Negative coordinates survive the packing as 16-bit words: At(-5, 30) gives 0x001EFFFB, whose low
// word reads as -5 only when taken as signed.
LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

class LifecycleTest : public WindowTest {
 protected:
  // Reads the state kept by the button object; the tests compare the drawn pixels separately, so a
  // state that changes without a repaint is noticed.
  State StateOf(Id id) { return window.pictureButton(id)->state(); }
};

TEST_F(LifecycleTest, PictureButtonsFollowThePointerAndClickOnlyOnARelease) {
  HWND button = Control(Id::菜单);
  EXPECT_EQ(StateOf(Id::菜单), State::Normal);
  EXPECT_EQ(Shown(button), PicturePixels("menu_normal"));

  // SendMessageW returns only after the button has handled the message, so the checks can follow
  // without pumping.
  SendMessageW(button, WM_MOUSEMOVE, 0, At(12, 12));
  EXPECT_EQ(StateOf(Id::菜单), State::Hover);
  // With the capture the button still receives moves outside its own area, such as the one to x =
  // 40 below, which is how it learns that the pointer has left.
  EXPECT_EQ(GetCapture(), button);
  EXPECT_EQ(Shown(button), PicturePixels("menu_hover"));

  SendMessageW(button, WM_MOUSEMOVE, 0, At(40, 12));
  EXPECT_EQ(StateOf(Id::菜单), State::Normal);
  EXPECT_NE(GetCapture(), button);

  // 关闭: pressed picture; leaving while held shows the normal one; a release outside does
  // nothing; a release inside closes (deferred, through the window's own message).
  HWND close = Control(Id::关闭);
  SendMessageW(close, WM_MOUSEMOVE, 0, At(12, 12));
  EXPECT_EQ(Shown(close), PicturePixels("close_hover"));
  SendMessageW(close, WM_LBUTTONDOWN, MK_LBUTTON, At(12, 12));
  EXPECT_EQ(StateOf(Id::关闭), State::Pressed);
  EXPECT_EQ(Shown(close), PicturePixels("close_pressed"));
  SendMessageW(close, WM_MOUSEMOVE, MK_LBUTTON, At(-5, 30));
  EXPECT_EQ(StateOf(Id::关闭), State::Normal);
  EXPECT_EQ(Shown(close), PicturePixels("close_normal"));
  SendMessageW(close, WM_MOUSEMOVE, MK_LBUTTON, At(3, 3));
  EXPECT_EQ(StateOf(Id::关闭), State::Pressed) << "coming back while held presses again";
  // The previous move pressed the button again, so the pointer has to go out once more before the
  // release counts as one outside.
  SendMessageW(close, WM_MOUSEMOVE, MK_LBUTTON, At(-5, 30));
  SendMessageW(close, WM_LBUTTONUP, 0, At(-5, 30));
  // Closing goes through a posted message, so a wrongly raised close would show only once the
  // queue has been served.
  Pump(50);
  EXPECT_TRUE(IsWindow(window.hwnd())) << "a release elsewhere raises nothing";
  EXPECT_EQ(StateOf(Id::关闭), State::Normal);

  // This full click comes last because it destroys the window, and the button with it.
  SendMessageW(close, WM_LBUTTONDOWN, MK_LBUTTON, At(12, 12));
  SendMessageW(close, WM_LBUTTONUP, 0, At(12, 12));
  EXPECT_TRUE(IsWindow(window.hwnd())) << "destroyed later, when the posted message arrives";
  PumpUntil([&] { return window.hwnd() == nullptr; }, 2000);
  EXPECT_EQ(window.hwnd(), nullptr);
  EXPECT_FALSE(window.trayIconAdded()) << "the tray icon goes with the window";
}

TEST_F(LifecycleTest, ACloseRequestFromTheSystemDestroysTheWindowAtOnce) {
  // Nothing is pumped here: the window must be gone by the time SendMessageW returns, unlike the
  // close button's deferred way.
  SendMessageW(window.hwnd(), WM_CLOSE, 0, 0);
  EXPECT_EQ(window.hwnd(), nullptr);
  EXPECT_FALSE(window.trayIconAdded());
}

TEST_F(LifecycleTest, ButtonsWithoutHandlersOnlyChangeTheirPicture) {
  for (Id id : {Id::反馈, Id::个性化}) {
    HWND button = Control(id);
    SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, At(12, 12));
    SendMessageW(button, WM_LBUTTONUP, 0, At(12, 12));
    // Gives anything the click may have posted time to act before the window is checked.
    Pump(50);
    EXPECT_TRUE(IsWindowVisible(window.hwnd())) << shell::RowOf(id);
  }
}

TEST_F(LifecycleTest, TooltipsAreAttachedInOrderWithTheirTexts) {
  HWND tooltip = window.tooltip();
  ASSERT_NE(tooltip, nullptr);
  EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 5);
  const std::pair<Id, const char*> expected[] = {{Id::关闭, "关闭"},
                                                 {Id::最小化, "最小化"},
                                                 {Id::个性化, "主题"},
                                                 {Id::菜单, "菜单"},
                                                 {Id::反馈, "反馈"}};
  // The tools are enumerated by index, so the order of the expected pairs matters as much as their
  // texts.
  for (int i = 0; i < 5; ++i) {
    wchar_t text[80] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // TTM_ENUMTOOLSW copies the text into this buffer and is told no length, so the buffer must be
    // large enough for every tip.
    tool.lpszText = text;
    ASSERT_TRUE(SendMessageW(tooltip, TTM_ENUMTOOLSW, i, reinterpret_cast<LPARAM>(&tool)));
    // With TTF_IDISHWND set, uId holds the control's window handle instead of a number.
    EXPECT_EQ(reinterpret_cast<HWND>(tool.uId), Control(expected[i].first));
    EXPECT_EQ(platform::GbkFromUtf16(text), expected[i].second);
    EXPECT_EQ(tool.uFlags & (TTF_IDISHWND | TTF_CENTERTIP | TTF_SUBCLASS),
              static_cast<UINT>(TTF_IDISHWND | TTF_CENTERTIP | TTF_SUBCLASS));
  }
  EXPECT_EQ(GetWindowLongW(tooltip, GWL_STYLE) & (TTS_ALWAYSTIP | TTS_NOPREFIX),
            static_cast<LONG>(TTS_ALWAYSTIP | TTS_NOPREFIX));
}

TEST_F(LifecycleTest, MinimisingSendsTheWindowToTheTrayAndADoubleClickBringsItBack) {
  ASSERT_TRUE(window.trayIconAdded());
  // The second round starts from the window that the first one restored, so going to the tray must
  // work repeatedly.
  for (bool byButton : {true, false}) {
    if (byButton) {
      HWND minimise = Control(Id::最小化);
      SendMessageW(minimise, WM_LBUTTONDOWN, MK_LBUTTON, At(12, 12));
      SendMessageW(minimise, WM_LBUTTONUP, 0, At(12, 12));
    } else {
      ShowWindow(window.hwnd(), SW_MINIMIZE);  // as the system would
    }
    Pump(100);
    EXPECT_FALSE(IsWindowVisible(window.hwnd())) << byButton;
    EXPECT_TRUE(window.trayIconAdded());

    // The icon's notifications carry the mouse message in lParam; a single click's press and
    // release are among those that must leave the window hidden.
    for (LPARAM nothing : {WM_LBUTTONUP, WM_RBUTTONUP, WM_CONTEXTMENU, WM_LBUTTONDOWN}) {
      SendMessageW(window.hwnd(), shell::kTrayIconMessage, shell::TrayIcon::kId, nothing);
    }
    Pump(50);
    EXPECT_FALSE(IsWindowVisible(window.hwnd()));

    SendMessageW(window.hwnd(), shell::kTrayIconMessage, shell::TrayIcon::kId, WM_LBUTTONDBLCLK);
    Pump(100);
    EXPECT_TRUE(IsWindowVisible(window.hwnd()));
    // A minimised window still counts as visible, so this check is needed to show that it was
    // really restored.
    EXPECT_FALSE(IsIconic(window.hwnd()));
    EXPECT_EQ(GetActiveWindow(), window.hwnd());
  }
}

TEST_F(LifecycleTest, LinkLabelsTakeTheHoverColourAndOnlyTheAddressedOneOpens) {
  const shell::LinkLabel* second = window.linkLabel(Id::超级链接框2);
  HWND label = Control(Id::超级链接框2);
  SendMessageW(label, WM_MOUSEMOVE, 0, At(5, 5));
  EXPECT_TRUE(second->hovered());
  SendMessageW(label, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  SendMessageW(label, WM_LBUTTONUP, 0, At(5, 5));
  EXPECT_FALSE(second->visited()) << "an empty address opens nothing";
  // Sent by hand, because no real pointer is over the label to leave it.
  SendMessageW(label, WM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(second->hovered());

  // The low word is the hit-test result and the high word the mouse message that caused the
  // request.
  SendMessageW(label, WM_SETCURSOR, reinterpret_cast<WPARAM>(label), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  // System cursors are shared, so loading the hand again gives the same handle and the two can be
  // compared directly.
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
}

}  // namespace
