// The Han characters of --exclude's texts and of --exclude-file, read as they come: what is kept
// is bounded by the characters there are, not by how much is read.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace nickgen {

class HanCollector {
 public:
  // Takes the next bytes of a UTF-8 text; false once the text is not UTF-8 (the rest can go
  // unread). With comments, a line that starts with '#' is skipped (as in --exclude-file).
  bool Feed(std::string_view bytes);
  // After the last bytes: false when the text is not UTF-8 (a character cut off at its end).
  bool Finish();
  void AllowComments() { comments_ = true; }

  // The Han characters met so far, ascending, each once.
  std::vector<char32_t> Characters() const;

 private:
  void Take(char32_t c);

  std::vector<std::uint64_t> seen_;  // a bit for each code point, made at the first Han character
  bool comments_ = false;
  bool lineStart_ = true;
  bool inComment_ = false;
  bool broken_ = false;
  char32_t pending_ = 0;  // the character being read
  int missing_ = 0;       // continuation bytes it still needs
  int extra_ = 0;         // continuation bytes it has in all
};

// What --exclude-file gave: its characters, or that it is not UTF-8 text.
struct ExcludeFile {
  std::vector<char32_t> characters;
  bool utf8 = true;
};

// The whole text as an exclusion file.
ExcludeFile ExcludeFileOf(std::string_view text);

}  // namespace nickgen
