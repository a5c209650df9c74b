// Compiled with GBK literals: a Chinese literal below is the character's GBK bytes, and u8""
// literals stay UTF-8, as the readings are.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "surname_tables.h"
#include "text.h"
#include "unihan_tables.h"

using namespace nickname;

namespace {

std::uint16_t Code(std::string_view gbk) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(gbk[0]) << 8 |
                                    static_cast<unsigned char>(gbk[1]));
}

std::string Utf8(std::u8string_view text) { return {text.begin(), text.end()}; }

bool IsGbkCode(std::uint16_t code) {
  const int lead = code >> 8, trail = code & 0xFF;
  return lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
}

bool Contains(std::span<const std::uint16_t> sorted, std::uint16_t code) {
  return std::binary_search(sorted.begin(), sorted.end(), code);
}

const std::span<const std::uint16_t> Common(CommonHanzi);
const std::span<const std::uint16_t> Gb2312(Gb2312Hanzi);

// Every distinct entry of the three surname tables.
std::set<std::string> SurnameEntries() {
  std::set<std::string> entries;
  for (std::size_t i = 0; i < SingleSurnameText.size(); i += 2)
    entries.insert(std::string(SingleSurnameText.substr(i, 2)));
  for (auto text : {CompoundSurnameText, CommonCompoundSurnameText}) {
    for (auto& entry : SplitText(text, " ")) entries.insert(entry);
  }
  return entries;
}

TEST(UnihanPools, AreAscendingGbkCodesOfTheirSize) {
  for (auto [pool, size] : {std::pair{Common, std::size_t{3500}}, {Gb2312, std::size_t{6763}}}) {
    EXPECT_EQ(pool.size(), size);
    EXPECT_TRUE(std::adjacent_find(pool.begin(), pool.end(), std::greater_equal<>()) == pool.end())
        << "not strictly ascending";
    EXPECT_TRUE(std::all_of(pool.begin(), pool.end(), IsGbkCode));
  }
  // GB2312's hanzi fill rows 16 to 87: both bytes from 0xA1 to 0xFE, leads from 0xB0 to 0xF7.
  EXPECT_EQ(Gb2312.front(), Code("啊"));
  EXPECT_EQ(Gb2312.back(), Code("齄"));
  for (std::uint16_t code : Gb2312) {
    EXPECT_TRUE((code >> 8) >= 0xB0 && (code >> 8) <= 0xF7 && (code & 0xFF) >= 0xA1 && (code & 0xFF) != 0xFF)
        << std::hex << code;
  }
}

TEST(UnihanPools, CommonIsInsideGb2312ButForTwoGbkCharacters) {
  std::vector<std::uint16_t> outside;
  for (std::uint16_t code : Common) {
    if (!Contains(Gb2312, code)) outside.push_back(code);
  }
  EXPECT_EQ(outside, (std::vector<std::uint16_t>{Code("啰"), Code("瞭")}));
  EXPECT_EQ(Code("啰"), 0x86AA);
  EXPECT_EQ(Code("瞭"), 0xB274);
  // Level 1 holds everyday characters and leaves rare ones to the higher levels.
  for (const char* text : {"的", "一", "是", "国", "单", "欧", "阳", "赵", "钱"})
    EXPECT_TRUE(Contains(Common, Code(text))) << text;
  for (const char* text : {"鼗", "芈", "乇", "齄", "亓"}) EXPECT_FALSE(Contains(Common, Code(text))) << text;
}

TEST(UnihanPools, DefaultBlockIsGb2312AndMostlyCommon) {
  // The default pool: both bytes 0xB0 to 0xDA. Of its 1849 characters, 1556 are in level 1 of the
  // 通用规范汉字表, 273 in level 2, 13 in level 3 and 7 in none (磺 乇 丶 匚 刂 诶 谘).
  int inGb2312 = 0, inCommon = 0;
  for (int lead = 0xB0; lead <= 0xDA; ++lead) {
    for (int trail = 0xB0; trail <= 0xDA; ++trail) {
      const auto code = static_cast<std::uint16_t>(lead << 8 | trail);
      inGb2312 += Contains(Gb2312, code);
      inCommon += Contains(Common, code);
    }
  }
  EXPECT_EQ(inGb2312, 1849);
  EXPECT_EQ(inCommon, 1556);
  EXPECT_FALSE(Contains(Common, Code("磺")));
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
    const auto syllables = SplitText(reading, " ");
    EXPECT_EQ(syllables.size(), entry.size() / 2) << entry;
    for (const auto& syllable : syllables) EXPECT_FALSE(syllable.empty()) << entry;
  }
}

}  // namespace
