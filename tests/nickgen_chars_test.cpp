// nickgen's characters and readings: the pools, the exclusions, pinyin beside each nickname.
// Compiled with GBK literals; nickgen's UTF-8 arguments are spelled with u8"".
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "characters.h"
#include "distinct.h"
#include "nickgen_fixture.h"
#include "pinyin.h"
#include "unihan_tables.h"

namespace {

using namespace nickgen_test;

class NickgenChars : public ScratchFolderTest {
 protected:
  NickgenChars() : ScratchFolderTest("nickgen-chars-") {}
};

std::uint16_t Code(std::string_view gbk) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(gbk[0]) << 8 |
                                    static_cast<unsigned char>(gbk[1]));
}

// The characters of GBK lines, as codes.
std::set<std::uint16_t> CodesOf(const std::string& gbk) {
  std::set<std::uint16_t> codes;
  for (const auto& line : Lines(gbk)) {
    for (std::size_t i = 0; i + 1 < line.size(); i += 2) codes.insert(Code(line.substr(i, 2)));
  }
  return codes;
}

TEST_F(NickgenChars, EveryPoolIsDrawnWholeAndNothingElse) {
  struct Case {
    const char* pool;
    std::size_t size;
    const char* count;
  };
  for (Case c :
       {Case{"default", 1849, "60000"}, Case{"common", 3500, "120000"}, Case{"gb2312", 6763, "250000"}}) {
    auto pool = nickname::PoolCodes(c.size == 1849   ? nickname::CharPool::Default
                                    : c.size == 3500 ? nickname::CharPool::Common
                                                     : nickname::CharPool::Gb2312);
    ASSERT_EQ(pool.size(), c.size) << c.pool;
    Result r = RunTool({"--chars", c.pool, "-n", c.count, "-l", "1", "-e", "gbk", "--seed", "5"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(CodesOf(r.out) == std::set<std::uint16_t>(pool.begin(), pool.end())) << c.pool;
  }
  // The pools as the generated tables hold them: common within GBK, all but 啰 and 瞭 in GB2312.
  auto common = nickname::PoolCodes(nickname::CharPool::Common);
  auto gb2312 = nickname::PoolCodes(nickname::CharPool::Gb2312);
  std::vector<std::uint16_t> outside;
  for (std::uint16_t code : common) {
    if (!std::binary_search(gb2312.begin(), gb2312.end(), code)) outside.push_back(code);
  }
  EXPECT_EQ(outside, (std::vector<std::uint16_t>{Code("啰"), Code("瞭")}));
}

TEST_F(NickgenChars, ExcludedCharactersAndTheSurnamesHoldingThemAreNeverDrawn) {
  Result body = RunTool({"--chars", "common", "-n", "100000", "-l", "1", "-e", "gbk", "--seed", "2",
                         "--exclude", U8(u8"的一是死"), "--exclude", U8(u8"x丑")});
  ASSERT_EQ(body.code, 0) << body.err;
  auto codes = CodesOf(body.out);
  EXPECT_EQ(codes.size(), 3500u - 5);
  for (const char* gone : {"的", "一", "是", "死", "丑"}) EXPECT_EQ(codes.count(Code(gone)), 0u) << gone;

  // 欧 takes 欧阳 away from the common compound surnames; the 83 others stay.
  std::ofstream(Path("words.txt")) << U8(u8"# words nobody wants\n欧\n");
  Result heads =
      RunTool({"-H", "common", "-l", "0", "-n", "20000", "-e", "gbk", "--exclude-file", Path("words.txt")});
  ASSERT_EQ(heads.code, 0) << heads.err;
  auto lines = Lines(heads.out);
  std::set<std::string> seen(lines.begin(), lines.end());
  EXPECT_EQ(seen.size(), 83u);
  EXPECT_EQ(seen.count("欧阳"), 0u);
  EXPECT_EQ(seen.count("words"), 0u) << "a comment excludes nothing";

  // Single surnames: 赵钱孙李 never come, the others keep their weights (公 three times 郑).
  Result single = RunTool(
      {"-H", "single", "-l", "0", "-n", "200000", "-e", "gbk", "--seed", "9", "--exclude", U8(u8"赵钱孙李")});
  ASSERT_EQ(single.code, 0) << single.err;
  std::map<std::string, int> counts;
  for (const auto& line : Lines(single.out)) ++counts[line];
  EXPECT_EQ(counts.size(), 400u);
  for (const char* gone : {"赵", "钱", "孙", "李"}) EXPECT_EQ(counts.count(gone), 0u) << gone;
  // 公 takes draws 812 to 814, 郑 12 and 13, each of those 41 or 40 of the 32768 values.
  EXPECT_NEAR(counts["公"] / static_cast<double>(counts["郑"]), 120.0 / 82, 0.15);
}

TEST_F(NickgenChars, ExclusionsThatCannotBeMetAreUsageErrors) {
  // Files of every window character and of every common compound surname, in UTF-8, from the
  // tool itself.
  std::ofstream(Path("block.txt")) << RunTool({"-l", "1", "-n", "60000", "--seed", "1"}).out;
  std::ofstream(Path("common.txt")) << RunTool({"-H", "common", "-l", "0", "-n", "20000", "--seed", "1"}).out;
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"-p", U8(u8"小死"), "--exclude", U8(u8"死")}, U8(u8"--prefix holds 死, which --exclude leaves out")},
      {{"-s", U8(u8"丑"), "--exclude", U8(u8"丑八怪")},
       U8(u8"--suffix holds 丑, which --exclude leaves out")},
      {{"--exclude-file", Path("block.txt")}, "--exclude leaves no character of the --chars pool"},
      {{"-H", "common", "--exclude-file", Path("common.txt")},
       "every surname of that --head holds a character --exclude leaves out"},
      {{"--exclude-file", Path("missing.txt")}, "cannot read --exclude-file '" + Path("missing.txt") + "'"},
      {{"--exclude-file", dir.string()}, "cannot read --exclude-file '" + dir.string() + "'"},
  };
  for (const auto& c : cases) {
    Result r = RunTool(c.args);
    EXPECT_EQ(r.code, 2) << ::testing::PrintToString(c.args);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "nickgen: " + c.message + "\n");
  }
  // The same file with the common pool leaves the characters outside the window's block.
  EXPECT_EQ(RunTool({"--chars", "common", "--exclude-file", Path("block.txt"), "-n", "3"}).code, 0);
}

