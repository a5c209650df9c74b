// MainWindow's controls: made from the layout table, laid out, given their fonts and drawn at
// the display's scale, and laid out again when the window moves to a display of another scale.
#include "main_window.h"

#include <commctrl.h>

#include "codepage936.h"
#include "display_scale.h"
#include "resource.h"
#include "strings.h"

namespace shell {

namespace {

// The result list's columns and their widths at 96 DPI.
constexpr std::pair<UINT, int> kListColumns[] = {{IDS_COLUMN_ID, 50}, {IDS_COLUMN_NICKNAME, 100}};

// The CreateWindowExW arguments that depend on a control's kind. A null name marks a kind that has
// no window, and CreateControls skips its row.
struct WindowClassOf {
  const wchar_t* name;
  DWORD style;
  DWORD exStyle;
};

WindowClassOf ClassFor(ControlKind kind) {
  constexpr DWORD child = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  switch (kind) {
    case ControlKind::PictureBox:
      return {L"STATIC", child | WS_CLIPCHILDREN | SS_NOTIFY, 0};
    case ControlKind::PictureButton:
      return {L"STATIC", child | SS_OWNERDRAW | SS_NOTIFY, 0};
    // Disabled and without SS_NOTIFY, the label takes no clicks: the mouse goes to what lies
    // beneath it.
    case ControlKind::TransparentLabel:
      return {L"STATIC", child | SS_OWNERDRAW | WS_DISABLED, 0};
    case ControlKind::LinkLabel:
      return {L"STATIC", child | SS_OWNERDRAW | SS_NOTIFY, 0};
    case ControlKind::Label:
      return {L"STATIC", child | SS_LEFTNOWORDWRAP | SS_CENTERIMAGE | SS_NOPREFIX, 0};
    case ControlKind::GroupBox:
      return {L"BUTTON", child | WS_CLIPCHILDREN | BS_GROUPBOX, 0};
    case ControlKind::CheckBox:
      return {L"BUTTON", child | WS_TABSTOP | BS_AUTOCHECKBOX | BS_MULTILINE | BS_VCENTER | BS_LEFT, 0};
    case ControlKind::Edit:
      return {L"EDIT", child | WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT, WS_EX_CLIENTEDGE};
    case ControlKind::PushButton:
      return {L"BUTTON", child | WS_TABSTOP | BS_PUSHBUTTON | BS_CENTER | BS_VCENTER, 0};
    // With LVS_OWNERDATA the list stores no row texts. It knows only an item count and asks its
    // parent for each text it is about to show.
    case ControlKind::ListView:
      return {WC_LISTVIEWW, child | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_OWNERDATA,
              WS_EX_CLIENTEDGE};
    case ControlKind::FileDialog:
      break;
  }
  return {nullptr, 0, 0};
}

bool HoldsControls(ControlKind kind) {
  return kind == ControlKind::PictureBox || kind == ControlKind::GroupBox;
}

}  // namespace

// The order matters: the fonts are made at dpi_, and the controls are placed at dpi_ and given
// those fonts as they are created.
void MainWindow::OnCreate() {
  dpi_ = WindowDpi(hwnd_);
  MakeFonts();
  CreateControls();
}

// The window's fonts at its scale. The controls are given the new ones before the old ones go;
// they are drawn with them when the window is next painted.
void MainWindow::MakeFonts() {
  std::wstring yahei = Text(IDS_FONT_YAHEI);
  auto yaheiOf = [&](int pixels) {
    // A negative height asks for the height of the characters themselves, without the internal
    // leading a positive one would include.
    return CreateFontW(-Scaled(pixels, dpi_), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH, yahei.c_str());
  };
  HFONT old[] = {yahei12_, yahei14_, guiFont_};
  yahei12_ = yaheiOf(12);
  yahei14_ = yaheiOf(14);
  // The system's GUI font is made for the system's scale: at another display's, the same font
  // scaled.
  guiFont_ = nullptr;
  // guiFont_ stays null at the system's own scale, or when the stock font can't be read, and
  // FontFor then gives the stock font. With a system DPI of 96 and a window at 144, a height of
  // -12 becomes -18.
  if (int system = SystemDpi(); dpi_ != system) {
    LOGFONTW font{};
    if (GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font)) {
      font.lfHeight = MulDiv(font.lfHeight, dpi_, system);
      font.lfWidth = MulDiv(font.lfWidth, dpi_, system);
      guiFont_ = CreateFontIndirectW(&font);
    }
  }
  // When OnCreate calls, CreateControls has not filled the list yet, so this loop serves the later
  // changes of scale.
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (controls_[i]) {
      SendMessageW(controls_[i], WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(MainWindowControls()[i].font)),
                   FALSE);
    }
  }
  // The stock font never gets in here, since guiFont_ holds only a font created above.
  for (HFONT font : old) {
    if (font) DeleteObject(font);
  }
}

