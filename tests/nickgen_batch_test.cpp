// nickgen's batches: chunks made on several threads give the bytes of one thread, --unique,
// the progress display, write errors, and -o onto what is not a plain file. Compiled with GBK
// literals; nickgen's UTF-8 arguments are spelled with u8"".
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "batch.h"
#include "characters.h"
#include "distinct.h"
#include "drawer.h"
#include "hanzi_statistics.h"
#include "nickgen.h"
#include "nickgen_fixture.h"
#include "sha256.h"
#include "stream.h"
#include "surname_tables.h"
#include "surnames.h"
#include "text.h"

namespace {

using namespace nickgen_test;

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& extra) {
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

class NickgenBatch : public ScratchFolderTest {
 protected:
  NickgenBatch() : ScratchFolderTest("nickgen-batch-") {}
  std::size_t Entries() { return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {})); }
};

nickname::Recipe Recipe(nickname::HeadKind head, std::int32_t bound1, std::int32_t bound2,
                        std::string prefix = {}, std::string suffix = {}) {
  nickname::Recipe recipe;
  recipe.Head = head;
  recipe.LengthBound1 = bound1;
  recipe.LengthBound2 = bound2;
  recipe.PrefixText = std::move(prefix);
  recipe.SuffixText = std::move(suffix);
  return recipe;
}

// ---------------------------------------------------------------------------------------------
// The parallel path against the serial one.

std::uint64_t Longest(const nickname::Recipe& recipe) { return nickname::NicknameDrawer(recipe).MaxBytes(); }

TEST(NickgenChunks, ChunkSizeFollowsTheLongestNickname) {
  using nickname::HeadKind;
  EXPECT_EQ(nickgen::ChunkSize(Longest(Recipe(nickname::HeadKind::SingleSurname, 2, 3))),
            nickgen::kChunkNicknames);
  EXPECT_GE(nickgen::kChunkNicknames, 10000u) << "tens of thousands";
  EXPECT_EQ(Longest(Recipe(nickname::HeadKind::CompoundSurname, 3, 2)), 12u + 6u);
  EXPECT_EQ(Longest(Recipe(nickname::HeadKind::Prefix, 0, 40000, "ab", "xyz")), 2u + 2u * 32767 + 3u);
  EXPECT_EQ(nickgen::ChunkSize(Longest(Recipe(nickname::HeadKind::None, 0, 32767))), (1u << 20) / 65534u);
  EXPECT_EQ(nickgen::ChunkSize(Longest(Recipe(nickname::HeadKind::None, 2147483647, 2147483647))), 1u);
}

// Two slots a thread while the chunks fit in kInFlightBytes, then fewer slots and threads; never
// fewer than two slots and one thread.
TEST(NickgenChunks, LanesKeepTheChunksInFlightWithinTheirBound) {
  constexpr std::uint64_t MiB = 1 << 20;
  struct Case {
    unsigned jobs;
    std::uint64_t chunkBytes;
    nickgen::Lanes lanes;
  };
  const Case cases[] = {
      {2, 3 * MiB, {4, 2}},     {7, 3 * MiB, {14, 7}}, {1024, 3 * MiB, {21, 20}},
      {1024, 10 * MiB, {6, 5}}, {2, 40 * MiB, {2, 1}}, {1024, 200 * MiB, {2, 1}},
      {1024, 1, {2048, 1024}},  {2, 16 * MiB, {4, 2}}, {3, 16 * MiB, {4, 3}},
  };
  for (const Case& c : cases) {
    nickgen::Lanes lanes = nickgen::LanesFor(c.jobs, c.chunkBytes);
    EXPECT_EQ(lanes.slots, c.lanes.slots) << c.jobs << " jobs, " << c.chunkBytes;
    EXPECT_EQ(lanes.threads, c.lanes.threads) << c.jobs << " jobs, " << c.chunkBytes;
    EXPECT_LE(lanes.slots * c.chunkBytes, std::max(nickgen::kInFlightBytes, 2 * c.chunkBytes));
  }
}