TEST_F(NickgenChars, GivenNamePoolsWorkAsEveryPoolDoes) {
  struct Case {
    const char* pool;
    nickname::CharPool kind;
    std::size_t size;
    const char8_t* excluded;  // a heavy character of the pool
    const char* excludedGbk;
    const char8_t* word;  // a blocked word two of its characters spell
    const char* wordGbk;
  };
  std::ofstream(Path("taken.txt")) << U8(u8"志明\n秀英\n建华\n");
  for (Case c : {Case{"names", nickname::CharPool::GivenNames, 276, u8"秀", "秀", u8"文华", "文华"},
                 Case{"male", nickname::CharPool::MaleNames, 164, u8"志", "志", u8"建国", "建国"},
                 Case{"female", nickname::CharPool::FemaleNames, 146, u8"美", "美", u8"丽华", "丽华"}}) {
    SCOPED_TRACE(c.pool);
    auto pool = nickname::PoolCodes(c.kind);
    ASSERT_EQ(pool.size(), c.size);
    // --unique over the whole pool finds every character, the rarest (7 to 27 steps in 32768)
    // too; one more is refused before the run.
    const std::string size = std::to_string(c.size), more = std::to_string(c.size + 1);
    Result whole =
        RunTool({"--chars", c.pool, "-l", "1", "--unique", "-n", size, "-e", "gbk", "--seed", "5"});
    ASSERT_EQ(whole.code, 0) << whole.err;
    EXPECT_TRUE(CodesOf(whole.out) == std::set<std::uint16_t>(pool.begin(), pool.end()));
    if (c.kind == nickname::CharPool::MaleNames) {  // every two-character name, 27² in 32768² the rarest
      Result pairs = RunTool({"--chars", "male", "-l", "2", "--unique", "-n", "26896", "--seed", "5"});
      ASSERT_EQ(pairs.code, 0) << pairs.err;
      const auto all = Lines(pairs.out);
      EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), 26896u);
    }
    Result over = RunTool({"--chars", c.pool, "-l", "1", "--unique", "-n", more});
    EXPECT_EQ(over.code, 2);
    EXPECT_NE(over.err.find("only " + size + " distinct"), std::string::npos) << over.err;

    // An excluded character, a blocked word and taken names are never given.
    Result kept =
        RunTool({"--chars", c.pool, "-l", "2", "-n", "20000", "-e", "gbk", "--seed", "8", "--exclude",
                 U8(c.excluded), "--exclude-word", U8(c.word), "--exclude-names", Path("taken.txt")});
    ASSERT_EQ(kept.code, 0) << kept.err;
    const auto lines = Lines(kept.out);
    ASSERT_EQ(lines.size(), 20000u);
    for (const std::string& name : lines) {
      for (std::size_t i = 0; i < name.size(); i += 2) {  // two-byte characters only
        ASSERT_NE(name.compare(i, 2, c.excludedGbk), 0) << name;
        ASSERT_NE(name.compare(i, 4, c.wordGbk), 0) << name;
      }
      for (const char* taken : {"志明", "秀英", "建华"}) ASSERT_NE(name, taken);
    }
    // Every format and the readings.
    for (const char* format : {"text", "tsv", "csv", "jsonl"}) {
      Result r = RunTool(
          {"--chars", c.pool, "-H", "single", "-n", "50", "--format", format, "--pinyin", "--seed", "1"});
      EXPECT_EQ(r.code, 0) << format << r.err;
      EXPECT_GE(Lines(r.out).size(), 50u) << format;
    }
  }
}

