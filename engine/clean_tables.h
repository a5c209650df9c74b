// The built-in lists of characters and words no one wants in a name (vulgar, sexual, insulting,
// of death, disease and ill omen, of disability used as an insult), by category: an entry of one
// character is a character no nickname holds, a longer one a word no nickname holds anywhere.
// Every text is GBK. Defined in clean_tables.cpp, which scripts/gen_clean_tables.py writes from
// data/clean/. A released list never changes, so that seeded nicknames stay the same: a later
// one comes under a name of its own.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace nickname {

struct CleanCategory {
  std::string_view name;     // in English, as the data names it: "vulgar"
  std::string_view chinese;  // 粗俗
  std::span<const std::string_view> entries;
};

// The list of nickgen --clean and the window's 屏蔽不雅字词 (data/clean/clean-1.txt).
extern const std::span<const CleanCategory> kCleanList1;

// Its entries, characters and words together.
inline std::size_t CleanListSize() {
  std::size_t size = 0;
  for (const CleanCategory& category : kCleanList1) size += category.entries.size();
  return size;
}

// Whether the text (GBK) is an entry of the list: a character or a word it blocks.
inline bool CleanListHolds(std::string_view gbk) {
  for (const CleanCategory& category : kCleanList1) {
    for (std::string_view entry : category.entries) {
      if (entry == gbk) return true;
    }
  }
  return false;
}

}  // namespace nickname