TEST_F(NickgenBatch, ThreadsGiveTheBytesOfOneThreadForEveryHeadCountAndFormat) {
  const std::uint32_t k = nickgen::kChunkNicknames;
  ASSERT_EQ(nickgen::ChunkSize(Longest(Recipe(nickname::HeadKind::CompoundSurname, 0, 3))), k);
  const std::vector<std::vector<std::string>> heads = {
      {"-H", "none"},   {"-H", "single"},   {"-H", "compound"},
      {"-H", "common"}, {"-p", U8(u8"小")}, {"-H", "single", "-s", U8(u8"君")}};
  const std::uint64_t counts[] = {0, 1, k - 1, k + 1, 2 * k + 7};
  for (std::size_t h = 0; h < heads.size(); ++h) {
    for (std::uint64_t count : counts) {
      std::vector<std::string> base =
          With({"--seed", "2024", "-l", "0-3", "-n", std::to_string(count)}, heads[h]);
      // Every format for two of the heads, plain lines for the rest.
      std::vector<std::vector<std::string>> formats = {{}};
      if (h == 1 || h == 2)
        formats.insert(formats.end(), {{"--numbered"}, {"-e", "gbk"}, {"-o", Path("x.txt")}});
      for (const auto& format : formats) {
        std::string serial;
        for (const char* jobs : {"1", "2", "7"}) {
          Result r = RunTool(With(With(base, format), {"-j", jobs}));
          ASSERT_EQ(r.code, 0) << r.err;
          std::string bytes = format.empty() || format[0] != "-o" ? r.out : ReadFile(Path("x.txt"));
          std::string shown = ::testing::PrintToString(With(base, format)) + " -j " + jobs;
          if (std::string(jobs) == "1") {
            serial = bytes;
            if (format.empty()) {
              EXPECT_EQ(Lines(bytes).size(), count) << shown;
            }
          } else {
            EXPECT_TRUE(bytes == serial) << shown;
          }
        }
      }
    }
  }
  EXPECT_EQ(Entries(), 1u) << "no temporary file is left";
}

TEST_F(NickgenBatch, ChunksDrawDifferentNicknames) {
  // A seeded chunk starts from its own number: no chunk repeats the one before it.
  std::string k = std::to_string(nickgen::kChunkNicknames);
  auto lines = Lines(RunTool({"--seed", "5", "-n", std::to_string(3 * nickgen::kChunkNicknames), "-l", "4",
                              "-e", "gbk", "-H", "compound", "-j", "2"})
                         .out);
  ASSERT_EQ(lines.size(), 3u * nickgen::kChunkNicknames);
  std::set<std::string> distinct(lines.begin(), lines.end());
  EXPECT_GT(distinct.size(), lines.size() - 10);
  EXPECT_NE(lines[0], lines[nickgen::kChunkNicknames]);
}

