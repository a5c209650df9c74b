// What nickgen leaves out, read as it comes: the Han characters of --exclude's texts and of
// --exclude-file, and the lines of --exclude-words and --exclude-names. What is kept is bounded
// by the characters there are, or by the entries, never by how much is read.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "blocked_words.h"

namespace nickgen {

// UTF-8, a byte at a time: each character once its last byte has come.
class Utf8Decoder {
 public:
  enum class Step { More, Character, Broken };
  Step Take(unsigned char b);
  char32_t character() const { return pending_; }  // after Step::Character
  bool inCharacter() const { return missing_ > 0; }

 private:
  char32_t pending_ = 0;
  int missing_ = 0;  // continuation bytes it still needs
  int extra_ = 0;    // continuation bytes it has in all
};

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
  Utf8Decoder decoder_;
  bool comments_ = false;
  bool lineStart_ = true;
  bool inComment_ = false;
  bool broken_ = false;
};

// What --exclude-file gave: its characters, or that it is not UTF-8 text.
struct ExcludeFile {
  std::vector<char32_t> characters;
  bool utf8 = true;
};

// The whole text as an exclusion file.
ExcludeFile ExcludeFileOf(std::string_view text);

// The entries of a list, one a line, as UTF-8 without its line end: a byte order mark at the start
// and a CR before the line break are dropped, spaces and tabs around an entry too, and blank
// lines and lines that start with '#' are skipped. A line that is not UTF-8, or holds more than
// the longest entry's characters, refuses the list: a list of any length is read in bounded memory.
class ListReader {
 public:
  ListReader(std::size_t longest, std::function<void(std::string_view entry)> take)
      : longest_(longest), take_(std::move(take)) {}
  // Takes the next bytes; false once the list is refused.
  bool Feed(std::string_view bytes);
  // After the last bytes: false when the list is refused.
  bool Finish();
  // Why the list was refused: "line N is not UTF-8" or "line N holds more than L characters".
  const std::string& problem() const { return problem_; }

 private:
  bool Refuse(std::string problem);
  void EndLine();

  std::size_t longest_;
  std::function<void(std::string_view)> take_;
  Utf8Decoder decoder_;
  std::string line_;
  std::size_t characters_ = 0;  // in line_
  std::uint64_t number_ = 1;    // of the line being read
  bool comment_ = false;
  std::string problem_;
};

// What --exclude-word and --exclude-words give: the words of two or more characters, as one
// automaton, and the characters of the one-character words, blocked as --exclude blocks them.
// A word that GBK cannot hold blocks nothing (no nickname holds it).
struct WordList {
  std::shared_ptr<nickname::BlockedWords> words = std::make_shared<nickname::BlockedWords>();
  HanCollector characters;
  // Adds a word (UTF-8); false when it is not UTF-8.
  bool Add(std::string_view utf8);
};

}  // namespace nickgen
