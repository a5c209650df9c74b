// Compiled with -fexec-charset=GBK: the texts below are GBK bytes.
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

namespace shell {

namespace {

enum MenuCommand { kCopyNickname = 1, kCopyAllNicknames };

int Tell(HWND owner, const std::string& gbkText, UINT kind) {
  return MessageBoxW(owner, platform::Utf16FromGbk(gbkText).c_str(),
                     platform::Utf16FromGbk(kMainWindow.title).c_str(), kind);
}

void PutOrTell(HWND owner, std::wstring_view text) {
  if (!PutTextOnClipboard(owner, text)) {
    Tell(owner, "剪贴板正被其他程序使用，昵称未能复制，请稍后再试。", MB_OK | MB_ICONWARNING);
  }
}

}  // namespace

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
  if (row >= cacheFirst_ && row - cacheFirst_ < cache_.size() && item.iSubItem >= 0 &&
      item.iSubItem < results::ResultRows::kColumns) {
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
  HMENU menu = CreatePopupMenu();
  if (!menu) return;
  int count = ListView_GetItemCount(list_);
  AppendMenuW(menu, MF_STRING | (row >= 0 ? 0 : MF_GRAYED), kCopyNickname,
              platform::Utf16FromGbk("复制昵称").c_str());
  AppendMenuW(menu, MF_STRING | (count > 0 ? 0 : MF_GRAYED), kCopyAllNicknames,
              platform::Utf16FromGbk("复制全部昵称").c_str());
  int command =
      TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, owner, nullptr);
  DestroyMenu(menu);
  if (command == kCopyNickname) CopyNickname(owner, row);
  if (command == kCopyAllNicknames) CopyAllNicknames(owner);
}

void ResultListView::CopyNickname(HWND owner, int row) {
  if (row < 0) return;
  PutOrTell(owner, platform::Utf16FromGbk(rows_.Cell(static_cast<std::size_t>(row), 1)));
}

void ResultListView::CopyAllNicknames(HWND owner) {
  int count = ListView_GetItemCount(list_);
  if (count <= 0) return;
  std::string counted = std::to_string(count);
  if (count > kCopyAllLimit) {
    Tell(owner,
         "列表中有 " + counted + " 个昵称，一次最多复制 " + std::to_string(kCopyAllLimit) +
             " 个。\r\n请用“导出昵称”把它们保存到文件。",
         MB_OK | MB_ICONWARNING);
    return;
  }
  if (count > kCopyAllAskAbove && Tell(owner, "将把 " + counted + " 行昵称复制到剪贴板，继续吗？",
                                       MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
    return;
  }
  // In slices, so that the rows' lock is never held for long while a run adds to them.
  std::wstring text;
  std::size_t lines = 0;
  try {
    constexpr std::size_t kSlice = 65536;
    for (std::size_t first = 0; first < static_cast<std::size_t>(count); first += kSlice) {
      std::size_t last = std::min(first + kSlice, static_cast<std::size_t>(count)) - 1;
      for (const auto& row : rows_.Copy(first, last)) {
        if (lines++ > 0) text += L"\r\n";  // an empty nickname keeps its line
        text += platform::Utf16FromGbk(row[1]);
        // Checked as the text grows: a slice of the longest nicknames would need gigabytes.
        if (text.size() > kCopyAllMaxCharacters) {
          Tell(owner,
               "这些昵称太长，一次最多复制 " + std::to_string(kCopyAllMaxCharacters) +
                   " 个字。\r\n请用“导出昵称”把它们保存到文件。",
               MB_OK | MB_ICONWARNING);
          return;
        }
      }
    }
  } catch (const std::bad_alloc&) {
    Tell(owner, "内存不足，昵称未能复制。", MB_OK | MB_ICONWARNING);
    return;
  }
  PutOrTell(owner, text);
}

}  // namespace shell
