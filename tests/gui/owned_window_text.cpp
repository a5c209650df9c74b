// Writes what a window that another window owns says, as UTF-8: the black-box tests read with it
// the texts of the program's message boxes and dialogs, which X only shows as pictures.
// Usage: owned_window_text TITLE
// Finds the first visible top-level window titled TITLE that has an owner (a message box or a
// dialog, not the main window it belongs to), and writes the text of each of its Static and Edit
// controls, in their order, each on a line of its own (line breaks inside a text as LF). Exit
// code 1 when there is no such window.
#include <windows.h>

#include <string>

namespace {

struct Search {
  const wchar_t* title;
  HWND found = nullptr;
};

std::wstring TextOf(HWND window) {
  // Asked by message, not GetWindowTextW: another process's Edit control answers only that way.
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length)) return {};
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                           SMTO_ABORTIFHUNG, 2000, &copied))
    return {};
  text.resize(copied);
  return text;
}

BOOL CALLBACK FindOwned(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  if (!IsWindowVisible(window) || !GetWindow(window, GW_OWNER)) return TRUE;
  wchar_t title[256] = {};
  GetWindowTextW(window, title, 256);
  if (std::wstring(title) != search->title) return TRUE;
  search->found = window;
  return FALSE;
}

BOOL CALLBACK AddText(HWND child, LPARAM data) {
  wchar_t name[16] = {};
  GetClassNameW(child, name, 16);
  if (lstrcmpiW(name, L"Static") != 0 && lstrcmpiW(name, L"Edit") != 0) return TRUE;
  std::wstring text = TextOf(child);
  if (text.empty()) return TRUE;
  auto* texts = reinterpret_cast<std::wstring*>(data);
  for (wchar_t c : text) {
    if (c != L'\r') texts->push_back(c);
  }
  texts->push_back(L'\n');
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  Search search{argv[1]};
  EnumWindows(FindOwned, reinterpret_cast<LPARAM>(&search));
  if (!search.found) return 1;
  std::wstring texts;
  EnumChildWindows(search.found, AddText, reinterpret_cast<LPARAM>(&texts));
  std::string utf8;
  int size = WideCharToMultiByte(CP_UTF8, 0, texts.data(), static_cast<int>(texts.size()), nullptr, 0, nullptr, nullptr);
  utf8.resize(static_cast<std::size_t>(size > 0 ? size : 0));
  if (size > 0) WideCharToMultiByte(CP_UTF8, 0, texts.data(), static_cast<int>(texts.size()), utf8.data(), size, nullptr, nullptr);
  DWORD written = 0;
  return WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr) &&
                 written == utf8.size()
             ? 0
             : 1;
}
