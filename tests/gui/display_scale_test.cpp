// Compiled with GBK literals. The window on displays of other scales: a display change moves,
// sizes and re-fonts every control, shows the pictures drawn for the new scale, and going back
// puts everything where a fresh window has it.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "display_scale.h"
#include "tray_icon.h"
#include "window_fixture.h"

namespace {

using shell::Place;
using shell::Scaled;

class DisplayScaleTest : public WindowTest {
 protected:
  // Every control's rectangle in its parent's client area, in layout order.
  std::vector<Place> Places() {
    std::vector<Place> places;
    for (const shell::ControlEntry& entry : shell::MainWindowControls()) {
      HWND control = Control(entry.id);
      if (!control) continue;
      RECT rect;
      GetWindowRect(control, &rect);
      MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
      places.push_back({rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top});
    }
    return places;
  }
  static std::vector<Place> LayoutAt(int dpi) {
    std::vector<Place> places;
    for (const shell::ControlEntry& entry : shell::MainWindowControls()) {
      if (entry.kind != shell::ControlKind::FileDialog) places.push_back(shell::PlaceAt(entry, dpi));
    }
    return places;
  }
  // What the system sends when the window lands on a display of that DPI; the place it
  // suggests differs for each DPI and keeps the title strip on the screen.
  static POINT SuggestedPlace(int dpi) { return {dpi / 4, dpi / 16}; }
  void MoveToDisplayOf(int dpi) {
    RECT now;
    GetWindowRect(window.hwnd(), &now);
    POINT at = SuggestedPlace(dpi);
    RECT suggested{at.x, at.y, at.x + MulDiv(now.right - now.left, dpi, window.dpi()),
                   at.y + MulDiv(now.bottom - now.top, dpi, window.dpi())};
    SendMessageW(window.hwnd(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    Pump(50);
  }
  // How far the text's ink reaches right and down when drawn at 0,0 in that font.
  static SIZE Ink(HFONT font, const std::wstring& text) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SIZE advance{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &advance);
    int width = advance.cx * 2 + 8, height = advance.cy * 2 + 8;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    RECT all{0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, 0, 0, text.c_str(), static_cast<int>(text.size()));
    GdiFlush();
    SIZE ink{0, 0};
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if ((pixels[y * width + x] & 0xFFFFFF) != 0xFFFFFF) ink = {std::max<LONG>(ink.cx, x + 1), y + 1};
      }
    }
    SelectObject(dc, oldBitmap);
    SelectObject(dc, oldFont);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return ink;
  }
  int FontHeight(HFONT font) {
    LOGFONTW logical{};
    GetObjectW(font, sizeof logical, &logical);
    return logical.lfHeight;
  }
};

TEST_F(DisplayScaleTest, AnotherDisplaysScaleLaysEveryControlOutAgainAndBack) {
  const int first = window.dpi();
  ASSERT_EQ(first, shell::SystemDpi());
  const std::vector<Place> fresh = Places();
  EXPECT_EQ(fresh, LayoutAt(first)) << "a new window at the system's scale";
  const int guiFontHeight = FontHeight(window.FontFor(shell::FontKind::Default));

  for (int dpi : {144, 120, 192, first}) {
    SCOPED_TRACE(dpi);
    MoveToDisplayOf(dpi);
    ASSERT_EQ(window.dpi(), dpi);
    RECT rect;
    GetWindowRect(window.hwnd(), &rect);
    EXPECT_EQ(rect.left, SuggestedPlace(dpi).x) << "at the suggested place";
    EXPECT_EQ(rect.top, SuggestedPlace(dpi).y);
    EXPECT_EQ(rect.right - rect.left, Scaled(382, dpi)) << "at its own size, not the suggested one";
    EXPECT_EQ(rect.bottom - rect.top, Scaled(393, dpi));
    EXPECT_EQ(Places(), dpi == first ? fresh : LayoutAt(dpi));

    EXPECT_EQ(FontHeight(window.FontFor(shell::FontKind::YaHei12)), -Scaled(12, dpi));
    EXPECT_EQ(FontHeight(window.FontFor(shell::FontKind::YaHei14)), -Scaled(14, dpi));
    EXPECT_EQ(FontHeight(window.FontFor(shell::FontKind::Default)), MulDiv(guiFontHeight, dpi, first));
    for (const shell::ControlEntry& entry : shell::MainWindowControls()) {
      if (HWND control = Control(entry.id)) {
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)),
                  window.FontFor(entry.font))
            << shell::RowOf(entry.id);
      }
    }
    EXPECT_EQ(SendMessageW(List(), LVM_GETCOLUMNWIDTH, 0, 0), Scaled(50, dpi));
    EXPECT_EQ(SendMessageW(List(), LVM_GETCOLUMNWIDTH, 1, 0), Scaled(100, dpi));

    // The picture buttons show the pictures drawn for the scale, pixel for pixel.
    for (auto [id, picture] : {std::pair{Id::关闭, "close_normal"}, {Id::菜单, "menu_normal"}}) {
      std::vector<COLORREF> drawn = PicturePixels(shell::PictureName(picture, dpi));
      ASSERT_EQ(drawn.size(), static_cast<std::size_t>(Scaled(24, dpi) * Scaled(24, dpi)));
      EXPECT_EQ(Shown(Control(id)), drawn) << picture;
    }
  }
}

