#include "main_window.h"

#include <commctrl.h>

#include <new>
#include <utility>

#include "codepage936.h"
#include "display_scale.h"
#include "messages.h"
#include "picture.h"
#include "resource.h"
#include "strings.h"

namespace shell {

namespace {

const wchar_t kClassName[] = L"NicknameGeneratorMainWindow";

// The tooltips of the title strip's picture buttons, in the order they are attached.
constexpr std::pair<ControlId, UINT> kTooltips[] = {{ControlId::关闭, IDS_TIP_CLOSE},
                                                    {ControlId::最小化, IDS_TIP_MINIMISE},
                                                    {ControlId::个性化, IDS_TIP_THEME},
                                                    {ControlId::菜单, IDS_TIP_MENU},
                                                    {ControlId::反馈, IDS_TIP_FEEDBACK}};

}  // namespace

MainWindow::~MainWindow() {
  StopRun();
  if (hwnd_) DestroyWindow(hwnd_);
  if (tooltip_) DestroyWindow(tooltip_);
  if (yahei12_) DeleteObject(yahei12_);
  if (yahei14_) DeleteObject(yahei14_);
  if (guiFont_) DeleteObject(guiFont_);
  for (auto& [colour, brush] : brushes_) DeleteObject(brush);
}

bool MainWindow::Create(HINSTANCE instance, int show) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  // The icon's images drawn for the system's sizes, big and small.
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  windowClass.hIconSm =
      static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                    GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
  windowClass.lpszClassName = kClassName;
  RegisterClassExW(&windowClass);  // fails harmlessly when a second window registers it again

  // Centred on the main display at its scale; the window takes its own display's scale
  // while it is created (OnCreate), and keeps the centre if that differs.
  int dpi = SystemDpi();
  int width = Scaled(kMainWindow.width, dpi), height = Scaled(kMainWindow.height, dpi);
  int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  std::wstring title = platform::Utf16FromGbk(kMainWindow.title);
  CreateWindowExW(WS_EX_APPWINDOW, kClassName, title.c_str(), WS_POPUP | WS_MINIMIZEBOX | WS_CLIPCHILDREN,
                  left, top, width, height, nullptr, nullptr, instance, this);
  if (!hwnd_) return false;
  if (dpi_ != dpi) {
    int scaledWidth = Scaled(kMainWindow.width, dpi_), scaledHeight = Scaled(kMainWindow.height, dpi_);
    SetWindowPos(hwnd_, nullptr, left + (width - scaledWidth) / 2, top + (height - scaledHeight) / 2,
                 scaledWidth, scaledHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  AttachTooltipsAndTrayIcon();
  loaded_ = true;
  if (hwnd_) HideInTrayWhenMinimised();  // then the size event, which has no handler
  if (hwnd_) ShowWindow(hwnd_, show);
  return hwnd_ != nullptr;
}

const PictureButton* MainWindow::pictureButton(ControlId id) const {
  std::size_t index = RowOf(id);
  return index < pictureButtons_.size() ? pictureButtons_[index].get() : nullptr;
}

const LinkLabel* MainWindow::linkLabel(ControlId id) const {
  std::size_t index = RowOf(id);
  return index < linkLabels_.size() ? linkLabels_[index].get() : nullptr;
}

HWND MainWindow::Control(ControlId id) const {
  std::size_t index = RowOf(id);
  return index < controls_.size() ? controls_[index] : nullptr;
}

int MainWindow::IndexOf(HWND control) const {
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (controls_[i] == control && control) return static_cast<int>(i);
  }
  return -1;
}

LRESULT CALLBACK MainWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (message == WM_NCDESTROY && self) {  // the last message: the window is gone after it
    self->hwnd_ = nullptr;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self = nullptr;
  }
  if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
  try {
    return self->HandleMessage(message, wParam, lParam);
  } catch (const std::bad_alloc&) {
    // Memory ran out while handling it (a run may have used it up): the message is left to
    // the system, and the window carries on; an exception must not cross into the system.
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

// Picture boxes and group boxes hold controls: what those controls tell their parent goes on
// to the window. That includes a control's context menu request, which the default handling
// would pass on naming the container instead of the control.
LRESULT CALLBACK MainWindow::ContainerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                           DWORD_PTR data) {
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_DRAWITEM:
    case WM_CONTEXTMENU:
      return SendMessageW(reinterpret_cast<MainWindow*>(data)->hwnd_, message, wParam, lParam);
    case WM_LBUTTONDOWN: {
      // A press on a passive surface moves the window; labels and group boxes let it through.
      BeginWindowMove(reinterpret_cast<MainWindow*>(data)->hwnd_);
      return 0;
    }
    case WM_PAINT: {
      auto* self = reinterpret_cast<MainWindow*>(data);
      int index = self->IndexOf(hwnd);
      if (index < 0 || MainWindowControls()[index].picture.empty()) break;
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(hwnd, &paint);
      RECT area;
      GetClientRect(hwnd, &area);
      FillRect(dc, &area, self->BrushFor(self->SurfaceColour(index)));
      self->grip_.Draw(dc, area);
      EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_ERASEBKGND: {
      // A group box leaves its inside to its parent, which clips it away: paint it here.
      auto* self = reinterpret_cast<MainWindow*>(data);
      RECT area;
      GetClientRect(hwnd, &area);
      FillRect(reinterpret_cast<HDC>(wParam), &area,
               self->BrushFor(self->SurfaceColour(self->IndexOf(hwnd))));
      return 1;
    }
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

LRESULT MainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      OnCreate();
      return 0;
    case WM_DPICHANGED:
      OnDpiChanged(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_NOTIFY:
      return OnNotify(reinterpret_cast<NMHDR*>(lParam));
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
      return reinterpret_cast<LRESULT>(
          OnControlColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)));
    case WM_DRAWITEM:
      OnDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_TIMER:
      if (wParam == kRowsTimer) OnRowsTimer();
      return 0;
    case kRunFinishedMessage:
      OnRunFinished();
      return 0;
    case WM_ENTERIDLE:
      if (wParam == MSGF_MENU) OnMenuIdle();
      return 0;
    case WM_DESTROY:
      OnDestroy();
      return 0;
    case WM_MOVE:
      if (loaded_) HideInTrayWhenMinimised();
      return 0;
    case WM_LBUTTONDOWN:
      BeginWindowMove(hwnd_);
      return 0;
    case WM_CONTEXTMENU:
      if (reinterpret_cast<HWND>(wParam) == Control(ControlId::超级列表框1)) {
        listView_.OnContextMenu(hwnd_, lParam);
        return 0;
      }
      return DefWindowProcW(hwnd_, message, wParam, lParam);
    case kTrayIconMessage:
      RestoreOnTrayDoubleClick(lParam);
      return 0;
    case kDeferredDestroyMessage:
      DestroyWindow(hwnd_);
      return 0;
    default:
      return DefWindowProcW(hwnd_, message, wParam, lParam);
  }
}