void MainWindow::CreateControls() {
  auto table = MainWindowControls();
  // One slot per table row, so that an index means the same row in both. A row without a window
  // keeps its null, which the later loops test for.
  controls_.assign(table.size(), nullptr);
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(hwnd_, GWLP_HINSTANCE));
  for (std::size_t i = 0; i < table.size(); ++i) {
    const ControlEntry& entry = table[i];
    WindowClassOf kind = ClassFor(entry.kind);
    if (!kind.name) continue;
    // A parent's row must come before its children's: a slot not yet filled would give a null
    // parent, and a WS_CHILD window can't be created without one.
    HWND parent = entry.parent == kTheWindow ? hwnd_ : controls_[RowOf(entry.parent)];
    std::wstring text = platform::Utf16FromGbk(entry.text);
    Place place = PlaceAt(entry, dpi_);
    // The child's id is its row number added to kFirstControlId, passed in the parameter that
    // holds a menu for top-level windows.
    HWND control = CreateWindowExW(kind.exStyle, kind.name, text.c_str(), kind.style, place.left, place.top,
                                   place.width, place.height, parent,
                                   reinterpret_cast<HMENU>(kFirstControlId + i), instance, nullptr);
    // Stored before AttachDrawnControl runs, which takes the handle from this slot.
    controls_[i] = control;
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(entry.font)), FALSE);
    AttachDrawnControl(static_cast<int>(i));
    // Children send WM_COMMAND, WM_DRAWITEM and the colour messages to their direct parent. For a
    // control inside a box that is a STATIC or BUTTON window and not the main one, so
    // ContainerProc is put in front of its procedure, with this object as its data.
    if (HoldsControls(entry.kind))
      SetWindowSubclass(control, ContainerProc, 1, reinterpret_cast<DWORD_PTR>(this));
    if (entry.kind == ControlKind::ListView) {
      listView_.Attach(control);
      ListView_SetExtendedListViewStyle(control, LVS_EX_INFOTIP | LVS_EX_SUBITEMIMAGES);
      ListView_SetTextColor(control, Rgb(0x000000));
      ListView_SetTextBkColor(control, Rgb(0xFFFFFF));
      ListView_SetBkColor(control, Rgb(0xFFFFFF));
      for (int c = 0; c < 2; ++c) {
        std::wstring header = Text(kListColumns[c].first);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
        column.fmt = LVCFMT_LEFT;
        column.cx = Scaled(kListColumns[c].second, dpi_);
        // pszText wants a writable pointer, hence data(). The string lives until the message has
        // returned.
        column.pszText = header.data();
        column.iSubItem = c;
        SendMessageW(control, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
      }
    }
  }
}

// A display of another scale: every control to its place and font at the new DPI, the
// pictures drawn for it, and the window to the rectangle the system suggests, at its own size.
void MainWindow::OnDpiChanged(int dpi, const RECT& suggested) {
  // A scale of zero or less would collapse every size, so the present layout is kept.
  if (dpi <= 0) return;
  dpi_ = dpi;
  MakeFonts();
  LayOutControls();
  // Only the position comes from the suggested rectangle. The size is scaled anew from kMainWindow
  // each time, so rounding doesn't add up over repeated moves between displays.
  SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, Scaled(kMainWindow.width, dpi_),
               Scaled(kMainWindow.height, dpi_), SWP_NOZORDER | SWP_NOACTIVATE);
  // MakeFonts sets the fonts without a redraw, so this one invalidation repaints the window and
  // its children after everything is in place.
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Each place is computed from the table and not from the control's present rectangle, so calling
// this again at the same DPI changes nothing.
void MainWindow::LayOutControls() {
  auto table = MainWindowControls();
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (!controls_[i]) continue;
    Place place = PlaceAt(table[i], dpi_);
    SetWindowPos(controls_[i], nullptr, place.left, place.top, place.width, place.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (pictureButtons_[i]) pictureButtons_[i]->SetDpi(dpi_);
    // grip_ holds a single picture: if several picture boxes named one, the last row would win.
    if (table[i].kind == ControlKind::PictureBox && !table[i].picture.empty())
      grip_ = Picture(PictureName(table[i].picture, dpi_));
    if (table[i].kind == ControlKind::ListView) {
      for (int c = 0; c < 2; ++c)
        ListView_SetColumnWidth(controls_[i], c, Scaled(kListColumns[c].second, dpi_));
    }
  }
}

