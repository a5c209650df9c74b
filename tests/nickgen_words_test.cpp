// nickgen's blocked words and taken names: never given, the same bytes for every -j, and a
// batch that cannot find enough acceptable nicknames ends with a message after bounded draws.
// nickgen's UTF-8 arguments are spelled with u8"".
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "codec.h"
#include "nickgen_fixture.h"

namespace {

using namespace nickgen_test;

class NickgenWords : public ScratchFolderTest {
 protected:
  NickgenWords() : ScratchFolderTest("nickgen-words-") {}
  std::string Write(const char* name, const std::string& bytes) {
    std::ofstream(Path(name), std::ios::binary) << bytes;
    return Path(name);
  }
};

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

bool AnyHolds(const std::string& out, const std::string& word) {
  for (const std::string& line : Lines(out)) {
    if (line.find(word) != std::string::npos) return true;
  }
  return false;
}

TEST_F(NickgenWords, AreNeverGivenWhereverTheyStandAndTheRestStaysAsItWas) {
  // 张 (D5C5) is of the window's pool, whose characters have both bytes from 0xB0 to 0xDA; 小
  // (D0A1) is not. The pool but its first ten characters (both bytes 0xB0 up), so that a body of three
  // often holds a word of two of them.
  std::string others;
  for (int lead = 0xB0; lead <= 0xDA; ++lead) {
    for (int trail = 0xB0; trail <= 0xDA; ++trail) {
      if (lead > 0xB0 || trail >= 0xBA) others += {static_cast<char>(lead), static_cast<char>(trail)};
    }
  }
  const std::string inBody = platform::GbkToUtf8("\xB0\xB3\xB0\xB5");
  // Each batch holds its word when nothing is blocked; blocked, never, the same for -j 1 and 2.
  struct Case {
    std::vector<std::string> args;
    std::string word;
  };
  const Case cases[] = {
      {{"-l", "3", "--exclude", platform::GbkToUtf8(others), "-n", "3000"}, inBody},    // in the body
      {{"-H", "compound", "-l", "1", "-n", "30000"}, U8(u8"欧阳")},                     // in the head
      {{"-p", U8(u8"王"), "-l", "1", "-n", "30000"}, U8(u8"王张")},                     // head and body
      {{"-l", "1", "-s", U8(u8"丑"), "-n", "30000"}, U8(u8"张丑")},                     // body and suffix
      {{"-p", U8(u8"小"), "-l", "0-1", "-s", U8(u8"丑"), "-n", "3000"}, U8(u8"小丑")},  // a whole nickname
  };
  for (const Case& c : cases) {
    const std::vector<std::string> seeded = With(c.args, {"--seed", "7"});
    Result free = RunTool(seeded);
    ASSERT_EQ(free.code, 0) << free.err;
    ASSERT_TRUE(AnyHolds(free.out, c.word)) << c.word << ": the case shows nothing";
    Result one = RunTool(With(seeded, {"--exclude-word", c.word, "-j", "1"}));
    Result two = RunTool(With(seeded, {"--exclude-word", c.word, "-j", "2"}));
    ASSERT_EQ(one.code, 0) << one.err;
    EXPECT_FALSE(AnyHolds(one.out, c.word)) << c.word;
    EXPECT_EQ(one.out, two.out) << c.word;
    EXPECT_EQ(Lines(one.out).size(), Lines(free.out).size());
    // Only the nicknames that held the word changed.
    const auto before = Lines(free.out), after = Lines(one.out);
    for (std::size_t i = 0; i < before.size(); ++i) {
      if (before[i].find(c.word) == std::string::npos) {
        ASSERT_EQ(before[i], after[i]) << c.word << " line " << i;
      }
    }
  }
}

TEST_F(NickgenWords, OneCharacterWordsAreExcludedCharactersAndUnholdableWordsBlockNothing) {
  const std::vector<std::string> base = {"-H", "single", "-n", "5000", "--seed", "3"};
  Result excluded = RunTool(With(base, {"--exclude", U8(u8"王的")}));
  Result asWords = RunTool(With(base, {"--exclude-word", U8(u8"王"), "--exclude-word", U8(u8"的")}));
  EXPECT_EQ(asWords.out, excluded.out);
  Result free = RunTool(base);
  // A word GBK cannot hold, and one no nickname of these options can hold.
  Result none = RunTool(With(base, {"--exclude-word", U8(u8"王\U00020000"), "--exclude-word", "ab"}));
  EXPECT_EQ(none.out, free.out);
}

TEST_F(NickgenWords, ListFilesTakeCommentsBlankLinesCrLfAndAByteOrderMark) {
  const std::vector<std::string> base = {"-H", "single", "-l", "1", "-n", "20000", "--seed", "5"};
  Result args = RunTool(With(
      base, {"--exclude-word", U8(u8"王小"), "--exclude-word", U8(u8"李明"), "--exclude-word", U8(u8"的")}));
  const std::string list = "\xEF\xBB\xBF" + U8(u8"王小\r\n# 李明 is below\n\n  李明 \t\r\n的");
  Result file = RunTool(With(base, {"--exclude-words", Write("words.txt", list)}));
  ASSERT_EQ(file.code, 0) << file.err;
  EXPECT_EQ(file.out, args.out);

  struct Refused {
    std::string bytes;
    std::string problem;
  };
  const Refused refused[] = {
      {U8(u8"王小\n李明\n\xE7\x8E\n"), "line 3 is not UTF-8"},
      {U8(u8"王小\n") + std::string(65, 'a') + "\n", "line 2 holds more than 64 characters"},
      {std::string(64, 'a') + "\n" + U8(u8"王") + "\xE7", "line 2 is not UTF-8"},
  };
  for (const Refused& r : refused) {
    Result result = RunTool(With(base, {"--exclude-words", Write("bad.txt", r.bytes)}));
    EXPECT_EQ(result.code, 2);
    EXPECT_EQ(result.err, "nickgen: --exclude-words '" + Path("bad.txt") + "': " + r.problem + "\n");
    EXPECT_EQ(result.out, "");
  }
#ifndef _WIN32
  Result zero = RunTool({"--exclude-words", "/dev/zero"});
  EXPECT_EQ(zero.err, "nickgen: --exclude-words '/dev/zero': line 1 holds more than 64 characters\n");
  Result names = RunTool({"--exclude-names", "/dev/zero"});
  EXPECT_EQ(names.err, "nickgen: --exclude-names '/dev/zero': line 1 holds more than 1024 characters\n");
#endif
  Result missing = RunTool({"--exclude-names", Path("missing.txt")});
  EXPECT_EQ(missing.err, "nickgen: cannot read --exclude-names '" + Path("missing.txt") + "'\n");
}

TEST_F(NickgenWords, APrefixOrSuffixHoldingAWordIsRefused) {
  Result prefix = RunTool({"-p", U8(u8"小丑王"), "--exclude-word", U8(u8"丑王")});
  EXPECT_EQ(prefix.code, 2);
  EXPECT_EQ(prefix.err, "nickgen: --prefix holds the blocked word '" + U8(u8"丑王") + "'\n");
  Result suffix = RunTool({"-s", U8(u8"阿丑"), "--exclude-word", U8(u8"阿丑")});
  EXPECT_EQ(suffix.err, "nickgen: --suffix holds the blocked word '" + U8(u8"阿丑") + "'\n");
}

// "-" reads a list from standard input, as POSIX tools do: one list at a time, since there is one
// standard input. An empty word blocks nothing, and is refused rather than taken silently.
TEST_F(NickgenWords, StandardInputServesOneListAndAnEmptyWordIsRefused) {
  const std::vector<std::string> base = {"-p", U8(u8"王"), "-l", "1", "-n", "500", "--seed", "4"};
  const std::string names = Write("names.txt", U8(u8"王伟\n王的\n王一\n"));
  Result fromFile = RunTool(With(base, {"--exclude-names", names}));
  ASSERT_EQ(fromFile.code, 0) << fromFile.err;
  ASSERT_NE(std::freopen(names.c_str(), "rb", stdin), nullptr);
  Result fromInput = RunTool(With(base, {"--exclude-names", "-"}));
  EXPECT_EQ(fromInput.code, 0) << fromInput.err;
  EXPECT_EQ(fromInput.out, fromFile.out);
  EXPECT_NE(fromInput.out, RunTool(base).out) << "the names were read";

  Result twice = RunTool({"--exclude-words", "-", "--exclude-names", "-"});
  EXPECT_EQ(twice.code, 2);
  EXPECT_EQ(twice.err,
            "nickgen: standard input ('-') can be read for one of --exclude-file, --exclude-words and "
            "--exclude-names only\n");
  Result empty = RunTool({"--exclude-word", U8(u8"王伟"), "--exclude-word", ""});
  EXPECT_EQ(empty.code, 2);
  EXPECT_EQ(empty.err, "nickgen: --exclude-word: an empty word blocks nothing\n");
  EXPECT_EQ(empty.out, "");
}

TEST_F(NickgenWords, TakenNamesAreNeverGivenAndCountAgainstUnique) {
  const std::vector<std::string> base = {"-p", U8(u8"王"), "-l", "1", "--seed", "9"};
  Result first = RunTool(With(base, {"-n", "300"}));
  std::set<std::string> taken;
  std::string list = "# names given out already\n";
  for (const std::string& name : Lines(first.out)) {
    if (taken.insert(name).second) list += name + "\n";
  }
  const std::string names = Write("names.txt", list);
  Result again = RunTool(With(base, {"-n", "300", "--exclude-names", names}));
  ASSERT_EQ(again.code, 0) << again.err;
  for (const std::string& name : Lines(again.out)) EXPECT_EQ(taken.count(name), 0u) << name;

  // 王 and one character of the 1,849: all but the taken ones, then the batch runs out of draws.
  const std::string made = std::to_string(1849 - taken.size());
  for (const char* jobs : {"1", "2"}) {
    Result all = RunTool(With(base, {"-n", "1849", "--unique", "--exclude-names", names, "-j", jobs}));
    EXPECT_EQ(all.code, 1);
    EXPECT_EQ(Lines(all.out).size(), 1849 - taken.size());
    EXPECT_EQ(all.err, "nickgen: made " + made +
                           " of the 1849 nicknames: 1048576 draws in a row gave none not taken and not made "
                           "before\n");
  }
}

TEST_F(NickgenWords, ABatchThatCannotFinishEndsAfterItsDrawsAndLeavesItsFileAsItWas) {
  const std::string file = Write("out.txt", "before");
  for (const char* jobs : {"1", "2"}) {
    Result none = RunTool({"-p", U8(u8"小"), "-s", U8(u8"丑"), "-l", "0", "-n", "3", "--exclude-word",
                           U8(u8"小丑"), "-o", file, "-j", jobs});
    EXPECT_EQ(none.code, 1);
    EXPECT_EQ(none.err,
              "nickgen: made 0 of the 3 nicknames: 1048576 draws in a row gave none without a blocked "
              "word; '" +
                  file + "' is left as it was\n");
    EXPECT_EQ(ReadFile(file), "before");
    // With --unique, the words leave 1,848 of the 1,849: the rest of the batch is written.
    Result some = RunTool({"-p", U8(u8"王"), "-l", "1", "-n", "1849", "--unique", "--exclude-word",
                           U8(u8"王的"), "--seed", "1", "-j", jobs});
    EXPECT_EQ(some.code, 1);
    EXPECT_EQ(Lines(some.out).size(), 1848u);
    EXPECT_EQ(some.err,
              "nickgen: made 1848 of the 1849 nicknames: 1048576 draws in a row gave none without a "
              "blocked word and not made before\n");
  }
}

}  // namespace
