// nickgen's --clean: the built-in list of what no one wants in a name kept out of every part of a
// nickname, with the user's own lists, refusing a prefix or suffix that holds an entry; and
// --clean-list, which prints the list as --exclude-words reads it.
// Compiled with GBK literals; nickgen's UTF-8 arguments are spelled with u8"".
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "characters.h"
#include "clean_entries.h"
#include "clean_tables.h"
#include "codec.h"
#include "nickgen_fixture.h"
#include "text.h"

namespace {

using namespace nickgen_test;

class NickgenClean : public ScratchFolderTest {
 protected:
  NickgenClean() : ScratchFolderTest("nickgen-clean-") {}
};

// 100,000 nicknames of every pool, and of words, with single surnames and a suffix: without the
// switch some hold an entry, with it none does, in the surname, the body, the suffix or across.
TEST_F(NickgenClean, NoNicknameOfAnyPoolHoldsAnEntryHeadAndSuffixIncluded) {
  const std::vector<std::vector<std::string>> kinds = {
      {"--chars", "default"}, {"--chars", "common"}, {"--chars", "gb2312"},           {"--chars", "names"},
      {"--chars", "male"},    {"--chars", "female"}, {"--body", "words", "-l", "2-6"}};
  for (const auto& kind : kinds) {
    std::vector<std::string> args = {"-n", "100000", "--seed", "4",        "-l", "2-3",
                                     "-H", "single", "-s",     U8(u8"子"), "-e", "gbk"};
    args.insert(args.end(), kind.begin(), kind.end());
    const std::vector<std::string> plain = Lines(RunTool(args).out);
    args.push_back("--clean");
    Result r = RunTool(args);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<std::string> clean = Lines(r.out);
    ASSERT_EQ(clean.size(), 100000u);
    std::size_t held = 0;
    for (const std::string& line : plain) held += !HeldCleanEntry(line).empty();
    if (kind[0] == "--chars" && kind[1] != "names" && kind[1] != "male" && kind[1] != "female") {
      EXPECT_GT(held, 1000u) << kind[1] << ": the list would have something to do";
    }
    for (const std::string& line : clean) ASSERT_EQ(HeldCleanEntry(line), "") << line << " " << kind[1];
  }
  // Compound surnames holding an entry are never drawn: 逼阳, 北冥, 丑门 and 破丑.
  Result compound =
      RunTool({"-n", "200000", "--seed", "5", "-l", "0", "-H", "compound", "-e", "gbk", "--clean"});
  ASSERT_EQ(compound.code, 0) << compound.err;
  const std::vector<std::string> heads = Lines(compound.out);
  const std::set<std::string> drawn(heads.begin(), heads.end());
  EXPECT_EQ(drawn.size(), 428u) << "the 432 compound surnames less four";
  for (const std::string& head : drawn) EXPECT_EQ(HeldCleanEntry(head), "") << head;
}

// The user's own characters and words block beside the list's; --unique counts without the
// list's characters.
TEST_F(NickgenClean, GoesWithTheUsersOwnListsAndUniqueCountsWithoutItsCharacters) {
  const std::vector<std::string> lines =
      Lines(RunTool({"-n", "100000", "--seed", "6", "-l", "2-3", "--clean", "--exclude", U8(u8"美丽"),
                     "--exclude-word", U8(u8"星星"), "-e", "gbk", "-p", U8(u8"星")})
                .out);
  ASSERT_EQ(lines.size(), 100000u);
  for (const std::string& line : lines) {
    ASSERT_EQ(HeldCleanEntry(line), "") << line;
    ASSERT_FALSE(nickname::ContainsAtCharacterBoundary(line, "美")) << line;
    ASSERT_FALSE(nickname::ContainsAtCharacterBoundary(line, "丽")) << line;
    ASSERT_FALSE(nickname::ContainsAtCharacterBoundary(line, "星星")) << line;
  }
  // One character each: the window's 1,849 less those of the list.
  std::size_t left = 0;
  for (std::uint16_t code : nickname::PoolCodes(nickname::CharPool::Default))
    left += !nickname::CleanListHolds(nickname::CodeText(code));
  ASSERT_LT(left, 1849u);
  Result all = RunTool({"-l", "1", "--clean", "--unique", "-n", std::to_string(left), "-e", "gbk"});
  ASSERT_EQ(all.code, 0) << all.err;
  const std::vector<std::string> bodies = Lines(all.out);
  EXPECT_EQ(std::set<std::string>(bodies.begin(), bodies.end()).size(), left);
  Result more = RunTool({"-l", "1", "--clean", "--unique", "-n", std::to_string(left + 1)});
  EXPECT_EQ(more.code, 2);
  EXPECT_NE(more.err.find("only " + std::to_string(left) + " distinct"), std::string::npos) << more.err;
}

TEST_F(NickgenClean, APrefixOrSuffixHoldingAnEntryIsRefusedNamingTheSwitch) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const std::vector<Case> cases = {
      {{"-p", U8(u8"小死"), "--clean"}, U8(u8"nickgen: --prefix holds 死, which --clean leaves out\n")},
      {{"-s", U8(u8"白痴"), "--clean"}, U8(u8"nickgen: --suffix holds the word --clean blocks '白痴'\n")},
      {{"-p", U8(u8"王八"), "--clean", "--exclude-word", U8(u8"王")},
       U8(u8"nickgen: --prefix holds 王, which --exclude leaves out\n")},
  };
  for (const Case& c : cases) {
    Result r = RunTool(c.args);
    EXPECT_EQ(r.code, 2) << c.error;
    EXPECT_EQ(r.err, c.error);
    EXPECT_EQ(r.out, "");
  }
  // Without the switch the same prefix is a prefix like any other.
  EXPECT_EQ(RunTool({"-p", U8(u8"小死"), "-n", "1"}).code, 0);
}

// --clean-list prints every entry once, each category after a comment line; read back as
// --exclude-words it blocks what --clean blocks, to the byte.
TEST_F(NickgenClean, TheListPrintedIsAWordsFileThatBlocksTheSame) {
  Result list = RunTool({"--clean-list"});
  ASSERT_EQ(list.code, 0) << list.err;
  std::vector<std::string> entries, comments;
  for (const std::string& line : Lines(list.out))
    (line.rfind("#", 0) == 0 ? comments : entries).push_back(line);
  EXPECT_EQ(comments.size(), nickname::kCleanList1.size());
  EXPECT_EQ(entries.size(), nickname::CleanListSize());
  EXPECT_EQ(std::set<std::string>(entries.begin(), entries.end()).size(), entries.size());
  for (const std::string& entry : entries) {
    auto gbk = platform::Utf8ToGbk(entry);
    ASSERT_TRUE(gbk);
    EXPECT_TRUE(nickname::CleanListHolds(*gbk)) << entry;
  }
  EXPECT_EQ(RunTool({"--clean-list", "-e", "gbk"}).out, *platform::Utf8ToGbk(list.out));

  std::ofstream(Path("list.txt"), std::ios::binary) << list.out;
  for (const char* body : {"chars", "words"}) {
    const std::vector<std::string> common = {"-n", "50000", "--seed", "8", "-l", "1-4", "--body", body};
    std::vector<std::string> clean = common, own = common;
    clean.push_back("--clean");
    own.insert(own.end(), {"--exclude-words", Path("list.txt")});
    Result a = RunTool(clean), b = RunTool(own);
    ASSERT_EQ(a.code, 0) << a.err;
    EXPECT_EQ(a.out, b.out) << body;
  }
}

}  // namespace
