// Compiled with GBK literals. The window's draws: the seeded generator follows the millisecond
// clock and the seed counter, the counter's draws vary even when the counter stands still, and
// the drawer on the real counter reaches every character and every surname, its lead and trail
// bytes independent.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "clock_fixture.h"
#include "drawer.h"
#include "hanzi_statistics.h"
#include "surnames.h"
#include "text.h"
#include "window_draws.h"

using namespace nickname;

namespace {

using SeededGenerator = FixedClocks;

TEST_F(SeededGenerator, SeedFollowsClockAndCounterAndFirstDrawFollowsSeed) {
  for (std::uint32_t clock : {0u, 123456u, 0xFFFFFFF0u, 777u}) {
    milliseconds = clock;
    std::uint32_t before = SeedCounter.load();
    SeedRandomFromClock();
    std::uint32_t s = clock + before;
    EXPECT_EQ(ThreadGeneratorState(), s);
    EXPECT_EQ(SeedCounter.load(), before + (s & 0xFF) + 100);
    EXPECT_EQ(WindowDraws().Choice(), FirstOutput(s));
  }
}

TEST_F(SeededGenerator, SeedingsInTheSameMillisecondDifferByAtLeast100) {
  milliseconds = 5000;
  std::uint32_t previous = 0;
  for (int i = 0; i < 1000; ++i) {
    SeedRandomFromClock();
    std::uint32_t seed = ThreadGeneratorState();
    if (i > 0) {
      EXPECT_GE(seed - previous, 100u);
      EXPECT_LE(seed - previous, 355u);
    }
    previous = seed;
  }
}

using ClockDraws = FixedClocks;

TEST_F(ClockDraws, StayInRangeAndVaryEvenWhenTheCounterStandsStill) {
  struct Case {
    std::int32_t min, max, lowest, highest;
  };
  // The draws follow the thread's draw count alone while the counter stands still: from a fixed
  // count, whatever earlier tests drew on this thread.
  detail::drawCount = 0;
  for (Case c : {Case{1, 814, 1, 814}, Case{38, 80, 38, 80}, Case{5, 0, 5, 32772}}) {
    std::set<std::int32_t> seen;
    for (int i = 0; i < 300000; ++i) {
      counter = 42;  // equal readings
      std::int32_t v = RangeFromDraw(ClockDraw(), c.min, c.max);
      ASSERT_GE(v, c.lowest);
      ASSERT_LE(v, c.highest);
      seen.insert(v);
    }
    EXPECT_EQ(*seen.begin(), c.lowest);
    EXPECT_EQ(*seen.rbegin(), c.highest);
    if (c.max != 0) {
      EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.max - c.min + 1));
    }
  }
}

// Nicknames of a recipe drawn as the window draws them.
std::vector<std::string> WindowNicknames(const Recipe& recipe, int count) {
  NicknameDrawer drawer(recipe);
  std::string out(drawer.MaxBytes() + NicknameDrawer::kOverrun, '\0');
  std::vector<std::string> drawn;
  for (int i = 0; i < count; ++i) drawn.emplace_back(out.data(), drawer.Draw(out.data(), WindowDraws()));
  return drawn;
}

// On the real time-stamp counter, the lead and trail bytes of back-to-back draws are independent
// and every one of the 1849 characters comes out; every one of the 407 single surnames too.
TEST(WindowDrawsOnTheRealCounter, ReachEveryCharacterAndSurnameWithIndependentBytes) {
  InstallClockSources(SystemClockSources());
  Recipe recipe;
  recipe.LengthBound1 = recipe.LengthBound2 = 1;
  constexpr int kDraws = 200000;
  hanzi_test::CodeCounts observed{};
  for (const std::string& nickname : WindowNicknames(recipe, kDraws)) hanzi_test::Count(observed, nickname);
  hanzi_test::ExpectEveryCodeAndIndependence(observed, kDraws);

  recipe.Head = HeadKind::SingleSurname;
  recipe.LengthBound1 = recipe.LengthBound2 = 0;
  const auto table = SurnameEntries(HeadKind::SingleSurname);
  std::set<std::string> seen;
  for (const std::string& surname : WindowNicknames(recipe, 50000)) {
    ASSERT_NE(std::find(table.begin(), table.end(), surname), table.end()) << surname;
    seen.insert(surname);
  }
  EXPECT_EQ(seen.size(), std::set<std::string>(table.begin(), table.end()).size())
      << "every surname is reachable";
}

// A compound entry is the first draw of the generator seeded anew for it.
using CompoundPick = FixedClocks;

TEST_F(CompoundPick, TakesTheEntryItsSeedNames) {
  for (HeadKind head : {HeadKind::CompoundSurname, HeadKind::CommonCompoundSurname}) {
    Recipe recipe;
    recipe.Head = head;
    const auto entries = SurnameEntries(head);
    for (std::uint32_t clock : {0u, 1u, 999u, 123456789u, 0xFFFFFFFFu}) {
      milliseconds = clock;
      std::uint32_t seed = clock + SeedCounter.load();
      EXPECT_EQ(WindowNicknames(recipe, 1)[0], entries[FirstOutput(seed) % entries.size()])
          << "clock " << clock;
    }
  }
}

}  // namespace
