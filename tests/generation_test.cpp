// Compiled with GBK literals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "characters.h"
#include "clock_fixture.h"
#include "generation.h"
#include "result_list_fake.h"
#include "surnames.h"
#include "text.h"

using namespace nickname;
using ::testing::ElementsAre;

namespace {

// The separator goes before each part except the first, so an empty list and a list holding one
// empty string both give "".
std::string Join(const std::vector<std::string>& parts) {
  std::string joined;
  for (std::size_t i = 0; i < parts.size(); ++i) joined += (i ? "\r\n" : "") + parts[i];
  return joined;
}

// Both bytes of a character are held to the range 0xB0 to 0xDA, not just the lead byte. Empty text
// passes, which the tests with a length of zero rely on.
bool IsBody(std::string_view text) {
  if (text.size() % 2) return false;
  for (unsigned char byte : text) {
    if (byte < 0xB0 || byte > 0xDA) return false;
  }
  return true;
}

// GoogleTest builds a new fixture object for each test, so list, exportText, head and stop carry
// nothing from one test to the next. Within a test they persist between runs, and a test that runs
// twice must clear what it compares.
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
  // The RunEnd is dropped here; tests that check how a run ended call GenerateNicknames
  // themselves.
  void Generate() { GenerateNicknames(options, head, list, exportText, stop); }
};

TEST_F(Generation, MakesCountNicknamesInRowsNumberedFromOne) {
  exportText.Append("left over by the window");  // the window empties it before a run
  options.SuffixText = "后";
  // 12 has to stay last: the log check after the loop reads the end of the log and expects row
  // index 11.
  for (std::int32_t count : {0, -3, 1, 12}) {
    list.Clear();
    exportText.Clear();
    options.Count = count;
    Generate();
    // A negative count is mapped to zero first, because casting -3 straight to size_t would give a
    // huge number.
    std::size_t expected = count > 0 ? static_cast<std::size_t>(count) : 0;
    ASSERT_EQ(list.rows.size(), expected) << count;
    for (std::size_t i = 0; i < expected; ++i) {
      EXPECT_EQ(list.rows[i][0], std::to_string(i + 1));
      // The suffix is one character, two bytes in GBK, so the last two bytes are the suffix and
      // the rest must be the body.
      EXPECT_EQ(list.rows[i][1].substr(list.rows[i][1].size() - 2), "后");
      EXPECT_TRUE(IsBody(list.rows[i][1].substr(0, list.rows[i][1].size() - 2)));
    }
    EXPECT_EQ(exportText.Copy(), Join(list.Nicknames()));
  }
  // Rows are indexed from 0 while the shown numbers start at 1, so the twelfth nickname is row 11.
  // Its row is appended before either of its cells is set.
  EXPECT_THAT(std::vector<std::string>(list.log.end() - 3, list.log.end()),
              ElementsAre("append", "cell 11 0", "cell 11 1"));
}

TEST_F(Generation, BodyLengthLiesBetweenTheBoundsInEitherOrder) {
  struct Case {
    std::int32_t bound1, bound2;
    std::size_t shortest, longest;
  };
  // Bounds may come swapped, and a negative bound counts as zero: {-2, 1} must give bodies of 0 to
  // 1 characters, and {-2, -1} only empty ones.
  for (Case c : {Case{2, 4, 2, 4}, Case{4, 2, 2, 4}, Case{3, 3, 3, 3}, Case{0, 0, 0, 0}, Case{-2, -1, 0, 0},
                 Case{-2, 1, 0, 1}, Case{9, 11, 9, 11}}) {
    list.Clear();
    // Both extreme lengths must turn up for the checks to pass. With three equally likely lengths,
    // 300 draws miss a given one with a chance of about 10^-53.
    options.Count = 300;
    options.LengthBound1 = c.bound1;
    options.LengthBound2 = c.bound2;
    Generate();
    std::set<std::size_t> lengths;
    for (const auto& name : list.Nicknames()) {
      ASSERT_TRUE(IsBody(name));
      lengths.insert(name.size() / 2);
    }
    // The set is sorted, so its first and last elements are the shortest and longest length seen.
    EXPECT_EQ(*lengths.begin(), c.shortest) << c.bound1 << " " << c.bound2;
    EXPECT_EQ(*lengths.rbegin(), c.longest) << c.bound1 << " " << c.bound2;
  }
}