// The same seed and options give the same bytes in every later release, on every system and
// for every -j: the digests below were recorded when 2.0.0 fixed the stream, and must never
// change.
TEST_F(NickgenBatch, SeededOutputIsTheSameInEveryRelease) {
  struct Case {
    std::vector<std::string> args;
    std::string sha256;
  };
  const std::vector<Case> cases = {
      {{"--seed", "42", "-n", "100000", "-H", "single", "-l", "2-3"},
       "a26c76c247dd465efccb159c6a1fec5de6f2c27ad3f3e0320a0bdeaa65ba0888"},
      {{"--seed", "7", "-n", "70000", "-H", "compound", "-l", "0-4", "-e", "gbk", "--numbered"},
       "a7ac7f61037c6b64665dce0947f3257be7aa887f82541e6bc8662e023f7274f3"},
      {{"--seed", "18446744073709551615", "-n", "50000", "-H", "common", "-l", "1", "-s", U8(u8"君")},
       "2985e9ac72ee3aa723783690b64005c176d5d9691ff9b047ec14c504c3561898"},
      {{"--seed", "0", "-n", "40000", "-p", U8(u8"小"), "-l", "3-1", "-s", U8(u8"子")},
       "37e128272b280bcd83491b2ae87982325e1f68d51dd267f6b0f054885568a853"},
      {{"--seed", "2026", "-n", "100000", "-l", "1-2", "--unique", "-e", "gbk"},
       "86b95e3688d32199abf33983d6d197bce426269ebf745cfdcbf392f72c1e9667"},
      {{"--seed", "99", "-n", "1000", "-l", "40-60"},
       "237e755c66bec4668c04061fb6c92b61352713a38f7980dc1cd60da288df99a3"},
      {{"--seed", "11", "-n", "50000", "--chars", "common", "-H", "compound", "--pinyin", "--format", "csv"},
       "73d34a89da1e0cf8e8803d30d1f0fb19d3d38491a089e29ef8122abeba30dc6a"},
      {{"--seed", "12", "-n", "50000", "--chars", "gb2312", "--exclude", U8(u8"死丑"), "-H", "single",
        "--pinyin=ascii", "--format", "jsonl"},
       "16bf18d21e89c724559e0d64d89ecf440b5bc795c35d8b9c4e36ba6b41d12c10"},
      // The given-name pools and surnames by population, recorded when they came.
      {{"--seed", "3", "-n", "50000", "-H", "single", "--surnames", "population", "--chars", "male", "-l",
        "1-2"},
       "7f7439d99d43c17c70a3aeb17e5d8b19c9c647164fd5a2135b9b0f33f51f811f"},
      {{"--seed", "4", "-n", "50000", "-H", "single", "--chars", "female", "-l", "2", "--unique", "-e",
        "gbk"},
       "31b6e7851416df7ab39bb8186bd91f31eceeb586c101c9455d468d650962dabe"},
      {{"--seed", "5", "-n", "50000", "--chars", "names", "-l", "1-3", "-H", "common"},
       "178511088333520910f404f5bec3d3942a0b3578cb42cf3d509e041a00214372"},
      // Bodies of words, recorded when they came: drawn, read, without repeats, blocked.
      {{"--seed", "43", "-n", "100000", "--body", "words", "-l", "2-6", "-H", "single"},
       "a7bc77f4ff86169dd4f4e884b92c115de6fe8da979a609b0358071a6de0322fd"},
      {{"--seed", "44", "-n", "50000", "--body", "words", "-l", "1-9", "-H", "compound", "--pinyin",
        "--format", "csv"},
       "954b4cf83fb853efe938f4f694494982c24d21eff8ffe2ab24fc709505419ccc"},
      {{"--seed", "45", "-n", "30000", "--body", "words", "-l", "2-3", "--unique", "-e", "gbk", "-s",
        U8(u8"君")},
       "d627f4e48eb2317d19f26089e45d9ef25f66a907ec3cb488a72ee7c5a52d7631"},
      {{"--seed", "46", "-n", "50000", "--body", "words", "-l", "3-5", "--exclude", U8(u8"的"),
        "--exclude-word", U8(u8"猫与"), "-p", U8(u8"小"), "--pinyin=ascii", "--format", "jsonl"},
       "0b74cf92ad917ac491e410451f30fc7232149bb8fa3ca815e8495eafa01055cf"},
      // The built-in list of what no one wants in a name, recorded when it came.
      {{"--seed", "47", "-n", "50000", "--clean", "-H", "single", "-l", "2-3"},
       "c39e98288f83f5b9a8aa9bab622a563a07d41be80271c076ccf359cf8c55363b"},
      {{"--seed", "48", "-n", "50000", "--clean", "--body", "words", "-l", "2-6", "--unique", "-e", "gbk"},
       "517ba482ce022b96e7615c5d3c1210e042098a4072363b14b48b53b5c1c2915d"},
  };
  for (const auto& c : cases) {
    for (const char* jobs : {"1", "3"}) {
      Result r = RunTool(With(c.args, {"-j", jobs}));
      ASSERT_EQ(r.code, 0) << r.err;
      EXPECT_EQ(sha256::Hex(r.out), c.sha256) << ::testing::PrintToString(c.args) << " -j " << jobs;
    }
  }
  // The export format holds the same nicknames: GBK, CR LF between them.
  Result file = RunTool({"--seed", "42", "-n", "100000", "-H", "single", "-l", "2-3", "-o", Path("x.txt")});
  ASSERT_EQ(file.code, 0) << file.err;
  EXPECT_EQ(sha256::Hex(ReadFile(Path("x.txt"))),
            "979e9512d7484e478da96759c8626f9288f94493fb1bf235f2d832ded6e4624e");
}

TEST_F(NickgenBatch, ShowSeedTellsTheSeedThatMakesTheBatchAgain) {
  std::vector<std::string> args = {"-n", "5000", "-H", "compound", "--show-seed"};
  Result first = RunTool(args);
  ASSERT_EQ(first.code, 0) << first.err;
  ASSERT_EQ(first.err.rfind("nickgen: seed ", 0), 0u) << first.err;
  std::string seed = first.err.substr(14, first.err.find('\n') - 14);
  EXPECT_EQ(first.err, "nickgen: seed " + seed + "\n");
  Result again = RunTool({"-n", "5000", "-H", "compound", "--seed", seed});
  EXPECT_EQ(again.err, "");
  EXPECT_TRUE(again.out == first.out);
  // A run without --seed draws a new one from the system.
  EXPECT_NE(RunTool(args).err, first.err);
}

TEST(NickgenDraws, ModulusByMultiplicationIsTheRemainder) {
  for (std::uint32_t d : {1u, 2u, 3u, 43u, 84u, 433u, 814u, 32767u, 32768u, 32769u, 100000u, 2147483647u}) {
    nickname::DrawModulus modulus(d);
    for (std::uint32_t r = 0; r < 32768; ++r) ASSERT_EQ(modulus(r), r % d) << r << " mod " << d;
  }
}

