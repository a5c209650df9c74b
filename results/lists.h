// The lists users give: characters and words no nickname may hold, and names already taken.
// Both front ends read every such list here, by the same rules: nickgen its --exclude texts,
// --exclude-file, --exclude-word, --exclude-words and --exclude-names; the window the two boxes
// of its 屏蔽字 dialog. Texts come as UTF-8, whole or a block at a time; what is kept is bounded
// by the characters and words there are, never by how much is read.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "blocked_words.h"
#include "utf8.h"

namespace results {

// The entries of a list, one a line, as UTF-8 without its line end: a byte order mark at the start
// and a CR before the line break are dropped, spaces and tabs around an entry too, and blank
// lines and lines that start with '#' are skipped. A line that is not UTF-8, or holds more than
// the longest entry's characters (code points), refuses the list: a list of any length is read in
// bounded memory.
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
  // The line that refused it, from 1.
  std::uint64_t problemLine() const { return number_; }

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

// Code points to GBK as the system's codec converts them: every two-byte code converted once a
// process, in one pass, into a table that every GbkTable shares; a code point the table lacks is
// asked of the codec, once for each GbkTable.
class GbkTable {
 public:
  GbkTable();
  // Appends the code point's GBK bytes; false when GBK cannot hold it.
  bool Append(char32_t c, std::string& gbk);

 private:
  const std::vector<std::uint16_t>& twoByte_;        // by code point below 0x10000; 0: not in it
  std::unordered_map<char32_t, std::string> asked_;  // the codec's answers; empty: cannot hold
};

// What a blocklist blocks.
struct Blocklist {
  std::vector<std::uint16_t> codes;                     // the blocked characters that GBK holds, ascending
  std::size_t characters = 0;                           // the distinct Han characters blocked, GBK or not
  std::size_t wordCount = 0;                            // the words of two or more characters read
  std::shared_ptr<const nickname::BlockedWords> words;  // null when none (or only counted)
};

// Reads the texts of one blocklist:
//  - a text of characters: each Han character in it is blocked, anything else is ignored; in a
//    file, a line that starts with '#' is a comment;
//  - a list of words, one a line, read as ListReader reads a list: a word of one character is a
//    blocked character if it is a Han character, a longer one a word that no nickname holds
//    anywhere; a line of more than kLongestWord characters refuses the list, with its number.
// A character or word that GBK cannot hold blocks nothing: no nickname holds it.
class BlocklistReader {
 public:
  static constexpr std::size_t kLongestWord = nickname::BlockedWords::kLongestWord;
  // Count: only the counts (the dialog's count line, as the user types), no codes or words.
  enum class Purpose { Block, Count };
  explicit BlocklistReader(Purpose purpose = Purpose::Block);

  // A text, whole or a block at a time: started by StartCharacters or StartWords, its bytes given
  // to Feed, ended by End. Feed and End are false once it is refused (and stay false).
  void StartCharacters(bool comments);
  void StartWords();
  bool Feed(std::string_view bytes);
  bool End();
  // One word, as an argument gives it; false when it is refused.
  bool AddWord(std::string_view utf8);
  // The built-in list of what no one wants in a name (clean_tables.h): its characters blocked,
  // its words blocked, neither counted among the list's own.
  void AddCleanList();
  // Why the last text or word was refused: "is not UTF-8", "is empty", "holds more than 64
  // characters", or for a list "line N ...", N being problemLine().
  const std::string& problem() const { return problem_; }
  std::uint64_t problemLine() const { return words_.problemLine(); }

  // Everything read so far, the words' automaton finished.
  Blocklist Finish();

 private:
  void TakeCharacter(char32_t c);
  void TakeWord(std::string_view utf8);
  bool FeedCharacters(std::string_view bytes);
  bool Refuse(std::string problem);

  Purpose purpose_;
  std::unique_ptr<GbkTable> gbk_;    // made for Block
  std::vector<std::uint64_t> seen_;  // a bit for each Han character, made at the first one
  std::size_t characters_ = 0;
  std::vector<std::uint16_t> codes_;
  std::size_t wordCount_ = 0;
  std::shared_ptr<nickname::BlockedWords> automaton_;
  std::string word_;  // a word's GBK bytes, reused

  enum class Reading { Nothing, Characters, Words } reading_ = Reading::Nothing;
  ListReader words_;
  Utf8Decoder decoder_;
  bool comments_ = false, lineStart_ = true, inComment_ = false;
  std::string problem_;
};

}  // namespace results