// Whether name is one of heads followed by a body of two characters.
bool StartsWithOneOf(const std::string& name, std::span<const std::string> heads) {
  for (const auto& head : heads) {
    // The 4 is two body characters of two bytes each. Requiring the exact size stops a short head
    // from matching a name that has a longer head starting with the same character, and it keeps
    // the substr below within the string.
    if (name.size() == head.size() + 4 && name.compare(0, head.size(), head) == 0 &&
        IsBody(name.substr(head.size())))
      return true;
  }
  return false;
}

TEST_F(Generation, EachHeadKindDrawsItsHeads) {
  options.LengthBound1 = options.LengthBound2 = 2;  // a fixed body tells a head from a body
  options.PrefixText = "前缀";
  // No head is written as one empty string, not as an empty list, since StartsWithOneOf finds no
  // match in an empty list. Both vectors must outlive cases, whose spans point into them.
  const std::vector<std::string> none = {""}, prefix = {"前缀"};
  const std::pair<HeadKind, std::span<const std::string>> cases[] = {
      {HeadKind::None, none},
      {HeadKind::SingleSurname, SurnameEntries(HeadKind::SingleSurname)},
      {HeadKind::CompoundSurname, SurnameEntries(HeadKind::CompoundSurname)},
      {HeadKind::CommonCompoundSurname, SurnameEntries(HeadKind::CommonCompoundSurname)},
      {HeadKind::Prefix, prefix},
  };
  for (auto [kind, heads] : cases) {
    list.Clear();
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
  // The callback runs inside the run, right after a row is appended. When row 2 arrives the third
  // nickname is already made, so the new head can first show at index 3.
  list.afterAppend = [&](std::int32_t row) {
    if (row == 2) head = HeadKind::Prefix;  // from the fourth nickname on
  };
  Generate();
  auto names = list.Nicknames();
  ASSERT_EQ(names.size(), 6u);
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::string expectedHead = i < 3 ? "" : "甲";
    EXPECT_EQ(names[i].substr(0, expectedHead.size()), expectedHead) << i;
    // The 4 is one body character plus the one-character suffix, two bytes each.
    EXPECT_EQ(names[i].size(), expectedHead.size() + 4) << i;
    EXPECT_EQ(names[i].substr(names[i].size() - 2), "乙") << i;
  }
}

