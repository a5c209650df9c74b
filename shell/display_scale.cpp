#include "display_scale.h"

#include <cstdlib>

#include "system_dlls.h"

namespace shell {

namespace {

// Asked of user32 by name: the program also runs on systems older than these calls.
template <typename Function>
Function User32Function(const char* name) {
  return platform::FunctionOf<Function>(GetModuleHandleW(L"user32.dll"), name);
}

}  // namespace

int SystemDpi() {
  static const auto getDpiForSystem = User32Function<UINT(WINAPI*)()>("GetDpiForSystem");
  if (getDpiForSystem) return static_cast<int>(getDpiForSystem());
  HDC screen = GetDC(nullptr);
  int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

int WindowDpi(HWND window) {
  static const auto getDpiForWindow = User32Function<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
  UINT dpi = getDpiForWindow && window ? getDpiForWindow(window) : 0;
  return dpi > 0 ? static_cast<int>(dpi) : SystemDpi();
}

int PictureScale(int dpi) {
  int best = 100;
  for (int scale : {100, 125, 150, 200}) {
    // Compared in 96ths of a per cent: |scale - dpi * 100 / 96| <= |best - ...|.
    if (std::abs(scale * 96 - dpi * 100) <= std::abs(best * 96 - dpi * 100)) best = scale;
  }
  return best;
}

std::string PictureName(std::string_view base, int dpi) {
  std::string name(base);
  int scale = PictureScale(dpi);
  if (scale != 100) {
    name += '_';  // appended apart: GCC 12 warns wrongly (-Wrestrict) about "_" + std::string
    name += std::to_string(scale);
  }
  return name;
}

}  // namespace shell
