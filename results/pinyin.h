// The reading of a nickname in pinyin: a table surname as a surname is read (单 shàn, 万俟 mò qí),
// a body of words as its lexicon reads each word (长发 cháng fà), every other character by its
// usual Mandarin reading; a character without a reading passes through as it is. marks: syllables with tone
// marks, separated by spaces; ascii: lower-case letters only, no tones or spaces, ü as v.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "reading_mark.h"

namespace results {

enum class PinyinStyle { None, Marks, Ascii };

// Tone marks off and ü as v: "lǜ" gives "lv".
std::string AsciiPinyin(std::string_view marks);

class PinyinReader {
 public:
  // Readings looked up once for the given GBK codes, every table surname and every word the
  // lexicons read otherwise, in the output's encoding (UTF-8 or GBK); any other code is looked up
  // when met.
  PinyinReader(PinyinStyle style, bool gbk, const std::vector<std::uint16_t>& codes);

  // Writes the reading of a GBK nickname, read as its mark says, at out, which has room for
  // MaxSize(nickname.size(), 1); returns its end.
  char* Write(std::string_view nickname, const nickname::ReadingMark& mark, char* out) const;
  // The most bytes the readings of rows nicknames of bytes bytes in all take.
  std::uint64_t MaxSize(std::uint64_t bytes, std::uint64_t rows) const {
    return kMost * (bytes + rows) + longestSurname_ * rows;
  }

 private:
  std::string Character(std::uint16_t code) const;  // a code's reading, or the character itself
  std::string Styled(std::string_view marks) const;
  std::string Output(std::string_view utf8) const;  // in the output's encoding

  PinyinStyle style_;
  bool gbk_;
  // By code: the offset of its text in readings_ << 9 | whether it is a reading << 8 | length,
  // or kNone.
  std::vector<std::uint32_t> place_;
  std::string readings_;
  std::vector<std::uint16_t> singleIndex_;  // by code: 1 + the single surname's place in singles_, or 0
  std::vector<std::string> singles_;        // the single surnames' readings
  std::unordered_map<std::string_view, std::string> surnames_;  // GBK compound entry to its reading
  std::unordered_map<std::string_view, std::string> words_;     // GBK word to its lexicon reading
  static constexpr std::uint32_t kNone = 0xFFFFFFFF;
  static constexpr std::size_t kMost = 8;  // bytes a character's reading and its space take at most
  std::size_t longestSurname_ = 0;
  std::string_view Single(std::uint16_t code) const {
    std::uint16_t place = singleIndex_[code];
    return place ? std::string_view(singles_[place - 1]) : std::string_view();
  }
};

}  // namespace results
