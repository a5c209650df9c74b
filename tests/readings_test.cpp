// Compiled with GBK literals: a Chinese literal below is the character's GBK bytes, and u8""
// literals stay UTF-8, as the readings are.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "reading_tables.h"
#include "surname_tables.h"
#include "text.h"
#include "unihan_tables.h"

using namespace results;
using nickname::CodeAt;

namespace {

std::uint16_t Code(std::string_view gbk) { return CodeAt(gbk, 0); }

std::string Utf8(std::u8string_view text) { return {text.begin(), text.end()}; }

bool IsGbkCode(std::uint16_t code) {
  const int lead = code >> 8, trail = code & 0xFF;
  return lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
}

const std::span<const std::uint16_t> Common(nickname::CommonHanzi);
const std::span<const std::uint16_t> Gb2312(nickname::Gb2312Hanzi);

// Every distinct entry of the three surname tables.
std::set<std::string> SurnameEntries() {
  using namespace nickname;
  std::set<std::string> entries;
  for (std::size_t i = 0; i < SingleSurnameText.size(); i += 2)
    entries.insert(std::string(SingleSurnameText.substr(i, 2)));
  for (auto text : {CompoundSurnameText, CommonCompoundSurnameText}) {
    for (auto& entry : SplitText(text, " ")) entries.insert(entry);
  }
  return entries;
}

TEST(UnihanReadings, MandarinReadingIsTheFirstKMandarinInUtf8) {
  // The bytes themselves: d, U+0101 as C4 81, n.
  EXPECT_EQ(MandarinReading(Code("单")), "d\xC4\x81n");
  struct Case {
    const char* character;
    const char8_t* reading;
  };
  const Case cases[] = {
      {"单", u8"dān"}, {"一", u8"yī"}, {"欧", u8"ōu"},  {"绿", u8"lǜ"},   {"曾", u8"céng"}, {"仇", u8"chóu"},
      {"隗", u8"kuí"}, {"子", u8"zi"}, {"啰", u8"luō"}, {"瞭", u8"liào"}, {"毌", u8"guàn"}, {"齄", u8"zhā"},
  };
  for (auto [character, reading] : cases)
    EXPECT_EQ(MandarinReading(Code(character)), Utf8(reading)) << character;
  // Codes without a reading: below and above every character, just before GBK's first code,
  // full-width punctuation and a Latin letter, a trail byte GBK never uses, GBK's private use.
  for (std::uint16_t code : {0x0000, 0x8140 - 1, 0xA1A1, 0xA3C1, 0xB07F, 0xFEFE, 0xFFFF}) {
    EXPECT_EQ(MandarinReading(code), "") << std::hex << code;
  }
}

TEST(UnihanReadings, EveryPoolCharacterHasAReading) {
  for (auto pool : {Common, Gb2312}) {
    for (std::uint16_t code : pool) EXPECT_FALSE(MandarinReading(code).empty()) << std::hex << code;
  }
  std::span<const std::uint16_t> codes(MandarinReadingCodes, MandarinReadingCount);
  EXPECT_TRUE(std::adjacent_find(codes.begin(), codes.end(), std::greater_equal<>()) == codes.end());
  EXPECT_TRUE(std::all_of(codes.begin(), codes.end(), IsGbkCode));
}

TEST(UnihanSurnames, KnownSurnameReadings) {
  struct Case {
    const char* surname;
    const char8_t* reading;
  };
  const Case cases[] = {
      // Characters read otherwise as surnames.
      {"单", u8"shàn"},
      {"曾", u8"zēng"},
      {"解", u8"xiè"},
      {"仇", u8"qiú"},
      {"查", u8"zhā"},
      {"华", u8"huà"},
      {"乐", u8"yuè"},
      {"缪", u8"miào"},
      {"翟", u8"zhái"},
      {"隗", u8"wěi"},
      {"阚", u8"kàn"},
      {"都", u8"dū"},
      {"卜", u8"bǔ"},
      {"葛", u8"gě"},
      {"任", u8"rén"},
      {"罗", u8"luó"},
      {"万俟", u8"mò qí"},
      {"尉迟", u8"yù chí"},
      {"令狐", u8"líng hú"},
      {"澹台", u8"tán tái"},
      {"诸葛", u8"zhū gě"},
      {"乐正", u8"yuè zhèng"},
      {"子车", u8"zǐ chē"},
      {"盖楼", u8"gě lóu"},
      // Entries that run surnames together, read as the surnames they join.
      {"万俟昌顿", u8"mò qí chāng dùn"},
      {"湛卢臧孙章仇", u8"zhàn lú zāng sūn zhāng qiú"},
      // The usual readings, character by character.
      {"赵", u8"zhào"},
      {"宓", u8"mì"},
      {"车", u8"chē"},
      {"沈", u8"shěn"},
      {"柏", u8"bǎi"},
      {"曲", u8"qū"},
      {"石", u8"shí"},
      {"欧阳", u8"ōu yáng"},
      {"长孙", u8"zhǎng sūn"},
      {"亓官", u8"qí guān"},
      {"毌丘", u8"guàn qiū"},
      {"蔡斯曹牟", u8"cài sī cáo móu"},
  };
  for (auto [surname, reading] : cases) EXPECT_EQ(SurnameReading(surname), Utf8(reading)) << surname;
}

TEST(UnihanSurnames, OnlyTableEntriesHaveReadings) {
  // Not entries: empty, prefixes and extensions of entries, surnames the tables lack, and a
  // text after the last entry.
  for (const char* text : {"", "欧阳修", "湛卢臧孙", "单于", "区", "朴", "A", "\xFE\xFE"}) {
    EXPECT_EQ(SurnameReading(text), "") << text;
  }
}

TEST(UnihanSurnames, EveryTableEntryHasOneSyllablePerCharacter) {
  const auto entries = SurnameEntries();
  // 67 of the 84 common compound surnames are among the 432 compound ones.
  EXPECT_EQ(entries.size(), 404u + 432u + 17u);
  EXPECT_EQ(entries.size(), SurnameReadingCount);
  for (const auto& entry : entries) {
    const auto reading = SurnameReading(entry);
    ASSERT_FALSE(reading.empty()) << entry;
    const auto syllables = nickname::SplitText(reading, " ");
    EXPECT_EQ(syllables.size(), entry.size() / 2) << entry;
    for (const auto& syllable : syllables) EXPECT_FALSE(syllable.empty()) << entry;
  }
}

}  // namespace
