// The result list view: an owner-data list view that shows the result rows, brought up to
// date with them at the window's pace.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pinyin.h"
#include "result_rows.h"

namespace shell {

class ResultListView {
 public:
  explicit ResultListView(run::ResultRows& rows) : rows_(rows) {}

  // Takes the list view; its tip for readings is made then, hidden.
  void Attach(HWND list);
  ~ResultListView();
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

  // Whether the rows have readings (the run that made them was asked for them): then the pointer
  // resting on a row for kTipDelayMs shows the row's reading in a tip under it. List views have
  // info tips of their own, but not everywhere (Wine implements none): this one follows the rows.
  void ShowReadings(bool shown);
  bool readingsShown() const { return readings_; }
  // The reading of a row's nickname, read as its mark says; empty when there is none.
  std::wstring ReadingOf(std::size_t row);
  HWND readingTip() const { return tip_; }
  static constexpr UINT kTipDelayMs = 400;

 private:
  static LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                   DWORD_PTR self);
  void OnPointer(LPARAM where);
  void ShowTip();
  void HideTip();

  run::ResultRows& rows_;
  HWND list_ = nullptr;
  // What the view was last told: its row count, the rows' clear count then, and when.
  int shownCount_ = 0;
  std::uint32_t shownClears_ = 0;
  DWORD shownAt_ = 0;
  bool pending_ = false;  // the rows changed since
  // The rows the view is drawing, copied under one lock; emptied whenever the rows change.
  std::size_t cacheFirst_ = 0;
  std::uint32_t cacheClears_ = 0;  // the rows' clears when the cache was made
  std::vector<std::array<std::wstring, run::ResultRows::kColumns>> cache_;
  // The readings' tip: shown for tipRow_, the row under the pointer.
  bool readings_ = false;
  HWND tip_ = nullptr;
  int tipRow_ = -1;
  std::unique_ptr<results::PinyinReader> reader_;
};

}  // namespace shell
