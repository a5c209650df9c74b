// nickgen's bodies of words (--body words): the whole of a small space without repeats, blocked
// characters, words and taken names, and each word read as the lexicon reads it.
// Compiled with GBK literals; nickgen's UTF-8 arguments are spelled with u8"".
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "codec.h"
#include "nickgen_fixture.h"
#include "text.h"

namespace {

using namespace nickgen_test;

class NickgenWordBodies : public ScratchFolderTest {
 protected:
  NickgenWordBodies() : ScratchFolderTest("nickgen-word-bodies-") {}
};

std::vector<std::string> Words(const std::vector<std::string>& args) {
  std::vector<std::string> full = {"--body", "words", "-e", "gbk"};
  full.insert(full.end(), args.begin(), args.end());
  Result r = RunTool(full);
  EXPECT_EQ(r.code, 0) << r.err;
  return Lines(r.out);
}

// "--unique: these options give only N distinct nicknames, …": N.
std::uint64_t DistinctOf(const std::vector<std::string>& args) {
  std::vector<std::string> asking = {"--body", "words", "--unique", "-n", "100000000000"};
  asking.insert(asking.end(), args.begin(), args.end());
  Result r = RunTool(asking);
  const std::string only = "give only ";
  const std::size_t at = r.err.find(only);
  if (r.code != 2 || at == std::string::npos) {
    ADD_FAILURE() << r.err;
    return 0;
  }
  return std::stoull(r.err.substr(at + only.size()));
}

// Asked for every distinct nickname of a small space, a run gives each once, however unevenly
// its patterns draw them; one more is refused before anything is written.
TEST_F(NickgenWordBodies, UniqueGivesTheWholeOfASmallSpaceAndRefusesOneMore) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"-l", "1"},
                                               {"-l", "2"},
                                               {"-l", "1", "-H", "single"},
                                               {"-l", "1-2", "-s", U8(u8"君")}}) {
    const std::uint64_t space = DistinctOf(args);
    ASSERT_GT(space, 100u) << ::testing::PrintToString(args);
    std::vector<std::string> all = args;
    all.insert(all.end(), {"--unique", "--seed", "9", "-n", std::to_string(space), "-j", "2"});
    const std::vector<std::string> lines = Words(all);
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(), space)
        << ::testing::PrintToString(args);
    all.back() = "1";
    all[all.size() - 3] = std::to_string(space + 1);
    Result more = RunTool([&] {
      std::vector<std::string> full = {"--body", "words"};
      full.insert(full.end(), all.begin(), all.end());
      return full;
    }());
    EXPECT_EQ(more.code, 2);
    EXPECT_EQ(more.out, "");
  }
}

// Excluded characters leave the words that hold them; blocked words are matched across the
// joins of words, and taken names never come.
TEST_F(NickgenWordBodies, BlockedCharactersWordsAndTakenNamesNeverCome) {
  const std::vector<std::string> excluded =
      Words({"-n", "20000", "-l", "2-6", "--seed", "3", "--exclude", U8(u8"的鲸")});
  ASSERT_EQ(excluded.size(), 20000u);
  for (const std::string& line : excluded) {
    ASSERT_FALSE(nickname::ContainsAtCharacterBoundary(line, "的")) << line;
    ASSERT_FALSE(nickname::ContainsAtCharacterBoundary(line, "鲸")) << line;
  }
  // 猫与 spans two words; 星河 is a word and begins others.
  const std::vector<std::string> blocked =
      Words({"-n", "100000", "-l", "2-6", "--seed", "4", "--exclude-word", U8(u8"猫与"), "--exclude-word",
             U8(u8"星河")});
  ASSERT_EQ(blocked.size(), 100000u);
  std::size_t with = 0;
  for (const std::string& line : blocked) {
    ASSERT_FALSE(nickname::ContainsAtCharacterBoundary(line, "猫与")) << line;
    ASSERT_FALSE(nickname::ContainsAtCharacterBoundary(line, "星河")) << line;
    with += nickname::ContainsAtCharacterBoundary(line, "与");
  }
  EXPECT_GT(with, 1000u) << "the pattern of 与 still comes";
  // Half of the bodies of one character taken: the rest come, and only those.
  const std::vector<std::string> single = Words({"-l", "1", "--unique", "-n", "173", "--seed", "1"});
  ASSERT_EQ(single.size(), 173u);
  std::ofstream(Path("taken.txt"), std::ios::binary) << platform::GbkToUtf8([&] {
    std::string text;
    for (std::size_t i = 0; i < single.size(); i += 2) text += single[i] + "\n";
    return text;
  }());
  const std::vector<std::string> rest =
      Words({"-l", "1", "-n", "5000", "--exclude-names", Path("taken.txt")});
  const std::set<std::string> given(rest.begin(), rest.end());
  for (std::size_t i = 0; i < single.size(); ++i) EXPECT_EQ(given.count(single[i]), i % 2) << single[i];
}

// Each word read as the lexicon reads it, where its characters alone are read otherwise.
TEST_F(NickgenWordBodies, ReadsEachWordAsTheLexiconDoes) {
  Result r = RunTool({"--body", "words", "-l", "2", "--unique", "-n", std::to_string(DistinctOf({"-l", "2"})),
                      "--format", "tsv", "--pinyin", "--seed", "2"});
  ASSERT_EQ(r.code, 0) << r.err;
  std::map<std::string, std::string> readings;  // UTF-8
  for (const std::string& row : Lines(r.out)) {
    const std::size_t tab = row.find('\t'), second = row.find('\t', tab + 1);
    readings[row.substr(tab + 1, second - tab - 1)] = row.substr(second + 1);
  }
  const std::map<std::string, std::string> expected = {
      {U8(u8"朝阳"), U8(u8"zhāo yáng")}, {U8(u8"长河"), U8(u8"cháng hé")}, {U8(u8"重逢"), U8(u8"chóng féng")},
      {U8(u8"长大"), U8(u8"zhǎng dà")},  {U8(u8"薄荷"), U8(u8"bò he")},    {U8(u8"月亮"), U8(u8"yuè liang")},
      {U8(u8"糖糖"), U8(u8"táng táng")}, {U8(u8"鲸落"), U8(u8"jīng luò")}};
  for (const auto& [word, reading] : expected) {
    ASSERT_TRUE(readings.count(word)) << word;
    EXPECT_EQ(readings[word], reading) << word;
  }
}

}  // namespace
