/*
 * Carries a run's requests over to the window by three routes. Edit boxes and enabling go through
 * IdOf to the real control, so those calls wait on the thread that owns it. Check boxes are read
 * as bits of the window's mirror, without a message. Result rows go straight into the row store
 * and do not touch the list view here.
 */
#include "run_window.h"

#include "codepage936.h"
#include "main_window.h"

namespace shell {

ControlId IdOf(nickname::Control control) {
  using C = nickname::Control;
  switch (control) {
    case C::按钮_生成:
      return ControlId::按钮_生成;
    case C::编辑框_生成数:
      return ControlId::编辑框_生成数;
    case C::编辑框_指定前缀:
      return ControlId::编辑框_指定前缀;
    case C::编辑框_指定后缀:
      return ControlId::编辑框_指定后缀;
    case C::编辑框_字数1:
      return ControlId::编辑框_字数1;
    case C::编辑框_字数2:
      return ControlId::编辑框_字数2;
    case C::选择框_随机姓氏:
      return ControlId::选择框_随机姓氏;
    case C::选择框_随机复姓:
      return ControlId::选择框_随机复姓;
    case C::选择框_常用复姓:
      return ControlId::选择框_常用复姓;
    case C::选择框_指定前缀:
      return ControlId::选择框_指定前缀;
    case C::选择框_指定后缀:
      return ControlId::选择框_指定后缀;
  }
  // Reached only by a value without a case above; a control added to the enum needs its own case,
  // or it is addressed as this button.
  return ControlId::按钮_生成;
}

std::string RunWindow::ReadEditText(nickname::Control edit) {
  // Sent to the user-interface thread, which owns the box.
  HWND box = window_.Control(IdOf(edit));
  std::wstring text(static_cast<std::size_t>(std::max(GetWindowTextLengthW(box), 0)) + 1, L'\0');
  // GetWindowTextW returns the characters copied, without the terminator the extra element made
  // room for, so an empty box gives an empty string.
  text.resize(static_cast<std::size_t>(GetWindowTextW(box, text.data(), static_cast<int>(text.size()))));
  return platform::GbkFromUtf16(text);
}

bool RunWindow::IsChecked(nickname::Control box) { return (window_.checkMirror() & MirrorBit(box)) != 0; }

void RunWindow::EnableControl(nickname::Control control, bool enabled) {
  EnableWindow(window_.Control(IdOf(control)), enabled);
}

void RunWindow::ClearResultList() { window_.rows().Clear(); }
std::int32_t RunWindow::AppendResultRow() { return window_.rows().Append(); }
void RunWindow::SetResultCell(std::int32_t row, std::int32_t column, std::string_view text) {
  window_.rows().SetCell(row, column, text);
}

}  // namespace shell
