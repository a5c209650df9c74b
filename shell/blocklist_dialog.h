// The 屏蔽字 dialog: characters a nickname never holds and words it never holds anywhere, typed
// or pasted into two boxes.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "blocked_words.h"

namespace shell {

// What the dialog's boxes hold, as typed.
struct BlocklistTexts {
  std::wstring characters;  // every Han character of it is blocked
  std::wstring words;       // a word a line
};

// The blocked characters and words of the boxes. Every Han character of the first box counts,
// once; anything else is ignored. Each line of the second, spaces and tabs around it aside, is a
// word: a word of one character is a blocked character as the first box's are (a Han character),
// a longer one is a word no nickname holds anywhere. As GBK: a character or word GBK cannot
// hold is in no nickname anyway.
struct Blocklist {
  std::vector<std::uint16_t> codes;  // the blocked characters, ascending
  std::size_t characters = 0;        // the distinct Han characters blocked
  std::size_t wordCount = 0;         // the lines of two or more characters
  std::size_t tooLongLine = 0;       // the first line longer than the longest word, from 1; 0: none
  std::shared_ptr<const nickname::BlockedWords> words;  // null when none (or countsOnly)
};
// countsOnly: the counts and the first line too long, without the codes and the words.
Blocklist BlockedIn(const BlocklistTexts& texts, bool countsOnly = false);

// The most the box takes, in UTF-16 units (a character beyond the Basic Multilingual Plane takes
// two): room for any real list of characters or words. A paste or typing past it is cut there,
// and the dialog says so.
inline constexpr std::size_t kBlocklistLimit = 2'000'000;

class BlocklistDialog {
 public:
  // Shows the dialog, modal to owner, with the texts in its boxes; true, with texts replaced by
  // what the boxes hold, when the user confirmed. A word longer than the longest is refused with
  // a message, and the dialog stays.
  static bool Show(HWND owner, BlocklistTexts& texts);

 private:
  static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  static BlocklistTexts Typed(HWND dialog);
  static void ShowCount(HWND dialog);
};

}  // namespace shell