// Makes the drawing helper a row needs. Both helper lists are sized like controls_, so
// LayOutControls can index them by row; after the first call the resizing does nothing.
void MainWindow::AttachDrawnControl(int index) {
  const ControlEntry& entry = MainWindowControls()[index];
  pictureButtons_.resize(controls_.size());
  linkLabels_.resize(controls_.size());
  if (entry.kind == ControlKind::PictureButton) {
    pictureButtons_[index] = std::make_unique<PictureButton>();
    pictureButtons_[index]->Attach(controls_[index], entry, dpi_);
  } else if (entry.kind == ControlKind::LinkLabel) {
    linkLabels_[index] = std::make_unique<LinkLabel>();
    // The link gets the colour beneath it once, here, so controls_ and the table row must already
    // agree.
    linkLabels_[index]->Attach(controls_[index], entry, SurfaceColour(index));
  } else if (entry.kind == ControlKind::PictureBox && !entry.picture.empty()) {
    grip_ = Picture(PictureName(entry.picture, dpi_));
  }
}

HFONT MainWindow::FontFor(FontKind font) const {
  switch (font) {
    case FontKind::YaHei12:
      return yahei12_;
    case FontKind::YaHei14:
      return yahei14_;
    case FontKind::Default:
      break;
  }
  return guiFont_ ? guiFont_ : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Brushes are made on first use and kept in brushes_, which still owns them: a caller must not
// delete what it gets. WM_CTLCOLOR replies need this, as the system doesn't free the returned
// brush.
HBRUSH MainWindow::BrushFor(std::uint32_t colour) {
  for (auto& [known, brush] : brushes_) {
    if (known == colour) return brush;
  }
  brushes_.emplace_back(colour, CreateSolidBrush(colour));
  return brushes_.back().second;
}

// A control's own background, or the nearest one it stands on.
std::uint32_t MainWindow::SurfaceColour(int index) const {
  // The climb through the parents relies on RowOf giving a negative index for the window itself.
  // If no row on the way has a colour, the surface is white.
  auto table = MainWindowControls();
  while (index >= 0 && table[index].background == kNoColour) index = RowOf(table[index].parent);
  return index >= 0 ? table[index].background : Rgb(0xFFFFFF);
}

LRESULT MainWindow::OnControlColour(HDC dc, HWND control) {
  int index = IndexOf(control);
  if (index < 0) return 0;
  const ControlEntry& entry = MainWindowControls()[index];
  std::uint32_t surface = SurfaceColour(index);
  SetTextColor(dc, entry.textColour == kNoColour ? Rgb(0x000000) : entry.textColour);
  // The text's background matches the brush, or the letters would stand in boxes of another
  // colour.
  SetBkColor(dc, surface);
  return reinterpret_cast<LRESULT>(BrushFor(surface));
}

void MainWindow::OnDrawItem(const DRAWITEMSTRUCT* item) {
  int index = IndexOf(item->hwndItem);
  if (index < 0) return;
  const ControlEntry& entry = MainWindowControls()[index];
  // The fill comes before the test for text, so an owner-drawn control with no text still shows
  // its surface and not stale pixels.
  FillRect(item->hDC, &item->rcItem, BrushFor(SurfaceColour(index)));
  if (entry.text.empty()) return;
  SetTextColor(item->hDC, entry.textColour == kNoColour ? Rgb(0x000000) : entry.textColour);
  HGDIOBJ old = SelectObject(item->hDC, FontFor(entry.font));
  DrawLabelText(item->hDC, entry.text, item->rcItem, entry.align);
  // The DC belongs to the sender of the message, so its font is put back. This also leaves ours
  // unselected, and MakeFonts can delete it later.
  SelectObject(item->hDC, old);
}

}  // namespace shell
