#include "pinyin.h"

#include <algorithm>
#include <cstring>

#include "characters.h"
#include "codec.h"
#include "reading_tables.h"
#include "surnames.h"
#include "text.h"

namespace results {

using nickname::CodeAt;
using nickname::GbkStep;

namespace {

// The pinyin letters with tone marks, and what they are without (ü and its tones as v).
constexpr std::pair<std::string_view, char>
    kMarked[] = {{"ā", 'a'},      {"á", 'a'},      {"ǎ", 'a'},      {"à", 'a'},     {"ē", 'e'}, {"é", 'e'},
                 {"ě", 'e'},      {"è", 'e'},      {"ê", 'e'},      {"ī", 'i'},     {"í", 'i'}, {"ǐ", 'i'},
                 {"ì", 'i'},      {"ō", 'o'},      {"ó", 'o'},      {"ǒ", 'o'},     {"ò", 'o'}, {"ū", 'u'},
                 {"ú", 'u'},      {"ǔ", 'u'},      {"ù", 'u'},      {"ü", 'v'},     {"ǖ", 'v'}, {"ǘ", 'v'},
                 {"ǚ", 'v'},      {"ǜ", 'v'},      {"ḿ", 'm'},      {"ń", 'n'},     {"ň", 'n'}, {"ǹ", 'n'},
                 {"\xCC\x84", 0}, {"\xCC\x8C", 0}, {"\xCC\x81", 0}, {"\xCC\x80", 0}};  // the last four:
                                                                                       // combining tone marks

}  // namespace

std::string AsciiPinyin(std::string_view marks) {
  std::string ascii;
  for (std::size_t i = 0; i < marks.size();) {
    bool matched = false;
    for (auto [marked, plain] : kMarked) {
      if (marks.substr(i, marked.size()) == marked) {
        if (plain) ascii.push_back(plain);
        i += marked.size();
        matched = true;
        break;
      }
    }
    if (matched) continue;
    char c = marks[i++];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != ' ') ascii.push_back(c);
  }
  return ascii;
}

PinyinReader::PinyinReader(PinyinStyle style, bool gbk, const std::vector<std::uint16_t>& codes)
    : style_(style), gbk_(gbk), place_(1 << 16, kNone) {
  for (std::uint16_t code : codes) {
    if (place_[code] != kNone) continue;
    std::string reading = Character(code);
    std::uint32_t known = MandarinReading(code).empty() ? 0 : 1;
    place_[code] = static_cast<std::uint32_t>(readings_.size()) << 9 | known << 8 |
                   static_cast<std::uint32_t>(reading.size());
    readings_ += reading;
  }
  readings_.append(kMost, '\0');
  for (auto head : {nickname::HeadKind::CompoundSurname, nickname::HeadKind::CommonCompoundSurname}) {
    for (const std::string& entry : nickname::SurnameEntries(head)) {
      auto placed = surnames_.emplace(entry, Styled(SurnameReading(entry)));
      longestSurname_ = std::max(longestSurname_, placed.first->second.size());
    }
  }
  for (std::size_t i = 0; i < WordReadingCount; ++i)
    words_.emplace(WordReadingWords[i], Styled(WordReadingTexts[i]));
  singleIndex_.resize(1 << 16);
  for (const std::string& entry : nickname::SurnameEntries(nickname::HeadKind::SingleSurname)) {
    std::uint16_t& place = singleIndex_[CodeAt(entry, 0)];
    if (place) continue;  // the table holds 于, 柯 and 郁 twice
    singles_.push_back(Styled(SurnameReading(entry)));
    place = static_cast<std::uint16_t>(singles_.size());
  }
}

std::string PinyinReader::Output(std::string_view utf8) const {
  if (!gbk_) return std::string(utf8);
  auto converted = platform::Utf8ToGbk(utf8);
  return converted ? *converted : AsciiPinyin(utf8);  // a mark GBK lacks: the plain letters
}

std::string PinyinReader::Styled(std::string_view marks) const {
  return style_ == PinyinStyle::Ascii ? AsciiPinyin(marks) : Output(marks);
}

std::string PinyinReader::Character(std::uint16_t code) const {
  std::string_view reading = MandarinReading(code);
  if (!reading.empty()) return Styled(reading);
  std::string character = nickname::CodeText(code);
  return gbk_ ? character : platform::GbkToUtf8(character);
}

char* PinyinReader::Write(std::string_view nickname, const nickname::ReadingMark& mark, char* out) const {
  const std::size_t surnameBytes = mark.SurnameBytes();
  const bool spaced = style_ == PinyinStyle::Marks;
  bool first = true;
  bool inText = false;  // within a run of characters without a reading, kept together
  auto token = [&](std::string_view text, bool reading) {
    if (spaced && !first && (reading || !inText)) *out++ = ' ';
    std::memcpy(out, text.data(), text.size());
    out += text.size();
    first = false;
    inText = !reading;
  };
  std::size_t i = 0;
  if (surnameBytes == 2 && !Single(CodeAt(nickname, 0)).empty()) {
    token(Single(CodeAt(nickname, 0)), true);
    i = 2;
  } else if (surnameBytes > 0) {
    auto found = surnames_.find(nickname.substr(0, surnameBytes));
    if (found != surnames_.end()) {
      token(found->second, true);
      i = surnameBytes;
    }
  }
  // The character at i, read as usual.
  auto character = [&](std::size_t& i) {
    if (GbkStep(nickname, i) == 1) {
      token(nickname.substr(i, 1), false);
      ++i;
      return;
    }
    std::uint16_t code = CodeAt(nickname, i);
    i += 2;
    std::uint32_t place = place_[code];
    if (place == kNone) {
      token(Character(code), !MandarinReading(code).empty());
      return;
    }
    // A reading is at most kMost - 1 bytes, and readings_ ends in kMost spare bytes: a copy of a
    // constant length is a few moves, where one of the reading's own would branch on it.
    bool reading = (place >> 8 & 1) != 0;
    if (spaced && !first && (reading || !inText)) *out++ = ' ';
    std::memcpy(out, readings_.data() + (place >> 9), kMost);
    out += place & 0xFF;
    first = false;
    inText = !reading;
  };
  while (i < nickname.size()) {
    if (mark.words <= 1 || i != mark.body) {
      character(i);
      continue;
    }
    // A body of words, a word at a time: as the lexicon reads it, or its characters as usual.
    for (std::uint32_t at = 1; mark.words >> at != 0; ++at) {
      if (!(mark.words >> at & 1)) continue;
      const std::size_t end = std::min<std::size_t>(mark.body + 2 * std::size_t{at}, nickname.size());
      auto found = words_.find(nickname.substr(i, end - i));
      if (found != words_.end()) {
        token(found->second, true);
        i = end;
      }
      while (i < end) character(i);
    }
  }
  return out;
}

}  // namespace results
