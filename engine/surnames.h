// Surname pickers over the three tables.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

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

// One two-byte character of SingleSurnameText, at an odd byte position drawn from the clock.
std::string PickSingleSurname();
// The same, appended to text.
void AppendSingleSurname(std::string& text);
std::string PickCompoundSurname();
std::string PickCommonCompoundSurname();

}  // namespace nickname