TEST(NickgenDraws, ACharacterTakesTheSameValuesWhateverTheLength) {
  // Bodies of up to eight characters are drawn to their longest length every time, longer ones
  // to their own length: both read character i from the same values.
  const std::uint64_t key = nickgen::ChunkKey(77, 3);
  nickname::NicknameDrawer eight(Recipe(nickname::HeadKind::SingleSurname, 8, 8));
  nickname::NicknameDrawer forty(Recipe(nickname::HeadKind::SingleSurname, 40, 40));
  for (std::uint64_t k = 0; k < 1000; ++k) {
    char shorter[64], longer[128];
    std::string_view a(
        shorter, static_cast<std::size_t>(eight.Draw(shorter, nickgen::NicknameStream(key, k)) - shorter));
    std::string_view b(
        longer, static_cast<std::size_t>(forty.Draw(longer, nickgen::NicknameStream(key, k)) - longer));
    ASSERT_EQ(a.size(), 18u);
    ASSERT_EQ(b.size(), 82u);
    ASSERT_EQ(a, b.substr(0, 18)) << k;
  }
}

// Every choice maps its 15-bit draw r as the window does, bias of r mod n included: the
// single-surname position is 1 + r mod 814 moved to an odd neighbour (赵 takes one position,
// 公 three, the three characters the table holds twice four, every other character two); a
// compound entry is 1 + r mod 433 (乐羊 twice); a length between 2 and 4 is 2 + r mod 3.
TEST(NickgenDraws, FollowTheWindowsDrawTables) {
  // How many of the 32768 draws give each value of 1 + r mod n.
  auto draws = [](int value, int n) { return (32768 / n + (value <= 32768 % n ? 1 : 0)) / 32768.0; };
  auto chiSquare = [](const std::map<std::string, double>& expected, const std::map<std::string, int>& seen,
                      int n) {
    double sum = 0;
    for (const auto& [key, p] : expected) {
      double e = p * n;
      double o = seen.count(key) ? seen.at(key) : 0;
      sum += (o - e) * (o - e) / e;
    }
    return sum;
  };
  const std::uint64_t key = nickgen::ChunkKey(12345, 0);
  std::uint64_t k = 0;
  // A drawer's draws from the stream of the next nickname.
  auto draw = [&](const nickname::NicknameDrawer& drawer, char* out) {
    return std::string(out, drawer.Draw(out, nickgen::NicknameStream(key, k++)));
  };
  constexpr int kDraws = 2000000;
  char buffer[64];

  std::map<std::string, double> singleOdds;
  for (int c = 1; c <= 814; ++c) {
    int p = c == 1 ? 1 : c >= 812 ? 813 : c % 2 == 0 ? c + 1 : c;
    singleOdds[std::string(nickname::SingleSurnameText.substr(static_cast<std::size_t>(p - 1), 2))] +=
        draws(c, 814);
  }
  EXPECT_NEAR(singleOdds["于"], 4.0 / 814, 0.0001);
  std::map<std::string, int> singles;
  nickname::NicknameDrawer single(Recipe(nickname::HeadKind::SingleSurname, 0, 0));
  for (int i = 0; i < kDraws; ++i) ++singles[draw(single, buffer)];
  EXPECT_EQ(singles.size(), 404u);
  // 403 degrees of freedom: the 99.99th percentile is about 520.
  EXPECT_LT(chiSquare(singleOdds, singles, kDraws), 520);

  std::map<std::string, double> compoundOdds;
  auto entries = nickname::SurnameEntries(nickname::HeadKind::CompoundSurname);
  for (int i = 1; i <= 433; ++i) compoundOdds[entries[static_cast<std::size_t>(i - 1)]] += draws(i, 433);
  std::map<std::string, int> compounds;
  nickname::NicknameDrawer compound(Recipe(nickname::HeadKind::CompoundSurname, 0, 0));
  for (int i = 0; i < kDraws; ++i) ++compounds[draw(compound, buffer)];
  EXPECT_EQ(compounds.size(), 432u);
  EXPECT_LT(chiSquare(compoundOdds, compounds, kDraws), 550);  // 431 degrees of freedom

  std::map<std::string, double> lengthOdds = {{"2", draws(1, 3)}, {"3", draws(2, 3)}, {"4", draws(3, 3)}};
  std::map<std::string, int> lengths;
  nickname::NicknameDrawer body(Recipe(nickname::HeadKind::None, 4, 2));
  for (int i = 0; i < 300000; ++i) ++lengths[std::to_string(draw(body, buffer).size() / 2)];
  EXPECT_LT(chiSquare(lengthOdds, lengths, 300000), 25);
}

// ---------------------------------------------------------------------------------------------
// Without a seed: the statistics of the characters, on every thread.