// Each text measured with its control's own font, at each scale the pictures are drawn for.
// The 96-DPI layout is the measure: its 10-pixel labels 至 and 个 lose the last column of their
// ink with this system's font, and at another scale no text may lose more than that, scaled.
TEST_F(DisplayScaleTest, EveryTextFitsItsControlAtEveryScale) {
  std::vector<int> overflowAt96(shell::MainWindowControls().size(), 0);
  for (int dpi : {96, 120, 144, 192}) {
    SCOPED_TRACE(dpi);
    MoveToDisplayOf(dpi);
    for (const shell::ControlEntry& entry : shell::MainWindowControls()) {
      HWND control = Control(entry.id);
      if (!control || entry.text.empty()) continue;
      SIZE ink = Ink(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)),
                     platform::Utf16FromGbk(entry.text));
      RECT area;
      GetClientRect(control, &area);
      // Room the control keeps for itself: a check box's box and gap, a button's edges.
      int kept = entry.kind == shell::ControlKind::CheckBox     ? Scaled(16, dpi)
                 : entry.kind == shell::ControlKind::PushButton ? Scaled(8, dpi)
                                                                : 0;
      int overflow = ink.cx - (area.right - kept);
      int& measure = overflowAt96[shell::RowOf(entry.id)];
      if (dpi == 96) measure = std::max(overflow, 0);
      EXPECT_LE(overflow, Scaled(measure, dpi)) << entry.text << " is " << ink.cx << " wide";
      EXPECT_LE(measure, 1) << entry.text << " at 96 DPI";
      EXPECT_LE(ink.cy, area.bottom) << entry.text << " is " << ink.cy << " high";
    }
  }
}

// Halfway between two drawn scales (108 DPI is 112.5 %), the larger.
TEST(PictureScale, TheNearestDrawnScaleNeverMadeLarger) {
  const std::pair<int, int> cases[] = {{72, 100},  {96, 100},  {107, 100}, {108, 125}, {120, 125}, {131, 125},
                                       {132, 150}, {144, 150}, {168, 200}, {192, 200}, {288, 200}};
  for (auto [dpi, scale] : cases) EXPECT_EQ(shell::PictureScale(dpi), scale) << dpi;
  EXPECT_EQ(shell::PictureName("grip", 96), "grip");
  EXPECT_EQ(shell::PictureName("grip", 144), "grip_150");
}

// The icon's image for a size: the one drawn for it, else the smallest larger, else the largest.
TEST(IconImage, TheSizeDrawnForItNeverOneMadeLarger) {
  const std::pair<int, int> cases[] = {{16, 16}, {20, 20}, {24, 24}, {32, 32},
                                       {18, 20}, {33, 40}, {64, 64}, {96, 64}};
  for (auto [size, width] : cases) {
    HICON icon = shell::IconFromIcoBytes(shell::ResourceBytes("app_ico"), size);
    ASSERT_NE(icon, nullptr) << size;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, width) << size;
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
  }
}

}  // namespace
