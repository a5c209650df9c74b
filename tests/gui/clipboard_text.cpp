// Writes the text on the Windows clipboard to standard output as UTF-8, byte for byte: the
// black-box tests read with it what a Windows program pasting would get, line breaks included
// (Wine hands the text to X with CR LF turned into LF). Exit code 1 when there is no text.
#include <windows.h>

#include <string>

int main() {
  bool opened = false;
  for (int attempt = 0; attempt < 50 && !opened; ++attempt) {  // the program may hold it a moment
    opened = OpenClipboard(nullptr);
    if (!opened) Sleep(20);
  }
  if (!opened) return 1;
  std::string utf8;
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  const auto* text = data ? static_cast<const wchar_t*>(GlobalLock(data)) : nullptr;
  if (text) {
    int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size > 0) {
      utf8.resize(static_cast<std::size_t>(size));
      WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
      utf8.pop_back();  // the terminating zero
    }
    GlobalUnlock(data);
  }
  CloseClipboard();
  if (!text) return 1;
  DWORD written = 0;
  return WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), utf8.data(), static_cast<DWORD>(utf8.size()), &written,
                   nullptr) &&
                 written == utf8.size()
             ? 0
             : 1;
}