TEST_F(Generation, AClearMidRunRestartsTheNumbersButExportTextKeepsEverything) {
  options.Count = 8;
  bool cleared = false;
  // The flag is needed because row 2 comes round again. The first three nicknames fill rows 0 to 2
  // and are wiped; the fourth starts at row 0, so the sixth is row 2 and would trigger a second
  // clear.
  list.afterAppend = [&](std::int32_t row) {
    // Between the append of the third nickname and its cells: that row is lost.
    if (row == 2 && !cleared) {
      list.Clear();
      cleared = true;
    }
  };
  Generate();
  ASSERT_EQ(list.rows.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(list.rows[i][0], std::to_string(i + 1));
  // Bodies here have at least two characters, so no piece is empty and splitting gives one piece
  // per nickname.
  auto nicknames = SplitText(exportText.Copy(), "\r\n");
  ASSERT_EQ(nicknames.size(), 8u);
  // The list lost the first three nicknames, so it is compared with the export text from the
  // fourth on.
  EXPECT_EQ(std::vector<std::string>(nicknames.begin() + 3, nicknames.end()), list.Nicknames());
}

TEST_F(Generation, EmptyNicknamesAddNoLeadingSeparator) {
  options.Count = 4;
  options.LengthBound1 = options.LengthBound2 = 0;
  Generate();
  EXPECT_THAT(list.Nicknames(), ElementsAre("", "", "", ""));
  EXPECT_EQ(list.rows[3][0], "4");
  // A separator is written only when the export text already holds something, so four empty
  // nicknames leave it empty.
  EXPECT_EQ(exportText.Copy(), "");

  list.Clear();
  options.PrefixText = "P";
  // Row 0 switches the prefix on for the second nickname and row 1 switches it off again. The
  // export text goes "", "P", "P\r\n", "P\r\n\r\n": nothing precedes P, but each empty nickname
  // after it adds a separator.
  list.afterAppend = [&](std::int32_t row) { head = row == 0 ? HeadKind::Prefix : HeadKind::None; };
  Generate();
  EXPECT_THAT(list.Nicknames(), ElementsAre("", "P", "", ""));
  EXPECT_EQ(exportText.Copy(), "P\r\n\r\n");
}

TEST_F(Generation, RowsThatCannotBeAddedAreSkippedAndTheRunEndsNormally) {
  list.failAppends = true;
  Generate();
  EXPECT_TRUE(list.rows.empty());
  // A failed append yields row -1, and the cell calls still go out with that index. The nicknames
  // also still reach the export text, which is why five are expected there.
  EXPECT_THAT(list.log, ::testing::Contains("cell -1 1"));
  EXPECT_EQ(SplitText(exportText.Copy(), "\r\n").size(), 5u);
}

TEST_F(Generation, AStopRequestEndsTheRun) {
  // The count is far above the three rows expected, so a run that ignored the stop request would
  // show at once in the row count.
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
  // SeedCounter is read before the run, because the run's own seeding moves it on.
  std::uint32_t seed = SeedCounter.load() + 777;  // the run seeds once before the first pick
  // Each seeding advances the next seed by its low byte plus 100. With a counter of 0 the run's
  // own seed would be 777 (0x309, low byte 9), the first pick's 886, and the second pick's 886 +
  // 118 + 100 = 1104.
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
    // The order of the two GeneratorStep calls matters: the first picks the entry and the second
    // continues from the state it left. Swapping them would predict different names.
    const std::string& entry = entries[GeneratorStep(state) % 433];
    // The bounds 2 and 9 span eight lengths, so the remainder 0 to 7 is added to 2.
    std::size_t length = 2 + GeneratorStep(state) % 8;
    EXPECT_EQ(list.rows[i][1].substr(0, entry.size()), entry) << i;
    EXPECT_EQ(list.rows[i][1].size(), entry.size() + 2 * length) << i;
  }
}

// ---------------------------------------------------------------------------------------------
// Pools, exclusions, no repeats, and heads changed to one that cannot give the rest.

std::vector<std::uint16_t> AllBut(std::vector<std::uint16_t> kept) {
  // The result keeps the order of the default pool. Codes outside that pool are not barred by it,
  // whether or not they are in kept.
  std::vector<std::uint16_t> excluded;
  for (std::uint16_t code : PoolCodes(CharPool::Default)) {
    if (std::find(kept.begin(), kept.end(), code) == kept.end()) excluded.push_back(code);
  }
  return excluded;
}

