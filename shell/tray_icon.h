// The window's notification-area icon.
#pragma once

#include <windows.h>

#include <string_view>

namespace shell {

// An icon made from one image of an ICO file's bytes: the 16-pixel-wide one if there is
// one, else the last. Null when none can be made.
HICON IconFromIcoBytes(std::string_view ico);

class TrayIcon {
 public:
  static constexpr UINT kId = 100;

  TrayIcon() = default;
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;
  ~TrayIcon() { Remove(); }

  // Adds the icon with its tip (GBK, cut after 62 bytes); mouse actions on it arrive at owner
  // as the tray message. Nothing is added when no icon can be made from the bytes.
  void Add(HWND owner, std::string_view icoBytes, std::string_view gbkTip);
  void Remove();
  bool added() const { return icon_ != nullptr; }

 private:
  HWND owner_ = nullptr;
  HICON icon_ = nullptr;
};

}  // namespace shell