void MainWindow::OnCommand(int id, int code) {
  int index = id - kFirstControlId;
  if (code != BN_CLICKED || index < 0 || static_cast<std::size_t>(index) >= controls_.size()) return;
  switch (ControlId control = MainWindowControls()[index].id) {
    case ControlId::关闭:
      OnCloseButtonClicked();
      break;
    case ControlId::最小化:
      OnMinimiseButtonClicked();
      break;
    case ControlId::菜单:
      ShowProgramMenu();
      break;
    case ControlId::按钮_生成:
      OnGenerateClicked();
      break;
    case ControlId::按钮_清除:
      OnClearClicked();
      break;
    case ControlId::按钮_导出:
      OnExportClicked();
      break;
    case ControlId::选择框_随机姓氏:
    case ControlId::选择框_随机复姓:
    case ControlId::选择框_常用复姓:
    case ControlId::选择框_指定前缀:
      OnHeadBoxClicked(control);
      break;
    default:
      break;
  }
}

LRESULT MainWindow::OnNotify(NMHDR* header) {
  if (header->hwndFrom != Control(ControlId::超级列表框1)) return 0;
  if (header->code == LVN_GETDISPINFOW) listView_.OnGetDisplayInfo(*reinterpret_cast<NMLVDISPINFOW*>(header));
  if (header->code == LVN_ODCACHEHINT) listView_.OnCacheHint(*reinterpret_cast<NMLVCACHEHINT*>(header));
  if (header->code == LVN_KEYDOWN) listView_.OnKeyDown(hwnd_, *reinterpret_cast<NMLVKEYDOWN*>(header));
  return 0;
}

void MainWindow::OnRowsTimer() {
  // The save dialog's own loop serves the timer too: the list waits until the dialog is done,
  // and the dialog gets the time it would have cost.
  if (!exporting_) listView_.Show(false);
}