TEST_F(NickgenBatch, ParallelBatchKeepsTheCharacterStatistics) {
  constexpr int kDraws = 200000;
  // Seeded, so the test gives the same verdict every time; a fault in the mapping still shows.
  Result r = RunTool({"-n", std::to_string(kDraws), "-l", "1", "-e", "gbk", "-j", "2", "--seed", "2026"});
  ASSERT_EQ(r.code, 0) << r.err;
  auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kDraws));
  hanzi_test::CodeCounts observed{};
  for (const auto& c : lines) {
    ASSERT_EQ(c.size(), 2u);
    hanzi_test::Count(observed, c);
  }
  hanzi_test::ExpectEveryCodeAndIndependence(observed, kDraws);
}

std::size_t Repeats(const std::string& out) {
  auto lines = Lines(out);
  std::unordered_set<std::string> seen(lines.begin(), lines.end());
  return lines.size() - seen.size();
}

TEST_F(NickgenBatch, ThreadsDoNotDrawTheSameStream) {
  // Two characters: 3.4 million bodies, so 200,000 draws repeat a few thousand times by chance.
  // Two threads on one stream would repeat about half of them.
  std::vector<std::string> args = {"-n", "200000", "-l", "2", "-e", "gbk"};
  std::size_t serial = Repeats(RunTool(With(args, {"-j", "1"})).out);
  std::size_t parallel = Repeats(RunTool(With(args, {"-j", "2"})).out);
  EXPECT_GT(serial, 3000u);
  EXPECT_LT(serial, 9000u);
  EXPECT_LT(parallel, serial + serial / 5) << "serial " << serial;
}

// ---------------------------------------------------------------------------------------------
// --unique.

// The distinct nicknames of a recipe with the window's characters.
std::uint64_t Distinct(nickname::HeadKind head, std::string prefix, std::int32_t bound1,
                       std::int32_t bound2) {
  return nickname::DistinctNicknames(Recipe(head, bound1, bound2, std::move(prefix)));
}
std::uint64_t Distinct(const std::vector<std::string>& heads, std::int32_t bound1, std::int32_t bound2) {
  return nickname::DistinctNicknames(heads, nickname::Lengths(bound1, bound2),
                                     nickname::PoolCodes(nickname::CharPool::Default));
}

TEST(NickgenSpace, CountsEachDistinctNicknameOnce) {
  using nickname::HeadKind;
  constexpr std::uint64_t b = 1849;
  EXPECT_EQ(Distinct(HeadKind::None, "", 1, 1), b);
  EXPECT_EQ(Distinct(HeadKind::None, "", 3, 0), 1 + b + b * b + b * b * b);
  EXPECT_EQ(Distinct(HeadKind::Prefix, "小", 0, 0), 1u);
  // 407 characters, three of them twice.
  EXPECT_EQ(Distinct(HeadKind::SingleSurname, "", 2, 3), 404 * (b * b + b * b * b));
  EXPECT_EQ(Distinct(HeadKind::CommonCompoundSurname, "", 1, 1), 84 * b);
  // Only the lowest 32768 lengths can be drawn; huge counts saturate.
  EXPECT_EQ(Distinct(HeadKind::None, "", 0, 2147483647), UINT64_MAX);
  EXPECT_EQ(Distinct(std::vector<std::string>{""}, 0, 6), UINT64_MAX);
  EXPECT_LT(Distinct(std::vector<std::string>{""}, 0, 5), UINT64_MAX);

  // A head that is a shorter head plus body characters adds only what the shorter one cannot
  // spell: with 甲 + 啊 (B0A1, not a body character) nothing is shared; with 甲 + 鞍 (B0B0) the
  // lengths up to the upper bound minus one are.
  EXPECT_EQ(Distinct(std::vector<std::string>{"甲", "甲啊"}, 0, 1), 2 * (1 + b));
  EXPECT_EQ(Distinct(std::vector<std::string>{"甲", "甲鞍"}, 0, 1), (1 + b) + b);
  EXPECT_EQ(Distinct(std::vector<std::string>{"甲", "甲鞍", "甲鞍鞍", "甲"}, 0, 2),
            (1 + b + b * b) + b * b + b * b);
}

// Every nickname that heads and bodies of lo..hi characters spell, counted by enumeration.
std::uint64_t Enumerate(std::span<const std::string> heads, int lo, int hi) {
  std::unordered_set<std::string> all;
  std::string body;
  for (int length = lo; length <= hi; ++length) {
    std::uint64_t n = 1;
    for (int i = 0; i < length; ++i) n *= 1849;
    for (std::uint64_t code = 0; code < n; ++code) {
      body.clear();
      for (std::uint64_t c = code, i = 0; i < static_cast<std::uint64_t>(length); ++i, c /= 1849) {
        body.push_back(static_cast<char>(0xB0 + c % 1849 / 43));
        body.push_back(static_cast<char>(0xB0 + c % 1849 % 43));
      }
      for (const auto& head : heads) all.insert(head + body);
    }
  }
  return all.size();
}

