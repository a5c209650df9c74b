// Compiled with GBK literals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "clock_fixture.h"
#include "generation.h"
#include "result_list_fake.h"
#include "surnames.h"
#include "text.h"

using namespace nickname;
using ::testing::ElementsAre;

namespace {

std::string Join(const std::vector<std::string>& parts) {
  std::string joined;
  for (std::size_t i = 0; i < parts.size(); ++i) joined += (i ? "\r\n" : "") + parts[i];
  return joined;
}

bool IsBody(std::string_view text) {
  if (text.size() % 2) return false;
  for (unsigned char byte : text) {
    if (byte < 0xB0 || byte > 0xDA) return false;
  }
  return true;
}

class Generation : public ::testing::Test {
 protected:
  FakeResultList list;
  SharedExportText exportText;
  GenerationOptions options;
  std::atomic<HeadKind> head{HeadKind::None};
  std::atomic<bool> stop{false};

  void SetUp() override {
    options.Count = 5;
    options.LengthBound1 = 2;
    options.LengthBound2 = 3;
  }
  void Generate() { GenerateNicknames(options, head, list, exportText, stop); }
};

TEST_F(Generation, MakesCountNicknamesInRowsNumberedFromOne) {
  exportText.Append("left over by the window");  // the window empties it before a run
  options.SuffixText = "后";
  for (std::int32_t count : {0, -3, 1, 12}) {
    list.rows.clear();
    exportText.Clear();
    options.Count = count;
    Generate();
    std::size_t expected = count > 0 ? static_cast<std::size_t>(count) : 0;
    ASSERT_EQ(list.rows.size(), expected) << count;
    for (std::size_t i = 0; i < expected; ++i) {
      EXPECT_EQ(list.rows[i][0], std::to_string(i + 1));
      EXPECT_EQ(list.rows[i][1].substr(list.rows[i][1].size() - 2), "后");
      EXPECT_TRUE(IsBody(list.rows[i][1].substr(0, list.rows[i][1].size() - 2)));
    }
    EXPECT_EQ(exportText.Copy(), Join(list.Nicknames()));
  }
  EXPECT_THAT(std::vector<std::string>(list.log.end() - 3, list.log.end()),
              ElementsAre("append", "cell 11 0", "cell 11 1"));
}

TEST_F(Generation, BodyLengthLiesBetweenTheBoundsInEitherOrder) {
  struct Case {
    std::int32_t bound1, bound2;
    std::size_t shortest, longest;
  };
  for (Case c : {Case{2, 4, 2, 4}, Case{4, 2, 2, 4}, Case{3, 3, 3, 3}, Case{0, 0, 0, 0}, Case{-2, -1, 0, 0},
                 Case{-2, 1, 0, 1}, Case{9, 11, 9, 11}}) {
    list.rows.clear();
    options.Count = 300;
    options.LengthBound1 = c.bound1;
    options.LengthBound2 = c.bound2;
    Generate();
    std::set<std::size_t> lengths;
    for (const auto& name : list.Nicknames()) {
      ASSERT_TRUE(IsBody(name));
      lengths.insert(name.size() / 2);
    }
    EXPECT_EQ(*lengths.begin(), c.shortest) << c.bound1 << " " << c.bound2;
    EXPECT_EQ(*lengths.rbegin(), c.longest) << c.bound1 << " " << c.bound2;
  }
}

// Whether name is one of heads followed by a body of two characters.
bool StartsWithOneOf(const std::string& name, std::span<const std::string> heads) {
  for (const auto& head : heads) {
    if (name.size() == head.size() + 4 && name.compare(0, head.size(), head) == 0 &&
        IsBody(name.substr(head.size())))
      return true;
  }
  return false;
}

TEST_F(Generation, EachHeadKindDrawsItsHeads) {
  options.LengthBound1 = options.LengthBound2 = 2;  // a fixed body tells a head from a body
  options.PrefixText = "前缀";
  const std::vector<std::string> none = {""}, prefix = {"前缀"};
  const std::pair<HeadKind, std::span<const std::string>> cases[] = {
      {HeadKind::None, none},
      {HeadKind::SingleSurname, SurnameEntries(HeadKind::SingleSurname)},
      {HeadKind::CompoundSurname, SurnameEntries(HeadKind::CompoundSurname)},
      {HeadKind::CommonCompoundSurname, SurnameEntries(HeadKind::CommonCompoundSurname)},
      {HeadKind::Prefix, prefix},
  };
  for (auto [kind, heads] : cases) {
    list.rows.clear();
    head = kind;
    Generate();
    ASSERT_EQ(list.rows.size(), 5u);
    for (const auto& name : list.Nicknames()) EXPECT_TRUE(StartsWithOneOf(name, heads)) << name;
  }
}

TEST_F(Generation, AHeadChangedDuringARunCountsFromTheNextNickname) {
  options.Count = 6;
  options.LengthBound1 = options.LengthBound2 = 1;
  options.PrefixText = "甲";
  options.SuffixText = "乙";
  list.afterAppend = [&](std::int32_t row) {
    if (row == 2) head = HeadKind::Prefix;  // from the fourth nickname on
  };
  Generate();
  auto names = list.Nicknames();
  ASSERT_EQ(names.size(), 6u);
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::string expectedHead = i < 3 ? "" : "甲";
    EXPECT_EQ(names[i].substr(0, expectedHead.size()), expectedHead) << i;
    EXPECT_EQ(names[i].size(), expectedHead.size() + 4) << i;
    EXPECT_EQ(names[i].substr(names[i].size() - 2), "乙") << i;
  }
}