void MainWindow::OnRunFinished() {
  // A message of an earlier run may arrive once the next has started: its timer stays.
  if (!runFinished_) return;
  KillTimer(hwnd_, kRowsTimer);
  listView_.Show(true);
  // A head changed during the run to one that could not give the rest: said once.
  nickname::RunEnd end = std::exchange(runEnd_, nickname::RunEnd{});
  if (end.shortfall) {
    Tell(hwnd_,
         Text(IDS_STOPPED, {Number(end.made), Why(end.shortfall, end.head, runCount_ - end.made, true)}));
  }
}

void MainWindow::OnDestroy() {
  stopRun_ = true;
  tray_.Remove();
  PostQuitMessage(0);
}

void MainWindow::AttachTooltipsAndTrayIcon() {
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                             reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(hwnd_, GWLP_HINSTANCE)), nullptr);
  for (auto [id, text] : kTooltips) {
    HWND control = Control(id);
    if (!control || !tooltip_) continue;
    std::wstring tip = Text(text);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_CENTERTIP | TTF_SUBCLASS;
    tool.hwnd = hwnd_;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = tip.data();
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  tray_.Add(hwnd_, ResourceBytes("app_ico"), kMainWindow.title);  // the window's title
}

// Whatever minimised the window sends it to the tray; a restored window is shown.
void MainWindow::HideInTrayWhenMinimised() {
  if (IsIconic(hwnd_)) {
    ShowWindow(hwnd_, SW_HIDE);
  } else if (!IsZoomed(hwnd_)) {
    ShowWindow(hwnd_, SW_SHOW);
  }
}

void MainWindow::RestoreOnTrayDoubleClick(LPARAM mouseMessage) {
  if (mouseMessage != WM_LBUTTONDBLCLK) return;  // single and right clicks do nothing
  ShowWindow(hwnd_, SW_SHOW);                    // back, still minimised: a state set on a hidden window
  ShowWindow(hwnd_, SW_SHOWNORMAL);              // would have no effect
}

void MainWindow::OnCloseButtonClicked() { PostMessageW(hwnd_, kDeferredDestroyMessage, 0, 0); }

void MainWindow::OnMinimiseButtonClicked() {
  if (IsWindowVisible(hwnd_)) ShowWindow(hwnd_, SW_MINIMIZE);
}

void MainWindow::OnClearClicked() {
  rows_.Clear();
  listView_.Show(true);  // at once, not at the next tick
}

void MainWindow::OnExportClicked() {
  exporting_ = true;
  ExportNicknames(hwnd_, dialog_, nickname::ExportText);
  exporting_ = false;
  listView_.Show(true);
}

bool MainWindow::PreTranslateMessage(const MSG& message) {
  if (!hwnd_ || (message.hwnd != hwnd_ && !IsChild(hwnd_, message.hwnd))) return false;
  // F10 opens the program menu; Shift+F10 is left to the list, for its own menu.
  if (message.message == WM_SYSKEYDOWN && message.wParam == VK_F10 && GetKeyState(VK_SHIFT) >= 0) {
    ShowProgramMenu();
    return true;
  }
  if (message.message != WM_KEYDOWN || message.hwnd == hwnd_) return false;
  if (message.wParam == VK_RETURN || message.wParam == VK_ESCAPE) return true;
  if (message.wParam != VK_TAB) return false;
  // The Tab order of the layout, wrapping, skipping hidden and disabled controls.
  auto table = MainWindowControls();
  std::vector<HWND> order;
  for (int position = 1;; ++position) {
    int found = -1;
    for (std::size_t i = 0; i < table.size(); ++i) {
      if (table[i].tabOrder == position) found = static_cast<int>(i);
    }
    if (found < 0) break;
    order.push_back(controls_[found]);
  }
  HWND focus = GetFocus();
  int current = -1;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (order[i] == focus || IsChild(order[i], focus)) current = static_cast<int>(i);
  }
  int step = (GetKeyState(VK_SHIFT) & 0x8000) ? -1 : 1;
  int count = static_cast<int>(order.size());
  for (int tried = 1; tried <= count; ++tried) {
    HWND next = order[((current < 0 ? (step > 0 ? -1 : 0) : current) + step * tried + count * 2) % count];
    if (IsWindowVisible(next) && IsWindowEnabled(next)) {
      SetFocus(next);
      if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(next, EM_SETSEL, 0, -1);
      break;
    }
  }
  return true;
}

}  // namespace shell