TEST(NickgenSpace, MatchesAnEnumerationOfTheRealTables) {
  using nickname::HeadKind;
  EXPECT_EQ(Distinct(HeadKind::CompoundSurname, "", 0, 1),
            Enumerate(nickname::SurnameEntries(HeadKind::CompoundSurname), 0, 1));
  EXPECT_EQ(Distinct(HeadKind::CompoundSurname, "", 0, 0), 432u) << "乐羊 twice";
  EXPECT_EQ(Distinct(HeadKind::SingleSurname, "", 1, 1),
            Enumerate(nickname::SurnameEntries(HeadKind::SingleSurname), 1, 1));
  std::vector<std::string> synthetic = {"甲", "甲鞍", "甲鞍鞍", "乙鞍", "乙", "丙啊"};
  EXPECT_EQ(Distinct(synthetic, 0, 1), Enumerate(synthetic, 0, 1));
}

TEST_F(NickgenBatch, UniqueBatchHasNoRepeat) {
  Result r = RunTool({"-n", "200000", "-H", "single", "-l", "1", "--unique", "-e", "gbk"});
  ASSERT_EQ(r.code, 0) << r.err;
  auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 200000u);
  EXPECT_EQ(std::unordered_set<std::string>(lines.begin(), lines.end()).size(), lines.size());
}

TEST_F(NickgenBatch, UniqueIsTheSameOnEveryThreadCountAndOutput) {
  std::vector<std::string> args = {"--seed", "11", "-n", "100000", "-H", "none", "-l", "1-2", "--unique"};
  Result serial = RunTool(With(args, {"-j", "1", "-e", "gbk"}));
  ASSERT_EQ(serial.code, 0) << serial.err;
  auto lines = Lines(serial.out);
  EXPECT_EQ(std::unordered_set<std::string>(lines.begin(), lines.end()).size(), 100000u);
  EXPECT_EQ(RunTool(With(args, {"-j", "2", "-e", "gbk"})).out, serial.out);
  EXPECT_EQ(RunTool(With(args, {"-j", "7", "-e", "gbk"})).out, serial.out);
  ASSERT_EQ(RunTool(With(args, {"-j", "3", "-o", Path("u.txt")})).code, 0);
  std::string expected;
  for (const auto& line : lines) expected += (expected.empty() ? "" : "\r\n") + line;
  EXPECT_EQ(ReadFile(Path("u.txt")), expected);
  // Without it, the same seed repeats some: the check did replace nicknames.
  auto plain = Lines(RunTool({"--seed", "11", "-n", "100000", "-H", "none", "-l", "1-2", "-e", "gbk"}).out);
  EXPECT_LT(std::unordered_set<std::string>(plain.begin(), plain.end()).size(), 100000u);
  EXPECT_EQ(plain[0], lines[0]);
}

TEST_F(NickgenBatch, UniqueFillsNinetyPercentAndAllOfASmallSpace) {
  for (const char* count : {"1664", "1849"}) {
    for (const char* jobs : {"1", "2"}) {
      Result r = RunTool({"-n", count, "-l", "1", "--unique", "-e", "gbk", "-j", jobs});
      ASSERT_EQ(r.code, 0) << r.err;
      auto lines = Lines(r.out);
      EXPECT_EQ(lines.size(), std::stoul(count));
      EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(), lines.size());
    }
  }
  // 90% of the 1849 x 404 single-surname nicknames of one character, with threads.
  Result r = RunTool({"-n", "672300", "-H", "single", "-l", "1", "--unique", "-e", "gbk", "--seed", "3"});
  ASSERT_EQ(r.code, 0) << r.err;
  auto lines = Lines(r.out);
  EXPECT_EQ(std::unordered_set<std::string>(lines.begin(), lines.end()).size(), 672300u);
}

