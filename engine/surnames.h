// Surname pickers over the three tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "random.h"
#include "surname_tables.h"

namespace nickname {

// An array of table entries, empty until its first pick splits the table at spaces.
class SurnameArray {
 public:
  explicit SurnameArray(std::string_view table) : table_(table) {}

  // Fills the array on first use, seeds the calling thread's generator, then draws entries
  // until one is not empty and returns a copy of it.
  std::string Pick();
  std::size_t size();
  // Releases the entries; the next pick splits the table again.
  void Release();
  // Replaces the entries (for tests of the draw loop).
  void Assign(std::vector<std::string> entries);

 private:
  void Fill(std::vector<std::string> entries);

  std::mutex mutex_;
  std::string_view table_;
  std::vector<std::string> entries_;
  bool hasNonEmptyEntry_ = false;
};

extern SurnameArray CompoundSurnames;
extern SurnameArray CommonCompoundSurnames;

// The character of SingleSurnameText that a draw r (0 to 32767) picks: the odd byte position
// OddFromDraw(1 + r mod 814), so 赵 is one draw in 814, 公 three, every other character two.
inline std::string_view SingleSurnameFromDraw(std::uint32_t r) {
  // SingleSurnameText holds 814 bytes; p is odd, so p - 1 starts a whole character.
  std::int32_t p = OddFromDraw(RangeFromDraw(r, 1, 814), 814);
  return std::string_view(SingleSurnameText.data() + (p - 1), 2);
}
// One two-byte character of SingleSurnameText, at an odd byte position drawn from the clock.
std::string PickSingleSurname();
std::string PickCompoundSurname();
std::string PickCommonCompoundSurname();

}  // namespace nickname
