// Keeps the Wine desktop of a test prefix in use while the suites run. Wine starts the desktop's
// process (explorer) for the first program that needs it and ends it once no program uses the
// desktop, so every test that starts the window alone would start the desktop anew; under an
// emulated CPU on a busy machine that start at times fails ("no driver could be loaded") and the
// program's window cannot be made. Started once by scripts/wine-env.sh, this holds a window that
// no one sees (message-only) until wineserver ends it.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
  if (!window) return 1;
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}
