// The result list view: an owner-data list view that shows the result rows, brought up to
// date with them at the window's pace.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "result_rows.h"

namespace shell {

class ResultListView {
 public:
  explicit ResultListView(results::ResultRows& rows) : rows_(rows) {}

  void Attach(HWND list) { list_ = list; }
  // Brings the view up to date with the rows when they changed. Only what changed within
  // view is drawn again, and the scroll position stays. Unless now asks for it at once, the
  // count follows at a slower pace while new rows only land below the view.
  void Show(bool now);
  // The list view's questions: the text of a cell, and which rows it is about to draw.
  void OnGetDisplayInfo(NMLVDISPINFOW& info);
  void OnCacheHint(const NMLVCACHEHINT& hint);

  // Ctrl+C: the selected row's nickname to the clipboard.
  void OnKeyDown(HWND owner, const NMLVKEYDOWN& key);
  // The list's menu, 复制昵称 and 复制全部昵称: at the pointer after a right-click, which
  // selects the row under it; under the selected row when the keyboard asked (where is -1).
  void OnContextMenu(HWND owner, LPARAM where);
  // A row's nickname, or every nickname the list shows, one a line (CR LF between them), to
  // the clipboard; what goes wrong is said in a message box owned by owner. Above
  // kCopyAllAskAbove lines the user is asked first; above kCopyAllLimit lines, or
  // kCopyAllMaxCharacters characters, the copy is refused.
  void CopyNickname(HWND owner, int row);
  void CopyAllNicknames(HWND owner);
  static constexpr int kCopyAllAskAbove = 100000;
  static constexpr int kCopyAllLimit = 1000000;
  static constexpr std::size_t kCopyAllMaxCharacters = std::size_t{1} << 25;

 private:
  results::ResultRows& rows_;
  HWND list_ = nullptr;
  // What the view was last told: its row count, the rows' clear count then, and when.
  int shownCount_ = 0;
  std::uint32_t shownClears_ = 0;
  DWORD shownAt_ = 0;
  bool pending_ = false;  // the rows changed since
  // The rows the view is drawing, copied under one lock; emptied whenever the rows change.
  std::size_t cacheFirst_ = 0;
  std::vector<std::array<std::wstring, results::ResultRows::kColumns>> cache_;
};

}  // namespace shell
