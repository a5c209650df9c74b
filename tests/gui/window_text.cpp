// Writes what the program's windows say, as UTF-8: the black-box tests read with it the texts
// that X only shows as pictures.
// Usage:
//   window_text TITLE          the first visible top-level window titled TITLE that has an owner
//                              (a message box or a dialog, not the main window it belongs to):
//                              the text of each of its Static and Edit controls, in their order,
//                              each on a line of its own
//   window_text --at X,Y...    for each point of the screen, the text of the control there (an
//                              edit box the test has typed or pasted into), each on a line
//   window_text --foreground   the title of the foreground window, the one whose thread the
//                              keyboard's keys go to
//   window_text --activate TITLE
//                              makes the visible top-level window titled TITLE that has no owner
//                              (a program's main window) the foreground window, as a window
//                              manager does when it gives a window the keyboard; writes nothing
//   window_text --clipboard    the text on the Windows clipboard, byte for byte (its CR LF too):
//                              what a Windows program pasting would get
// Line breaks inside a text come as LF, but for the clipboard's. Exit code 1 when there is no such
// window, control or text.
#include <windows.h>

#include <cwchar>
#include <string>

namespace {

struct Search {
  const wchar_t* title;
  bool owned;  // a window that has an owner (a box or dialog), or one that has none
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

void AddLine(const std::wstring& text, std::wstring& texts) {
  for (wchar_t c : text) {
    if (c != L'\r') texts.push_back(c);
  }
  texts.push_back(L'\n');
}

BOOL CALLBACK Find(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  if (!IsWindowVisible(window) || (GetWindow(window, GW_OWNER) != nullptr) != search->owned) return TRUE;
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
  if (!text.empty()) AddLine(text, *reinterpret_cast<std::wstring*>(data));
  return TRUE;
}

bool OwnedWindowTexts(const wchar_t* title, std::wstring& texts) {
  Search search{title, true};
  EnumWindows(Find, reinterpret_cast<LPARAM>(&search));
  if (!search.found) return false;
  EnumChildWindows(search.found, AddText, reinterpret_cast<LPARAM>(&texts));
  return true;
}

// "X,Y" of the screen: the text of the control there.
bool TextAt(const wchar_t* point, std::wstring& texts) {
  POINT at{};
  if (swscanf(point, L"%ld,%ld", &at.x, &at.y) != 2) return false;
  HWND control = WindowFromPoint(at);
  if (!control) return false;
  AddLine(TextOf(control), texts);
  return true;
}

// The clipboard's text, as it is; false when it has none.
bool ClipboardText(std::wstring& text) {
  bool opened = false;
  for (int attempt = 0; attempt < 50 && !opened; ++attempt) {  // the program may hold it a moment
    opened = OpenClipboard(nullptr);
    if (!opened) Sleep(20);
  }
  if (!opened) return false;
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  const auto* held = data ? static_cast<const wchar_t*>(GlobalLock(data)) : nullptr;
  if (held) {
    text = held;
    GlobalUnlock(data);
  }
  CloseClipboard();
  return held != nullptr;
}

bool Write(const std::wstring& texts) {
  std::string utf8;
  int size = WideCharToMultiByte(CP_UTF8, 0, texts.data(), static_cast<int>(texts.size()), nullptr, 0,
                                 nullptr, nullptr);
  utf8.resize(static_cast<std::size_t>(size > 0 ? size : 0));
  if (size > 0)
    WideCharToMultiByte(CP_UTF8, 0, texts.data(), static_cast<int>(texts.size()), utf8.data(), size, nullptr,
                        nullptr);
  DWORD written = 0;
  return WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), utf8.data(), static_cast<DWORD>(utf8.size()), &written,
                   nullptr) &&
         written == utf8.size();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::wstring texts;
  if (argc == 3 && std::wstring(argv[1]) == L"--activate") {
    Search search{argv[2], false};
    EnumWindows(Find, reinterpret_cast<LPARAM>(&search));
    return search.found && SetForegroundWindow(search.found) ? 0 : 1;
  }
  if (argc == 2 && std::wstring(argv[1]) == L"--clipboard") {
    if (!ClipboardText(texts)) return 1;
  } else if (argc == 2 && std::wstring(argv[1]) == L"--foreground") {
    HWND foreground = GetForegroundWindow();
    if (!foreground) return 1;
    AddLine(TextOf(foreground), texts);
  } else if (argc >= 3 && std::wstring(argv[1]) == L"--at") {
    for (int i = 2; i < argc; ++i) {
      if (!TextAt(argv[i], texts)) return 1;
    }
  } else if (argc == 2) {
    if (!OwnedWindowTexts(argv[1], texts)) return 1;
  } else {
    return 2;
  }
  return Write(texts) ? 0 : 1;
}
