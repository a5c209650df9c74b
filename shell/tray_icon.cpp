/*
 * Picks one image out of an ICO file held in memory, makes an icon of it and keeps that in the
 * notification area. A non-null icon_ marks the icon as present: Add sets it, and Remove, which
 * Add and the destructor also call, does nothing without it.
 */
#include "tray_icon.h"

#include <shellapi.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "codepage936.h"
#include "messages.h"
#include "text.h"

namespace shell {

namespace {
std::uint32_t Read32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  // Copied bytewise because an offset taken from the file need not be aligned; callers check that
  // four bytes are there.
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}
}  // namespace

HICON IconFromIcoBytes(std::string_view ico, int size) {
  if (ico.size() < 6 || ico[0] || ico[1] || ico[2] != 1 || ico[3]) return nullptr;
  std::size_t count = static_cast<unsigned char>(ico[4]) | static_cast<unsigned char>(ico[5]) << 8;
  if (count == 0 || ico.size() < 6 + 16 * count) return nullptr;
  auto widthOf = [&](std::size_t i) {
    int width = static_cast<unsigned char>(ico[6 + 16 * i]);
    // The width field is one byte, so the format writes 256 as 0.
    return width ? width : 256;
  };
  // The exact size, else the smallest wider one, else the widest: never an image made larger.
  std::size_t chosen = 0;
  for (std::size_t i = 1; i < count; ++i) {
    int best = widthOf(chosen), width = widthOf(i);
    // For size 20 and widths 16, 32, 48: 16 is too small, so 32 replaces it; 48 is not narrower
    // than 32, so 32 stays. Of equal widths the first is kept.
    bool better = best < size ? width > best : width >= size && width < best;
    if (better) chosen = i;
  }
  std::size_t entry = 6 + 16 * chosen;
  std::uint32_t bytes = Read32(ico, entry + 8);
  std::uint32_t offset = Read32(ico, entry + 12);
  // Subtracting after the offset check keeps the sum of two 32-bit file values from wrapping
  // round.
  if (offset > ico.size() || bytes > ico.size() - offset) return nullptr;
  int width = static_cast<unsigned char>(ico[entry]);
  int height = static_cast<unsigned char>(ico[entry + 1]);
  auto* image = reinterpret_cast<PBYTE>(const_cast<char*>(ico.data() + offset));
  return CreateIconFromResourceEx(image, bytes, TRUE, 0x00030000, width ? width : 256, height ? height : 256,
                                  LR_DEFAULTCOLOR);
}

void TrayIcon::Add(HWND owner, std::string_view icoBytes, std::string_view gbkTip) {
  Remove();
  icon_ = IconFromIcoBytes(icoBytes, GetSystemMetrics(SM_CXSMICON));
  if (!icon_) return;
  owner_ = owner;
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = owner;
  data.uID = kId;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = kTrayIconMessage;
  data.hIcon = icon_;
  // The tip is cut after 62 bytes, at a character boundary.
  std::size_t length = 0;
  while (length < gbkTip.size()) {
    std::size_t step = nickname::GbkCharLength(static_cast<unsigned char>(gbkTip[length]));
    // After 61 single-byte characters, a two-byte one would make 63, so the tip ends at 61.
    if (length + step > 62) break;
    length += step;
  }
  std::wstring tip = platform::Utf16FromGbk(gbkTip.substr(0, length));
  tip.copy(data.szTip, std::size(data.szTip) - 1);
  Shell_NotifyIconW(NIM_ADD, &data);
}

void TrayIcon::Remove() {
  if (!icon_) return;
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = owner_;
  data.uID = kId;
  // The owner and kId identify the icon to the shell; it is taken out there before its handle is
  // destroyed.
  Shell_NotifyIconW(NIM_DELETE, &data);
  DestroyIcon(icon_);
  icon_ = nullptr;
}

}  // namespace shell
