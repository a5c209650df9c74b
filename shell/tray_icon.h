// The window's notification-area icon.
#pragma once

#include <windows.h>

#include <string_view>

namespace shell {

// An icon made from one image of an ICO file's bytes: the one that is size pixels wide, else
// the smallest wider one, else the widest. Null when none can be made.
HICON IconFromIcoBytes(std::string_view ico, int size);

class TrayIcon {
 public:
  static constexpr UINT kId = 100;

  TrayIcon() = default;
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;
  ~TrayIcon() { Remove(); }

  // Adds the icon, the image of the ICO bytes drawn for the notification area's size, with its
  // tip (GBK, cut after 62 bytes); mouse actions on it arrive at owner as the tray message.
  // Nothing is added when no icon can be made from the bytes.
  void Add(HWND owner, std::string_view icoBytes, std::string_view gbkTip);
  void Remove();
  bool added() const { return icon_ != nullptr; }

 private:
  HWND owner_ = nullptr;
  HICON icon_ = nullptr;
};

}  // namespace shell
