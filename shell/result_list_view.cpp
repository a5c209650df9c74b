#include "result_list_view.h"

#include <commctrl.h>

#include <algorithm>

#include "codepage936.h"
#include "messages.h"

namespace shell {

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

}  // namespace shell
