/*
 * Builds the texts the user sees and shows them in message boxes. Text takes a string resource and
 * fills in its marks, Number supplies decimal arguments for it, and Tell shows the result and
 * blocks until the user answers.
 */
#include "strings.h"

#include <algorithm>

#include "codepage936.h"
#include "layout.h"

namespace shell {

std::wstring Text(UINT id, std::initializer_list<std::wstring_view> arguments) {
  const wchar_t* resource = nullptr;
  // With a buffer size of 0, LoadStringW stores a pointer to the resource itself. That text need
  // not end in a null, so the returned length bounds it; a missing entry gives an empty text.
  int length = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&resource), 0);
  std::wstring text(resource && length > 0 ? std::wstring_view(resource, static_cast<std::size_t>(length))
                                           : L"");
  std::size_t n = 1;
  for (std::wstring_view argument : arguments) {
    std::wstring mark = L"%" + std::to_wstring(n++);
    // The search resumes behind the inserted argument, so an argument "a%1" put in for %1 is not
    // expanded again, which would never end.
    for (std::size_t at = text.find(mark); at != std::wstring::npos;
         at = text.find(mark, at + argument.size()))
      text.replace(at, mark.size(), argument);
  }
  return text;
}

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(std::max(GetWindowTextLengthW(window), 0)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      std::max(GetWindowTextW(window, text.data(), static_cast<int>(text.size())), 0)));
  return text;
}

std::wstring Number(unsigned long long n) { return std::to_wstring(n); }

int Tell(HWND owner, std::wstring_view text, UINT kind) {
  return MessageBoxW(owner, std::wstring(text).c_str(), platform::Utf16FromGbk(kMainWindow.title).c_str(),
                     kind);
}

}  // namespace shell