TEST_F(Generation, AClearMidRunRestartsTheNumbersButExportTextKeepsEverything) {
  options.Count = 8;
  bool cleared = false;
  list.afterAppend = [&](std::int32_t row) {
    // Between the append of the third nickname and its cells: that row is lost.
    if (row == 2 && !cleared) {
      list.rows.clear();
      cleared = true;
    }
  };
  Generate();
  ASSERT_EQ(list.rows.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(list.rows[i][0], std::to_string(i + 1));
  auto nicknames = SplitText(exportText.Copy(), "\r\n");
  ASSERT_EQ(nicknames.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(nicknames.begin() + 3, nicknames.end()), list.Nicknames());
}

TEST_F(Generation, EmptyNicknamesAddNoLeadingSeparator) {
  options.Count = 4;
  options.LengthBound1 = options.LengthBound2 = 0;
  Generate();
  EXPECT_THAT(list.Nicknames(), ElementsAre("", "", "", ""));
  EXPECT_EQ(list.rows[3][0], "4");
  EXPECT_EQ(exportText.Copy(), "");

  list.rows.clear();
  options.PrefixText = "P";
  list.afterAppend = [&](std::int32_t row) { head = row == 0 ? HeadKind::Prefix : HeadKind::None; };
  Generate();
  EXPECT_THAT(list.Nicknames(), ElementsAre("", "P", "", ""));
  EXPECT_EQ(exportText.Copy(), "P\r\n\r\n");
}

TEST_F(Generation, RowsThatCannotBeAddedAreSkippedAndTheRunEndsNormally) {
  list.failAppends = true;
  Generate();
  EXPECT_TRUE(list.rows.empty());
  EXPECT_THAT(list.log, ::testing::Contains("cell -1 1"));
  EXPECT_EQ(SplitText(exportText.Copy(), "\r\n").size(), 5u);
}

TEST_F(Generation, AStopRequestEndsTheRun) {
  options.Count = 1000000;
  list.afterAppend = [&](std::int32_t row) { stop = row == 2; };
  Generate();
  EXPECT_EQ(list.rows.size(), 3u);
}

// The window's draws: a compound entry from the generator seeded anew for it, then the length
// from the same generator, then the characters from the counter.
using GenerationDraws = FixedClocks;

TEST_F(GenerationDraws, TheLengthFollowsTheReseedingOfACompoundPick) {
  FakeResultList list;
  SharedExportText exportText;
  GenerationOptions options;
  options.Count = 40;
  options.LengthBound1 = 2;
  options.LengthBound2 = 9;
  std::atomic<HeadKind> head{HeadKind::CompoundSurname};
  std::atomic<bool> stop{false};
  std::vector<std::uint32_t> seeds;
  milliseconds = 777;
  std::uint32_t seed = SeedCounter.load() + 777;  // the run seeds once before the first pick
  seed += (seed & 0xFF) + 100;
  for (int i = 0; i < options.Count; ++i) {
    seeds.push_back(seed);
    seed += (seed & 0xFF) + 100;
  }
  GenerateNicknames(options, head, list, exportText, stop);
  auto entries = SurnameEntries(HeadKind::CompoundSurname);
  ASSERT_EQ(list.rows.size(), seeds.size());
  for (std::size_t i = 0; i < seeds.size(); ++i) {
    std::uint32_t state = seeds[i];
    const std::string& entry = entries[GeneratorStep(state) % 433];
    std::size_t length = 2 + GeneratorStep(state) % 8;
    EXPECT_EQ(list.rows[i][1].substr(0, entry.size()), entry) << i;
    EXPECT_EQ(list.rows[i][1].size(), entry.size() + 2 * length) << i;
  }
}

}  // namespace