TEST_F(Generation, BodiesComeFromThePoolLessTheExcludedAndSurnamesAreMarked) {
  options.Count = 3000;
  options.Pool = CharPool::Common;
  options.Excluded = {CodeAt("的", 0), CodeAt("一", 0)};
  head = HeadKind::CompoundSurname;
  Generate();
  auto common = PoolCodes(CharPool::Common);
  ASSERT_EQ(list.rows.size(), 3000u);
  auto entries = SurnameEntries(HeadKind::CompoundSurname);
  for (std::size_t i = 0; i < list.rows.size(); ++i) {
    const std::string& name = list.rows[i][1];
    // The mark tells how many leading bytes are the surname, so the body starts at that offset and
    // is read two bytes at a time.
    std::uint32_t surname = list.marks[i].SurnameBytes();
    ASSERT_NE(std::find(entries.begin(), entries.end(), name.substr(0, surname)), entries.end()) << name;
    for (std::size_t at = surname; at < name.size(); at += 2) {
      std::uint16_t code = CodeAt(name, at);
      // binary_search relies on PoolCodes returning the codes in ascending order.
      ASSERT_TRUE(std::binary_search(common.begin(), common.end(), code)) << name;
      ASSERT_NE(code, CodeAt("的", 0));
      ASSERT_NE(code, CodeAt("一", 0));
    }
  }
  list.Clear();
  head = HeadKind::Prefix;
  options.PrefixText = "小";
  Generate();
  EXPECT_EQ(std::count_if(list.marks.begin(), list.marks.end(), [](auto m) { return m.SurnameBytes() == 0; }),
            3000)
      << "a prefix is no surname";
}

TEST_F(Generation, WithoutRepeatsEveryNicknameIsNewUntilTheSpaceIsFull) {
  options.Unique = true;
  options.LengthBound1 = options.LengthBound2 = 1;
  // The bytes run from 0xB0 to 0xDA, 43 values for each half of a character, and 43 * 43 = 1849.
  // The count equals the whole space, so a single repeat would leave some body out.
  options.Count = 1849;  // every body of one character, once each
  RunEnd end = GenerateNicknames(options, head, list, exportText, stop);
  EXPECT_EQ(end.made, 1849u);
  EXPECT_FALSE(end.shortfall);
  auto names = list.Nicknames();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 1849u);
}

