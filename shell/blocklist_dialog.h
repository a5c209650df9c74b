// The 屏蔽字 dialog: characters a nickname never holds and words it never holds anywhere, typed
// or pasted into two boxes.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lists.h"

namespace shell {

// What the dialog's boxes hold, as typed.
struct BlocklistTexts {
  std::wstring characters;  // every Han character of it is blocked
  std::wstring words;       // a word a line
};

// The blocked characters and words of the boxes, read as every blocklist is (results/lists.h):
// every Han character of the first box counts, once, and each line of the second is a word, one
// of a single character a blocked character. tooLongLine is the line of the second box that
// refuses the words, from 1 (0: none); the words after it are not read.
struct Blocklist : results::Blocklist {
  std::uint64_t tooLongLine = 0;
};
// countsOnly: the counts and the line that refuses the words, without the codes and the words.
// clean: the built-in list of what no one wants in a name blocks too (not counted).
Blocklist BlockedIn(const BlocklistTexts& texts, bool countsOnly = false, bool clean = false);

// The most the box takes, in UTF-16 units (a character beyond the Basic Multilingual Plane takes
// two): room for any real list of characters or words. A paste or typing past it is cut there,
// and the dialog says so.
inline constexpr std::size_t kBlocklistLimit = 2'000'000;

class BlocklistDialog {
 public:
  // Shows the dialog, modal to owner, with the texts in its boxes; true, with texts replaced by
  // what the boxes hold, when the user confirmed. A word longer than the longest is refused with
  // a message, and the dialog stays. clean: the built-in list blocks too, and a line says so.
  static bool Show(HWND owner, BlocklistTexts& texts, bool clean = false);

 private:
  static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  struct Shown {
    BlocklistTexts* texts;
    bool clean;
  };
  static BlocklistTexts Typed(HWND dialog);
  static void ShowCount(HWND dialog);
};

}  // namespace shell
