// The surname tables as heads are drawn from them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "random.h"
#include "recipe.h"
#include "surname_tables.h"

namespace nickname {

// The entries of a head kind's table: for single surnames each character of SingleSurnameText
// in order (于, 柯 and 郁 twice); for the compound kinds the table split at spaces, 433 and 84
// entries, some of them longer than two characters where the table lacks a space. None for the
// other heads. Split once, on first use, and kept for the life of the process.
std::span<const std::string> SurnameEntries(HeadKind head);

// The character of SingleSurnameText that a draw r (0 to 32767) picks: the odd byte position
// OddFromDraw(1 + r mod 814), so 赵 is one draw in 814, 公 three, every other character two.
inline std::string_view SingleSurnameFromDraw(std::uint32_t r) {
  // SingleSurnameText holds 814 bytes; p is odd, so p - 1 starts a whole character.
  std::int32_t p = OddFromDraw(RangeFromDraw(r, 1, 814), 814);
  return std::string_view(SingleSurnameText.data() + (p - 1), 2);
}

// Draws entries of a compound table: entry 1 + r mod n (counted from 1) for a draw r, as
// RandomInRange(1, n) gives it, one entry needing no draw; drawn again from the next draw while
// the entry is barred: empty, or holding an excluded character. With every entry barred a pick
// gives the empty text.
class EntryPicker {
 public:
  explicit EntryPicker(std::span<const std::string> entries, const std::vector<std::uint16_t>& excluded = {});

  template <class Draw>
  std::string_view Pick(Draw next) const {
    if (!any_) return {};
    for (;;) {
      std::size_t i = entries_.size() == 1 ? 0 : index_(next());
      if (barred_.empty() || !barred_[i]) return entries_[i];
    }
  }
  std::size_t longest() const { return longest_; }  // bytes of the longest entry

 private:
  std::span<const std::string> entries_;
  DrawModulus index_;
  std::vector<char> barred_;  // by entry; empty when none is barred
  bool any_ = false;          // an entry is not barred
  std::size_t longest_ = 0;
};

}  // namespace nickname
