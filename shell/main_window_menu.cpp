// MainWindow's program menu, under 菜单: the characters' pool, the blocklist, no repeats,
// readings, the CSV export and what the program is. Its choices last while the program runs.
// windows.h comes first, through main_window.h.
#include "main_window.h"

// clang-format off
#include <commctrl.h>
// clang-format on

#include <algorithm>

#include "blocklist_dialog.h"
#include "resource.h"
#include "strings.h"

namespace shell {

namespace {

constexpr std::pair<int, nickname::CharPool> kPools[] = {{IDM_POOL_DEFAULT, nickname::CharPool::Default},
                                                         {IDM_POOL_COMMON, nickname::CharPool::Common},
                                                         {IDM_POOL_GB2312, nickname::CharPool::Gb2312}};

}  // namespace

void MainWindow::ShowProgramMenu() {
  HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_PROGRAM_MENU));
  if (!menu) return;
  HMENU items = GetSubMenu(menu, 0);
  for (auto [command, pool] : kPools) {
    if (pool == choices_.pool) CheckMenuRadioItem(GetSubMenu(items, 0), IDM_POOL_DEFAULT, IDM_POOL_GB2312, command, MF_BYCOMMAND);
  }
  CheckMenuItem(items, IDM_UNIQUE, MF_BYCOMMAND | (choices_.unique ? MF_CHECKED : MF_UNCHECKED));
  CheckMenuItem(items, IDM_READINGS, MF_BYCOMMAND | (choices_.readings ? MF_CHECKED : MF_UNCHECKED));
  // Under the button, its left edge at the button's. (OnMenuIdle keeps the button's tooltip off it.)
  RECT button{};
  GetWindowRect(Control(ControlId::菜单), &button);
  int command = TrackPopupMenu(items, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, button.left, button.bottom, 0,
                               hwnd_, nullptr);
  DestroyMenu(menu);
  if (command) OnProgramMenuCommand(command);
}

// A menu of the window waits for the user. A tooltip that the pointer's last rest on a title-strip
// button timed would now stand over the menu's first item: it goes.
void MainWindow::OnMenuIdle() {
  if (tooltip_ && IsWindowVisible(tooltip_)) SendMessageW(tooltip_, TTM_POP, 0, 0);
}

void MainWindow::OnProgramMenuCommand(int command) {
  for (auto [pool, chosen] : kPools) {
    if (command == pool) choices_.pool = chosen;
  }
  switch (command) {
    case IDM_BLOCKLIST:
      OnBlocklistChosen();
      break;
    case IDM_UNIQUE:
      choices_.unique = !choices_.unique;
      break;
    case IDM_READINGS:
      choices_.readings = !choices_.readings;
      break;
    case IDM_EXPORT_CSV:
      exporting_ = true;
      ExportCsv(hwnd_, csvDialog_, rows_, static_cast<std::size_t>(std::max(ListView_GetItemCount(Control(ControlId::超级列表框1)), 0)),
                listView_.readingsShown());
      exporting_ = false;
      listView_.Show(true);
      break;
    case IDM_ABOUT:
      OnAboutChosen();
      break;
  }
}

void MainWindow::OnBlocklistChosen() {
  std::wstring text = choices_.blocklistText;
  if (!BlocklistDialog::Show(hwnd_, text)) return;
  choices_.blocked = BlockedIn(text).codes;
  choices_.blocklistText = std::move(text);
}

// The release version, the same as the program file's properties give, and where the character
// data comes from, under its licence.
void MainWindow::OnAboutChosen() {
  MessageBoxW(hwnd_, Text(IDS_ABOUT, {NICKNAME_VERSION_TEXT}).c_str(), Text(IDS_ABOUT_CAPTION).c_str(),
              MB_OK | MB_ICONINFORMATION);
}

}  // namespace shell
