// MainWindow's program menu, under 菜单: the characters' pool, bodies of words, surnames by
// population, the blocklist and the built-in one, no repeats, readings, the CSV export and what
// the program is. Its choices last
// while the program runs.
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

// The program menu's commands, one row each: a choice among the pools (a radio bullet on the
// chosen one), a switch (a check mark while on; its action, when it has one, follows each turn)
// or an action. The rows drive both the marks the menu shows and what a command does.
struct MenuCommand {
  enum class Kind { Choice, Switch, Action };
  int id;
  Kind kind;
  nickname::CharPool pool = nickname::CharPool::Default;  // what a choice chooses
  bool MainWindow::Choices::*flag = nullptr;              // what a switch turns
  void (MainWindow::*action)() = nullptr;                 // what an action does
};
using Kind = MenuCommand::Kind;
constexpr MenuCommand kMenuCommands[] = {
    {IDM_POOL_DEFAULT, Kind::Choice, nickname::CharPool::Default},
    {IDM_POOL_COMMON, Kind::Choice, nickname::CharPool::Common},
    {IDM_POOL_GB2312, Kind::Choice, nickname::CharPool::Gb2312},
    {IDM_POOL_NAMES, Kind::Choice, nickname::CharPool::GivenNames},
    {IDM_POOL_MALE_NAMES, Kind::Choice, nickname::CharPool::MaleNames},
    {IDM_POOL_FEMALE_NAMES, Kind::Choice, nickname::CharPool::FemaleNames},
    {IDM_WORD_BODIES, Kind::Switch, {}, &MainWindow::Choices::wordBodies},
    {IDM_SURNAME_SHARES, Kind::Switch, {}, &MainWindow::Choices::surnameShares},
    {IDM_BLOCKLIST, Kind::Action, {}, nullptr, &MainWindow::OnBlocklistChosen},
    {IDM_CLEAN, Kind::Switch, {}, &MainWindow::Choices::clean, &MainWindow::OnCleanSwitched},
    {IDM_UNIQUE, Kind::Switch, {}, &MainWindow::Choices::unique},
    {IDM_READINGS, Kind::Switch, {}, &MainWindow::Choices::readings},
    {IDM_EXPORT_CSV, Kind::Action, {}, nullptr, &MainWindow::OnExportCsvChosen},
    {IDM_ABOUT, Kind::Action, {}, nullptr, &MainWindow::OnAboutChosen},
};
// Every pool has one row, and no command two.
constexpr bool EveryPoolOnce() {
  for (nickname::CharPool pool : nickname::kCharPools) {
    if (std::count_if(std::begin(kMenuCommands), std::end(kMenuCommands),
                      [pool](const MenuCommand& c) { return c.kind == Kind::Choice && c.pool == pool; }) != 1)
      return false;
  }
  return std::count_if(std::begin(kMenuCommands), std::end(kMenuCommands), [](const MenuCommand& c) {
           return c.kind == Kind::Choice;
         }) == static_cast<std::ptrdiff_t>(nickname::kCharPools.size());
}
static_assert(EveryPoolOnce(), "a menu choice for every pool, and one only");
constexpr bool CommandsOnce() {
  for (const MenuCommand& a : kMenuCommands) {
    if (std::count_if(std::begin(kMenuCommands), std::end(kMenuCommands),
                      [&a](const MenuCommand& b) { return b.id == a.id; }) != 1)
      return false;
  }
  return true;
}
static_assert(CommandsOnce(), "a row for each command, and one only");

// Shows a choice's radio bullet, or a switch's check mark, as the choices stand. A pool is
// greyed while bodies are made of words, which take no pool.
void Mark(HMENU menu, const MenuCommand& command, const MainWindow::Choices& choices) {
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_FTYPE | MIIM_STATE;
  if (!GetMenuItemInfoW(menu, static_cast<UINT>(command.id), FALSE, &item)) return;
  bool on = command.kind == Kind::Choice ? choices.pool == command.pool : choices.*command.flag;
  if (command.kind == Kind::Choice) item.fType |= MFT_RADIOCHECK;
  item.fState = on ? (item.fState | MFS_CHECKED) : (item.fState & ~MFS_CHECKED);
  if (command.kind == Kind::Choice && choices.wordBodies) item.fState |= MFS_GRAYED;
  SetMenuItemInfoW(menu, static_cast<UINT>(command.id), FALSE, &item);
}

}  // namespace

void MainWindow::ShowProgramMenu() {
  HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_PROGRAM_MENU));
  if (!menu) return;
  HMENU items = GetSubMenu(menu, 0);
  for (const MenuCommand& command : kMenuCommands) {
    if (command.kind != Kind::Action) Mark(items, command, choices_);
  }
  // Under the button, its left edge at the button's. (OnMenuIdle keeps the button's tooltip off it.)
  RECT button{};
  GetWindowRect(Control(ControlId::菜单), &button);
  int command = TrackPopupMenu(items, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, button.left,
                               button.bottom, 0, hwnd_, nullptr);
  DestroyMenu(menu);
  if (command) OnProgramMenuCommand(command);
}

// A menu of the window waits for the user. A tooltip that the pointer's last rest on a title-strip
// button timed would now stand over the menu's first item: it goes.
void MainWindow::OnMenuIdle() {
  if (tooltip_ && IsWindowVisible(tooltip_)) SendMessageW(tooltip_, TTM_POP, 0, 0);
}

std::vector<int> MainWindow::ProgramMenuCommands() {
  std::vector<int> ids;
  for (const MenuCommand& command : kMenuCommands) ids.push_back(command.id);
  return ids;
}

void MainWindow::OnProgramMenuCommand(int id) {
  for (const MenuCommand& command : kMenuCommands) {
    if (command.id != id) continue;
    switch (command.kind) {
      case Kind::Choice:
        choices_.pool = command.pool;
        break;
      case Kind::Switch:
        choices_.*command.flag = !(choices_.*command.flag);
        if (command.action) (this->*command.action)();
        break;
      case Kind::Action:
        (this->*command.action)();
        break;
    }
  }
}

void MainWindow::OnExportCsvChosen() {
  exporting_ = true;
  ExportCsv(hwnd_, csvDialog_, rows_,
            static_cast<std::size_t>(std::max(ListView_GetItemCount(Control(ControlId::超级列表框1)), 0)),
            listView_.readingsShown());
  exporting_ = false;
  listView_.Show(true);
}

void MainWindow::OnBlocklistChosen() {
  BlocklistTexts texts = choices_.blocklist;
  if (!BlocklistDialog::Show(hwnd_, texts, choices_.clean)) return;
  choices_.blocklist = std::move(texts);
  OnCleanSwitched();
}

// What a run blocks, read anew: the blocklist, and the built-in list while it is on.
void MainWindow::OnCleanSwitched() {
  Blocklist blocked = BlockedIn(choices_.blocklist, false, choices_.clean);
  choices_.blocked = std::move(blocked.codes);
  choices_.words = std::move(blocked.words);
}

// The release version, the same as the program file's properties give, and where the character
// data comes from, under its licence.
void MainWindow::OnAboutChosen() {
  MessageBoxW(hwnd_, Text(IDS_ABOUT, {NICKNAME_VERSION_TEXT}).c_str(), Text(IDS_ABOUT_CAPTION).c_str(),
              MB_OK | MB_ICONINFORMATION);
}

}  // namespace shell
