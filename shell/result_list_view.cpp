#include "result_list_view.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <new>
#include <string>

#include "clipboard.h"
#include "codepage936.h"
#include "layout.h"
#include "messages.h"
#include "resource.h"
#include "strings.h"
#include "text.h"

namespace shell {

namespace {

void PutOrTell(HWND owner, std::wstring_view text) {
  if (!PutTextOnClipboard(owner, text)) Tell(owner, Text(IDS_CLIPBOARD_BUSY));
}

constexpr UINT_PTR kTipTimer = 1;

}  // namespace

void ResultListView::Attach(HWND list) {
  list_ = list;
  tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0,
                         0, 0, 0, list, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (tip_) {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE;
    tool.hwnd = list;
    tool.uId = reinterpret_cast<UINT_PTR>(list);
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  SetWindowSubclass(list, ListProc, 1, reinterpret_cast<DWORD_PTR>(this));
}

ResultListView::~ResultListView() {
  if (tip_) DestroyWindow(tip_);
}

void ResultListView::ShowReadings(bool shown) {
  readings_ = shown;
  HideTip();
}

std::wstring ResultListView::ReadingOf(std::size_t row) {
  std::vector<nickname::ReadingMark> marks;
  auto copied = rows_.Copy(row, row, &marks);
  if (copied.empty() || copied[0][1].empty()) return {};
  if (!reader_)
    reader_ = std::make_unique<results::PinyinReader>(results::PinyinStyle::Marks, false,
                                                      std::vector<std::uint16_t>{});
  const std::string& nickname = copied[0][1];
  std::string reading(reader_->MaxSize(nickname.size(), 1), '\0');
  reading.resize(
      static_cast<std::size_t>(reader_->Write(nickname, marks[0], reading.data()) - reading.data()));
  return platform::Utf16FromCodePage(platform::kUtf8CodePage, reading);
}

LRESULT CALLBACK ResultListView::ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                          DWORD_PTR data) {
  auto* self = reinterpret_cast<ResultListView*>(data);
  switch (message) {
    case WM_MOUSEMOVE:
      self->OnPointer(lParam);
      break;
    case WM_MOUSELEAVE:
    case WM_MOUSEWHEEL:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_KEYDOWN:
      self->HideTip();
      break;
    case WM_TIMER:
      if (wParam != kTipTimer) break;
      KillTimer(list, kTipTimer);
      self->ShowTip();
      return 0;
    case WM_NCDESTROY:
      RemoveWindowSubclass(list, ListProc, 1);
      break;
  }
  return DefSubclassProc(list, message, wParam, lParam);
}

// The pointer over the list: over another row than before, the tip goes, and comes back for the
// new row once the pointer rests there.
void ResultListView::OnPointer(LPARAM where) {
  if (!readings_ || !tip_) return;
  TRACKMOUSEEVENT leave{sizeof leave, TME_LEAVE, list_, 0};
  TrackMouseEvent(&leave);
  LVHITTESTINFO hit{};
  hit.pt = {GET_X_LPARAM(where), GET_Y_LPARAM(where)};
  int row = ListView_SubItemHitTest(list_, &hit);
  if (row == tipRow_) return;
  HideTip();
  tipRow_ = row;
  if (row >= 0) SetTimer(list_, kTipTimer, kTipDelayMs, nullptr);
}

void ResultListView::ShowTip() {
  if (!readings_ || tipRow_ < 0) return;
  std::wstring reading = ReadingOf(static_cast<std::size_t>(tipRow_));
  if (reading.empty()) return;
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = list_;
  tool.uId = reinterpret_cast<UINT_PTR>(list_);
  tool.lpszText = reading.data();
  SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  // Under the row, at the pointer.
  RECT area{};
  ListView_GetItemRect(list_, tipRow_, &area, LVIR_BOUNDS);
  POINT at{};
  GetCursorPos(&at);
  POINT below{0, area.bottom};
  ClientToScreen(list_, &below);
  SendMessageW(tip_, TTM_TRACKPOSITION, 0, MAKELPARAM(at.x, below.y + 2));
  SendMessageW(tip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
}

void ResultListView::HideTip() {
  if (!tip_) return;
  KillTimer(list_, kTipTimer);
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = list_;
  tool.uId = reinterpret_cast<UINT_PTR>(list_);
  SendMessageW(tip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
  tipRow_ = -1;
}

// Telling the list view its count redraws its scroll bar and moves its header, which costs
// the better part of a timer tick on a busy machine: while new rows only land below the view,
// the count follows every kRowsCountMs instead of every tick.
void ResultListView::Show(bool now) {
  if (rows_.TakeChanged()) pending_ = true;
  if (!pending_ || !list_) return;
  std::uint32_t clears = rows_.clears();  // before the count: a clear in between shows next time
  int count = static_cast<int>(rows_.size());
  bool fresh = clears != shownClears_ || count < shownCount_;
  int top = ListView_GetTopIndex(list_);
  int bottom = top + ListView_GetCountPerPage(list_);  // the last row at least partly in view
  DWORD tick = GetTickCount();
  if (!now && !fresh && shownCount_ - 1 > bottom && tick - shownAt_ < kRowsCountMs) return;
  cache_.clear();
  ListView_SetItemCountEx(list_, count, LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
  if (fresh) {
    InvalidateRect(list_, nullptr, FALSE);
  } else {
    // From the last row shown: its cells may have been set since.
    int first = std::max(shownCount_ - 1, top);
    int last = std::min(count - 1, bottom);
    if (first <= last) ListView_RedrawItems(list_, first, last);
  }
  shownCount_ = count;
  shownClears_ = clears;
  shownAt_ = tick;
  pending_ = false;
}

void ResultListView::OnCacheHint(const NMLVCACHEHINT& hint) {
  cache_.clear();
  if (hint.iFrom < 0 || hint.iTo < hint.iFrom) return;
  cacheFirst_ = static_cast<std::size_t>(hint.iFrom);
  cacheClears_ = rows_.clears();  // before the copy: a clear in between makes the copy stale
  for (auto& row : rows_.Copy(cacheFirst_, static_cast<std::size_t>(hint.iTo))) {
    auto& shown = cache_.emplace_back();
    for (std::size_t column = 0; column < row.size(); ++column)
      shown[column] = platform::Utf16FromGbk(row[column]);
  }
}

void ResultListView::OnGetDisplayInfo(NMLVDISPINFOW& info) {
  LVITEMW& item = info.item;
  if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0 || item.iItem < 0) return;
  auto row = static_cast<std::size_t>(item.iItem);
  std::wstring text;
  // The cache holds rows of the list as it was when they were copied: after a clear, the rows
  // themselves are asked, until the view has caught up.
  if (cacheClears_ == rows_.clears() && row >= cacheFirst_ && row - cacheFirst_ < cache_.size() &&
      item.iSubItem >= 0 && item.iSubItem < run::ResultRows::kColumns) {
    text = cache_[row - cacheFirst_][static_cast<std::size_t>(item.iSubItem)];
  } else {
    text = platform::Utf16FromGbk(rows_.Cell(row, item.iSubItem));
  }
  std::size_t length = text.copy(item.pszText, static_cast<std::size_t>(item.cchTextMax) - 1);
  item.pszText[length] = L'\0';
}

void ResultListView::OnKeyDown(HWND owner, const NMLVKEYDOWN& key) {
  if (key.wVKey == 'C' && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0) {
    int selected = ListView_GetNextItem(list_, -1, LVNI_SELECTED);
    if (selected >= 0) CopyNickname(owner, selected);
  }
}

void ResultListView::OnContextMenu(HWND owner, LPARAM where) {
  POINT at{GET_X_LPARAM(where), GET_Y_LPARAM(where)};
  int row = -1;
  if (where == -1) {
    row = ListView_GetNextItem(list_, -1, LVNI_SELECTED);
    RECT area{};
    if (row < 0 || !ListView_GetItemRect(list_, row, &area, LVIR_LABEL)) GetClientRect(list_, &area);
    at = {area.left, area.bottom};
    ClientToScreen(list_, &at);
  } else {
    // Any cell of the row counts: a plain hit test finds only the first column's.
    LVHITTESTINFO hit{};
    hit.pt = at;
    ScreenToClient(list_, &hit.pt);
    row = ListView_SubItemHitTest(list_, &hit);
    if (row >= 0) {
      ListView_SetItemState(list_, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
  }
  HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_LIST_MENU));
  if (!menu) return;
  HMENU items = GetSubMenu(menu, 0);
  EnableMenuItem(items, IDM_COPY_NICKNAME, row >= 0 ? MF_ENABLED : MF_GRAYED);
  EnableMenuItem(items, IDM_COPY_ALL_NICKNAMES, ListView_GetItemCount(list_) > 0 ? MF_ENABLED : MF_GRAYED);
  int command =
      TrackPopupMenu(items, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, owner, nullptr);
  DestroyMenu(menu);
  if (command == IDM_COPY_NICKNAME) CopyNickname(owner, row);
  if (command == IDM_COPY_ALL_NICKNAMES) CopyAllNicknames(owner);
}

void ResultListView::CopyNickname(HWND owner, int row) {
  if (row < 0) return;
  PutOrTell(owner, platform::Utf16FromGbk(rows_.Cell(static_cast<std::size_t>(row), 1)));
}

void ResultListView::CopyAllNicknames(HWND owner) {
  int count = ListView_GetItemCount(list_);
  if (count <= 0) return;
  if (count > kCopyAllLimit) {
    Tell(owner, Text(IDS_COPY_TOO_MANY, {Number(count), Number(kCopyAllLimit)}));
    return;
  }
  if (count > kCopyAllAskAbove &&
      Tell(owner, Text(IDS_COPY_ASK, {Number(count)}), MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
    return;
  }
  // In slices, so that the rows' lock is never held for long while a run adds to them.
  static const std::wstring kBreak(nickname::kNicknameBreak.begin(), nickname::kNicknameBreak.end());
  std::wstring text;
  std::size_t lines = 0;
  try {
    constexpr std::size_t kSlice = 65536;
    for (std::size_t first = 0; first < static_cast<std::size_t>(count); first += kSlice) {
      std::size_t last = std::min(first + kSlice, static_cast<std::size_t>(count)) - 1;
      for (const auto& row : rows_.Copy(first, last)) {
        if (lines++ > 0) text += kBreak;  // an empty nickname keeps its line
        text += platform::Utf16FromGbk(row[1]);
        // Checked as the text grows: a slice of the longest nicknames would need gigabytes.
        if (text.size() > kCopyAllMaxCharacters) {
          Tell(owner, Text(IDS_COPY_TOO_LONG, {Number(kCopyAllMaxCharacters)}));
          return;
        }
      }
    }
  } catch (const std::bad_alloc&) {
    Tell(owner, Text(IDS_COPY_NO_MEMORY));
    return;
  }
  PutOrTell(owner, text);
}

}  // namespace shell