TEST_F(NickgenBatch, UniqueRefusesWhatTheOptionsCannotGive) {
  struct Case {
    std::vector<std::string> args;
    std::string count;
  };
  const Case cases[] = {
      {{"-n", "1850", "-H", "none", "-l", "1"}, "1849"},
      {{"-n", "2", "-p", U8(u8"小"), "-l", "0"}, "1"},
      {{"-n", "85", "-H", "common", "-l", "0"}, "84"},
      {{"-n", "433", "-H", "compound", "-l", "0"}, "432"},
      {{"-n", std::to_string(404 * 1849 + 1), "-H", "single", "-l", "1"}, "746996"},
  };
  for (const auto& c : cases) {
    for (const auto& extra : std::vector<std::vector<std::string>>{{}, {"-o", Path("never.txt")}}) {
      Result r = RunTool(With(With(c.args, extra), {"--unique"}));
      std::string shown = ::testing::PrintToString(c.args);
      EXPECT_EQ(r.code, 2) << shown;
      EXPECT_EQ(r.out, "") << shown;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
      EXPECT_NE(r.err.find(" only " + c.count + " distinct nickname"), std::string::npos) << r.err;
    }
  }
  EXPECT_FALSE(fs::exists(Path("never.txt")));
  EXPECT_EQ(Entries(), 0u);
  // Exactly as many as exist is fine.
  EXPECT_EQ(Lines(RunTool({"-n", "84", "-H", "common", "-l", "0", "-s", "x", "--unique"}).out).size(), 84u);
  EXPECT_EQ(RunTool({"-n", "1", "-p", U8(u8"小"), "-l", "0", "--unique"}).out, U8(u8"小") + "\n");
}

// ---------------------------------------------------------------------------------------------
// Options.

TEST_F(NickgenBatch, NewOptionsAreChecked) {
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{{"-j", "0"},
                                                                             {"-j", "x"},
                                                                             {"--jobs=1025"},
                                                                             {"--jobs"},
                                                                             {"--unique=1"},
                                                                             {"--quiet=yes"},
                                                                             {"-j", "-1"}}) {
    Result r = RunTool(args);
    EXPECT_EQ(r.code, 2) << ::testing::PrintToString(args);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  EXPECT_EQ(RunTool({"-j1", "-n", "2", "--quiet"}).code, 0);
  EXPECT_EQ(Lines(RunTool({"--jobs=1024", "-n", "3"}).out).size(), 3u);
}

// ---------------------------------------------------------------------------------------------
// Write errors, and a device: what nickgen says and how it ends. Which target gets the bytes how
// (files, links, devices, FIFOs) is the file replacement's, tested once for nickgen and the window
// in file_replacement_test.cpp.

#ifndef _WIN32