TEST_F(NickgenChars, SurnamesByPopulationComeAsOftenAsPeopleBearThem) {
  Result r = RunTool({"-H", "single", "--surnames", "population", "-l", "0", "-n", "200000", "-e", "gbk",
                      "--seed", "4", "--exclude", U8(u8"李")});
  ASSERT_EQ(r.code, 0) << r.err;
  std::map<std::string, int> counts;
  for (const auto& line : Lines(r.out)) ++counts[line];
  // 王 7.53 % of the table's shares, 7.53 / (100 - 7.35) of what 李 leaves; within 0.4 points,
  // some seven standard deviations of 200,000 draws.
  EXPECT_EQ(counts.count("李"), 0u);
  EXPECT_NEAR(counts["王"] / 200000.0, 0.0753 / (1 - 0.0735), 0.004);
  EXPECT_NEAR(counts["张"] / 200000.0, 0.0708 / (1 - 0.0735), 0.004);
  EXPECT_EQ(counts.size(), 403u);  // every other surname of the table, 于, 柯 and 郁 once each

  Result evenly = RunTool({"-H", "single", "--surnames", "even", "-l", "0", "-n", "20000", "--seed", "4"});
  EXPECT_EQ(evenly.out, RunTool({"-H", "single", "-l", "0", "-n", "20000", "--seed", "4"}).out);
  Result refused = RunTool({"-H", "common", "--surnames", "population"});
  EXPECT_EQ(refused.code, 2);
  EXPECT_EQ(refused.err,
            "nickgen: --surnames population weighs single surnames: it goes with --head single (see nickgen "
            "--help)\n");
}

TEST(NickgenSpaceOfChars, UniqueCountsFollowThePoolAndTheExclusions) {
  // Three body characters left of the window's block: 1 + 3 + 9 nicknames of up to two.
  using nickname::DistinctNicknames, nickname::Lengths;
  std::vector<std::uint16_t> three = {Code("鞍"), Code("俺"), Code("谮")};
  EXPECT_EQ(DistinctNicknames({""}, Lengths(0, 2), three), 13u);
  // A head that another head plus body characters spells is counted once.
  EXPECT_EQ(DistinctNicknames({"甲", "甲鞍"}, Lengths(0, 1), three), (1 + 3) + 3u);
  EXPECT_EQ(DistinctNicknames({"", ""}, Lengths(1, 1), nickname::PoolCodes(nickname::CharPool::Gb2312)),
            6763u);
  // Against every nickname spelled out, for heads that overlap in several ways.
  const std::vector<std::string> heads = {"", "甲", "甲鞍", "鞍", "甲鞍俺", "乙"};
  std::set<std::string> all;
  std::vector<std::string> bodies = {""};
  for (int length = 0; length <= 3; ++length) {
    std::vector<std::string> longer;
    for (const auto& body : bodies) {
      for (const auto& head : heads) all.insert(head + body);
      for (std::uint16_t code : three)
        longer.push_back(body + std::string{static_cast<char>(code >> 8), static_cast<char>(code)});
    }
    bodies = longer;
  }
  EXPECT_EQ(DistinctNicknames(heads, Lengths(0, 3), three), all.size());

  Result r = RunTool({"-H", "common", "-l", "0", "--exclude", U8(u8"欧"), "--unique", "-n", "84"});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("only 83 distinct"), std::string::npos) << r.err;
  Result common = RunTool({"--chars", "common", "-l", "1", "--unique", "-n", "3501"});
  EXPECT_NE(common.err.find("only 3500 distinct"), std::string::npos) << common.err;
}

