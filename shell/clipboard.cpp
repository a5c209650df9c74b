#include "clipboard.h"

#include <cstring>

namespace shell {

bool PutTextOnClipboard(HWND owner, std::wstring_view text) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  if (!memory) return false;
  auto* copy = static_cast<wchar_t*>(GlobalLock(memory));
  std::memcpy(copy, text.data(), text.size() * sizeof(wchar_t));
  copy[text.size()] = L'\0';
  GlobalUnlock(memory);
  // Another program may hold the clipboard for a moment.
  bool opened = false;
  for (int attempt = 0; attempt < 20 && !opened; ++attempt) {
    opened = OpenClipboard(owner);
    if (!opened) Sleep(10);
  }
  bool placed = opened && EmptyClipboard() && SetClipboardData(CF_UNICODETEXT, memory);
  if (opened) CloseClipboard();
  if (!placed) GlobalFree(memory);  // once placed, the clipboard owns it
  return placed;
}

}  // namespace shell
