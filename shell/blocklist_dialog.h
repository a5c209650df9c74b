// The 屏蔽字 dialog: characters a nickname never holds, typed or pasted into a box.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// The blocked characters of a text: every Han character of it counts, once; anything else is
// ignored. As GBK codes, ascending (a character GBK cannot hold is in no nickname anyway).
struct Blocklist {
  std::vector<std::uint16_t> codes;
  std::size_t characters = 0;  // the distinct Han characters of the text
};
Blocklist BlockedIn(std::wstring_view text);

// The most the box takes, in UTF-16 units (a character beyond the Basic Multilingual Plane takes
// two): room for any real list of characters or words. A paste or typing past it is cut there,
// and the dialog says so.
inline constexpr std::size_t kBlocklistLimit = 2'000'000;

class BlocklistDialog {
 public:
  // Shows the dialog, modal to owner, with text in its box; true, with text replaced by what
  // the box holds, when the user confirmed.
  static bool Show(HWND owner, std::wstring& text);

 private:
  static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  static void ShowCount(HWND dialog);
};

}  // namespace shell