TEST(NickgenPinyin, ReadsSurnamesAsSurnamesWordsAsTheirLexiconDoesAndTheRestAsUsual) {
  struct Case {
    std::string nickname;
    nickname::ReadingMark mark;  // a table surname's bytes at the start; a body of words
    std::string marks, ascii;
  };
  // A body of words: a bit where each word begins, and where the body ends.
  auto words = [](bool surname, std::uint32_t body, std::initializer_list<std::uint32_t> starts) {
    nickname::ReadingMark mark{body, surname, 0};
    for (std::uint32_t at : starts) mark.words |= std::uint32_t{1} << at;
    return mark;
  };
  const std::vector<Case> cases = {
      {"欧阳明月", {4, 1}, U8(u8"ōu yáng míng yuè"), "ouyangmingyue"},
      {"单单", {2, 1}, U8(u8"shàn dān"), "shandan"},
      {"单单", {}, U8(u8"dān dān"), "dandan"},
      {"万俟女", {4, 1}, U8(u8"mò qí nǚ"), "moqinv"},
      {"尉迟绿", {4, 1}, U8(u8"yù chí lǜ"), "yuchilv"},
      {"曾小x", {2, 1}, U8(u8"zēng xiǎo x"), "zengxiaox"},
      {"小★ab", {}, U8(u8"xiǎo ★ab"), U8(u8"xiao★ab")},
      // Words as the lexicon reads them: 长河 cháng, 朝阳 zhāo, 重逢 chóng, 仔 zǎi, 月亮 liang;
      // their characters alone are read zhǎng, cháo, zhòng, zǐ and liàng.
      {"单朝阳仔", words(true, 2, {0, 2, 3}), U8(u8"shàn zhāo yáng zǎi"), "shanzhaoyangzai"},
      {"单朝阳仔", {2, 1}, U8(u8"shàn cháo yáng zǐ"), "shanchaoyangzi"},
      {"长河的月亮", words(false, 0, {0, 2, 3, 5}), U8(u8"cháng hé de yuè liang"), "changhedeyueliang"},
      {"小x重逢长河", words(false, 3, {0, 2, 4}), U8(u8"xiǎo x chóng féng cháng hé"),
       "xiaoxchongfengchanghe"},
      {"重逢长河", words(false, 0, {0, 4}), U8(u8"zhòng féng zhǎng hé"), "zhongfengzhanghe"},  // not a word
  };
  auto read = [](const results::PinyinReader& reader, std::string_view nickname, nickname::ReadingMark mark) {
    std::string reading(reader.MaxSize(nickname.size(), 1), '\0');
    reading.resize(static_cast<std::size_t>(reader.Write(nickname, mark, reading.data()) - reading.data()));
    return reading;
  };
  std::vector<std::uint16_t> none;
  results::PinyinReader marks(results::PinyinStyle::Marks, false, none);
  results::PinyinReader ascii(results::PinyinStyle::Ascii, false, none);
  for (const auto& c : cases) {
    EXPECT_EQ(read(marks, c.nickname, c.mark), c.marks) << c.marks;
    EXPECT_EQ(read(ascii, c.nickname, c.mark), c.ascii) << c.ascii;
  }
  // In GBK output the tone marks are GBK's own.
  results::PinyinReader gbk(results::PinyinStyle::Marks, true, none);
  EXPECT_EQ(read(gbk, "吕", {}), "l\xA8\xB7");  // ǚ is A8B7 in GBK
}

}  // namespace