// A batch without repeats: bodies of up to two of 赵, 鞍 and 谮, single surnames 赵 and 褚 only,
// the prefix 赵, the head changed as the rows come. The run ends exactly where the head has fewer
// nicknames not yet made than the batch still wants, the nicknames any head made counting against
// every head that gives them too (a single surname 赵 with a body of 鞍 is the prefix's as well).
TEST_F(Generation, AHeadThatCannotGiveTheRestEndsTheRunThere) {
  const std::vector<std::string> body = {"赵", "鞍", "谮"};
  std::vector<std::uint16_t> excluded = AllBut({CodeAt("赵", 0), CodeAt("鞍", 0), CodeAt("谮", 0)});
  // A single surname is barred through its one character, so the surname space shrinks to two
  // heads while the three body characters stay allowed.
  for (const std::string& surname : SurnameEntries(HeadKind::SingleSurname)) {
    if (surname != "赵" && surname != "褚") excluded.push_back(CodeAt(surname, 0));
  }
  // The pool codes and the surname codes can overlap. Sorting comes first because unique drops
  // only neighbouring duplicates.
  std::sort(excluded.begin(), excluded.end());
  excluded.erase(std::unique(excluded.begin(), excluded.end()), excluded.end());
  // Every nickname of each head.
  std::vector<std::string> bodies = {""};
  // This gives 1 empty body, 3 of one character and 9 of two, 13 in all.
  for (const auto& a : body) {
    bodies.push_back(a);
    for (const auto& b : body) bodies.push_back(a + b);
  }
  // The two surnames never produce the same nickname, so the single surname space has 26 entries,
  // against 13 each for no head and for the prefix. The sets overlap: 赵鞍 belongs to all three.
  std::map<HeadKind, std::set<std::string>> spaces;
  for (const auto& b : bodies) {
    spaces[HeadKind::None].insert(b);
    spaces[HeadKind::Prefix].insert("赵" + b);
    spaces[HeadKind::SingleSurname].insert("赵" + b);
    spaces[HeadKind::SingleSurname].insert("褚" + b);
  }
  options.Excluded = excluded;
  options.LengthBound1 = 0;
  options.LengthBound2 = 2;
  options.PrefixText = "赵";
  options.Unique = true;
  struct Case {
    std::int32_t count;
    std::vector<HeadKind> heads;  // the head from row i on
  };
  // In the first case the run makes one surname nickname and then needs 13 more from the prefix,
  // which has exactly 13. If the first began with 赵, one of those is used up and the run ends
  // after one row with 12 left; if it began with 褚, the run completes.
  const Case cases[] = {
      {14, {HeadKind::SingleSurname, HeadKind::Prefix}},
      {14, {HeadKind::SingleSurname, HeadKind::SingleSurname, HeadKind::None}},
      {13, {HeadKind::Prefix, HeadKind::Prefix, HeadKind::Prefix, HeadKind::None}},
      {14, {HeadKind::None}},
  };
  std::map<bool, int> ended;  // whether a run ended early, how often
  for (int round = 0; round < 40; ++round) {
    for (const Case& c : cases) {
      list.Clear();
      options.Count = c.count;
      head = c.heads[0];
      list.afterAppend = [&](std::int32_t row) {
        // The callback for one row sets the head for the next, hence the + 1. Past the end of
        // heads the last one stays in force.
        head = c.heads[std::min<std::size_t>(static_cast<std::size_t>(row) + 1, c.heads.size() - 1)];
      };
      RunEnd end = GenerateNicknames(options, head, list, exportText, stop);
      std::set<std::string> made;
      std::size_t expectedMade = static_cast<std::size_t>(c.count);
      std::uint64_t left = 0;
      // This replays the run from its rows: at each index it counts what the head in force could
      // still give, before taking that row into made.
      for (std::size_t i = 0; i < static_cast<std::size_t>(c.count); ++i) {
        const auto& space = spaces[c.heads[std::min(i, c.heads.size() - 1)]];
        left =
            std::count_if(space.begin(), space.end(), [&](const std::string& n) { return !made.count(n); });
        // Equality is enough to go on: 13 left for 13 wanted continues, 12 left for 13 wanted ends
        // the run before this row.
        if (left < c.count - i) {
          expectedMade = i;
          break;
        }
        // The guard keeps a run that ended too soon from being read past its last row; the
        // comparison of end.made below then reports it.
        if (i < list.rows.size()) {
          ASSERT_TRUE(space.count(list.rows[i][1])) << list.rows[i][1];
          made.insert(list.rows[i][1]);
        }
      }
      ASSERT_EQ(end.made, expectedMade) << c.count;
      ASSERT_EQ(list.rows.size(), expectedMade);
      EXPECT_EQ(made.size(), expectedMade) << "no repeat";
      ended[expectedMade < static_cast<std::size_t>(c.count)]++;
      if (expectedMade < static_cast<std::size_t>(c.count)) {
        EXPECT_EQ(end.shortfall.kind, Shortfall::Kind::TooFew);
        // The shortfall reports what the head could still give, not its full space. The two agree
        // only when nothing made so far belongs to that head, as in the last case, which ends at
        // row 0 with 13.
        EXPECT_EQ(end.shortfall.distinct, left);
      } else {
        EXPECT_FALSE(end.shortfall);
      }
    }
  }
  // Neither count depends on luck: the last case always ends early and the third always completes,
  // giving at least 40 of each. The rounds serve the first two cases, whose outcome varies with
  // the draws.
  EXPECT_GT(ended[true], 10) << "runs ended early";
  EXPECT_GT(ended[false], 10) << "runs went to the end";
}