int CountThreads() { return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/task"), {})); }

TEST_F(NickgenBatch, AReaderThatGoesAwayStopsEveryThreadPromptly) {
  struct sigaction ignore {
  }, old{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &old);
  // ThreadSanitizer's runtime starts a thread of its own beside the first the process starts:
  // that one goes first, so that only nickgen's are counted.
  std::thread([] {}).join();
  int threadsBefore = CountThreads();
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::FILE* out = fdopen(fds[1], "wb");
  std::FILE* err = std::tmpfile();
  std::thread reader([fd = fds[0]] {
    char line[64];
    std::size_t got = 0;
    while (got < sizeof line) {
      ssize_t n = read(fd, line + got, sizeof line - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
      if (std::memchr(line, '\n', got)) break;
    }
    close(fd);  // like head -n 1
  });
  // A batch that never ends by itself: a thread that does not stop hangs the run, and the alarm
  // ends the test.
  alarm(120);
  int code = nickgen::RunNickgen({"-n", "1000000000000", "-j", "2"}, out, err);
  alarm(0);
  reader.join();
  std::fclose(out);
  std::string message = ReadAll(err);
  EXPECT_EQ(code, nickgen::kClosedPipeExitCode);
  EXPECT_EQ(message, "") << "a reader that stops early is no error";
  EXPECT_EQ(CountThreads(), threadsBefore) << "no thread is left";
  sigaction(SIGPIPE, &old, nullptr);
}

TEST_F(NickgenBatch, TheProgramEndsPromptlyWhenHeadHasItsLine) {
  // The real program, as a user runs it: it ends by SIGPIPE as filters do, saying nothing. The
  // batch never ends by itself: a program that does not stop is ended by timeout, with its code.
  std::string status = Path("status");
  std::string command = "( timeout -k 10 120 '" + std::string(NICKGEN_PATH) +
                        "' -n 1000000000000 -j 2; echo $? > '" + status + "' ) 2>'" + Path("err") +
                        "' | head -n 1 > '" + Path("line") + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(ReadFile(status), "141\n");
  EXPECT_EQ(Lines(ReadFile(Path("line"))).size(), 1u);
  EXPECT_EQ(ReadFile(Path("err")), "");
}

// Runs nickgen in a child whose files may grow to limit bytes, like a disk that fills up.
void RunWithFileSizeLimit(std::vector<std::string> args, rlim_t limit) {
  signal(SIGXFSZ, SIG_IGN);
  rlimit bounds{limit, limit};
  if (setrlimit(RLIMIT_FSIZE, &bounds) != 0) std::_Exit(3);
  std::FILE* err = std::tmpfile();
  int code = nickgen::RunNickgen(args, stdout, err);
  std::string message = ReadAll(err);
  if (message.find("cannot write") == std::string::npos) std::_Exit(4);
  std::_Exit(code);
}

TEST_F(NickgenBatch, AFullDiskLeavesTheOldFileAndNoTemporaryFile) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::ofstream(Path("old.txt")) << "the old list";
  for (const char* jobs : {"1", "2"}) {
    EXPECT_EXIT(RunWithFileSizeLimit({"-n", "1000000", "-j", jobs, "-o", Path("old.txt")}, 100000),
                ::testing::ExitedWithCode(1), "")
        << jobs;
  }
  EXPECT_EQ(ReadFile(Path("old.txt")), "the old list");
  EXPECT_EQ(Entries(), 1u) << "no temporary file is left";
}

// A scratch character device with the numbers of /dev/null or /dev/full; never the real ones.
bool MakeDevice(const std::string& path, const char* like) {
  struct stat real {};
  if (stat(like, &real) != 0 || !S_ISCHR(real.st_mode)) return false;
  return mknod(path.c_str(), S_IFCHR | 0666, real.st_rdev) == 0;
}

TEST_F(NickgenBatch, OutputOntoADeviceWritesIntoIt) {
  if (!MakeDevice(Path("null"), "/dev/null") || !MakeDevice(Path("full"), "/dev/full")) {
    GTEST_SKIP() << "mknod refused here (" << std::strerror(errno) << "): not root, or no device nodes";
  }
  Result r = RunTool({"-n", "100000", "-j", "2", "-o", Path("null")});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(fs::is_character_file(Path("null"))) << "the node stays a device";

  for (const char* count : {"3", "100000"}) {
    Result full = RunTool({"-n", count, "-j", "2", "-o", Path("full")});
    EXPECT_EQ(full.code, 1);
    EXPECT_EQ(full.err, "nickgen: cannot write '" + Path("full") + "': " + std::strerror(ENOSPC) + "\n");
    EXPECT_TRUE(fs::is_character_file(Path("full")));
  }
  EXPECT_EQ(Entries(), 2u) << "no temporary file beside a device";
}

// ---------------------------------------------------------------------------------------------
// The progress display, on a pseudo-terminal.

struct Terminal {
  int master = -1;
  std::FILE* slave = nullptr;
  Terminal() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    int fd = open(ptsname(master), O_RDWR | O_NOCTTY);
    if (fd >= 0) slave = fdopen(fd, "w");
  }
  ~Terminal() {
    if (slave) std::fclose(slave);
    if (master >= 0) close(master);
  }
  std::string Read() {
    std::string text;
    fcntl(master, F_SETFL, O_NONBLOCK);
    char buffer[4096];
    for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;)
      text.append(buffer, static_cast<std::size_t>(n));
    return text;
  }
};

TEST_F(NickgenBatch, ProgressIsDrawnOnATerminalAndClearedAtTheEnd) {
  Terminal terminal;
  if (!terminal.slave) GTEST_SKIP() << "no pseudo-terminal here";
  std::FILE* out = std::fopen("/dev/null", "wb");
  nickgen::ProgressTiming quick{0, 1};
  // Slow enough for a few redraws: a suffix makes every nickname long.
  std::vector<std::string> args = {"-n", "300000", "-j", "2", "-s", std::string(200, 'x')};
  ASSERT_EQ(nickgen::RunNickgen(args, out, terminal.slave, quick), 0);
  std::string shown = terminal.Read();
  EXPECT_NE(shown.find("\rnickgen: "), std::string::npos) << shown;
  EXPECT_NE(shown.find(" of 300,000 nicknames ("), std::string::npos) << shown;
  EXPECT_NE(shown.find("/s, "), std::string::npos) << shown;
  EXPECT_NE(shown.find(" left"), std::string::npos) << shown;
  EXPECT_EQ(shown.find('\n'), std::string::npos) << "redrawn in place";
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown.back(), '\r') << "cleared at the end";
  std::size_t last = shown.rfind('\r', shown.size() - 2);
  ASSERT_NE(last, std::string::npos);
  EXPECT_EQ(shown.find_first_not_of(' ', last + 1), shown.size() - 1) << "the last draw is blank";

  // --quiet, and a batch that ends before the delay, show nothing (an hour: no stall reaches it).
  ASSERT_EQ(nickgen::RunNickgen(With(args, {"--quiet"}), out, terminal.slave, quick), 0);
  ASSERT_EQ(nickgen::RunNickgen({"-n", "10"}, out, terminal.slave, {3600000, 1}), 0);
  EXPECT_EQ(terminal.Read(), "");
  std::fclose(out);
}

#endif  // _WIN32

}  // namespace