// Men's given names and surnames by share, no repeats: the whole space comes, its rarest
// nicknames too, and a head changed to one that cannot give the rest ends the run as for any pool.
TEST_F(Generation, WeightedDrawsFillTheWholeSpaceAndTheHeadWatchHolds) {
  std::vector<std::uint16_t> excluded;  // every single surname but 王 and 郦 (the lightest, one step)
  for (const std::string& surname : SurnameEntries(HeadKind::SingleSurname)) {
    if (surname != "王" && surname != "郦") excluded.push_back(CodeAt(surname, 0));
  }
  std::sort(excluded.begin(), excluded.end());
  excluded.erase(std::unique(excluded.begin(), excluded.end()), excluded.end());
  options.Excluded = excluded;
  options.Pool = CharPool::MaleNames;
  options.SurnameShares = true;
  options.Unique = true;
  options.LengthBound1 = options.LengthBound2 = 1;
  // Pool and Excluded must be set before this call, since the body characters are taken from the
  // pool less the excluded ones.
  const std::uint64_t body = BodyCodes(options).size();
  // DistinctNicknames takes the head from options, while the run follows the atomic head, so both
  // are set to the same kind.
  options.Head = HeadKind::SingleSurname;
  options.Count = static_cast<std::int32_t>(DistinctNicknames(options));
  // Two surnames remain and each body is one character, so the space is twice the number of body
  // characters.
  ASSERT_EQ(static_cast<std::uint64_t>(options.Count), 2 * body);
  head = HeadKind::SingleSurname;
  RunEnd end = GenerateNicknames(options, head, list, exportText, stop);
  EXPECT_EQ(end.made, 2 * body);
  EXPECT_FALSE(end.shortfall);
  auto names = list.Nicknames();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 2 * body);

  // To no head after the first row: the body alone cannot give the rest.
  list.Clear();
  list.afterAppend = [&](std::int32_t) { head = HeadKind::None; };
  end = GenerateNicknames(options, head, list, exportText, stop);
  // After one row the batch still wants 2 * body - 1 nicknames, more than the bodies alone can
  // give. The one already made has a surname and is no bare body, so all of them still count as
  // left.
  EXPECT_EQ(end.made, 1u);
  EXPECT_EQ(end.shortfall.kind, Shortfall::Kind::TooFew);
  EXPECT_EQ(end.shortfall.distinct, body);
}

TEST_F(Generation, AHeadWithNothingLeftEndsTheRunWithItsReason) {
  // Every common compound surname holds one of these: 欧阳 司马 … all barred; the prefix holds 死.
  std::vector<std::uint16_t> excluded;
  // Barring the first character of an entry is enough to rule out the whole surname.
  for (const std::string& entry : SurnameEntries(HeadKind::CommonCompoundSurname))
    excluded.push_back(CodeAt(entry, 0));
  excluded.push_back(CodeAt("死", 0));
  std::sort(excluded.begin(), excluded.end());
  excluded.erase(std::unique(excluded.begin(), excluded.end()), excluded.end());
  options.Excluded = excluded;
  options.PrefixText = "死神";
  options.Count = 10;
  // Each pair names the head switched to and the reason expected: one kind loses all its surnames,
  // the other has a prefix with a barred character.
  for (auto [kind, reason] : {std::pair{HeadKind::CommonCompoundSurname, Shortfall::Kind::NoHead},
                              {HeadKind::Prefix, Shortfall::Kind::PrefixExcluded}}) {
    list.Clear();
    head = HeadKind::None;
    // Both runs start without a head, so rows 0 to 3 come normally and the switch takes effect
    // before the fifth nickname. That is why four are made although ten were asked for.
    list.afterAppend = [&, kind = kind](std::int32_t row) {
      if (row == 3) head = kind;
    };
    RunEnd end = GenerateNicknames(options, head, list, exportText, stop);
    EXPECT_EQ(end.made, 4u);
    EXPECT_EQ(list.rows.size(), 4u);
    // The head reported is the one that stopped the run, not the one it started with.
    EXPECT_EQ(end.head, kind);
    EXPECT_EQ(end.shortfall.kind, reason);
    // Only this reason is checked for a code, which names the barred character found in the
    // prefix.
    if (reason == Shortfall::Kind::PrefixExcluded) {
      EXPECT_EQ(end.shortfall.code, CodeAt("死", 0));
    }
  }
}

}  // namespace
