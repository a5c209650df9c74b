#include <set>

#include "clock_fixture.h"

using namespace nickname;

namespace {

using SeededGenerator = FixedClocks;

TEST_F(SeededGenerator, SeedFollowsClockAndCounterAndFirstDrawFollowsSeed) {
  struct Case {
    std::uint32_t clock;
    std::int32_t lo, hi;
  };
  for (Case c : {Case{0, 1, 433}, Case{123456, 2, 3}, Case{0xFFFFFFF0u, 0, 9}, Case{777, 1, 84}}) {
    milliseconds = c.clock;
    std::uint32_t before = SeedCounter.load();
    SeedRandomFromClock();
    std::uint32_t s = c.clock + before;
    EXPECT_EQ(ThreadGeneratorState(), s);
    EXPECT_EQ(SeedCounter.load(), before + (s & 0xFF) + 100);
    EXPECT_EQ(RandomInRange(c.lo, c.hi),
              c.lo + static_cast<std::int32_t>(FirstOutput(s) % static_cast<std::uint32_t>(c.hi - c.lo + 1)));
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

TEST_F(SeededGenerator, RangeEdges) {
  // A fixed state, whatever earlier tests left: about one state in 400 never draws 32767 below.
  ThreadGeneratorState() = 0;
  std::uint32_t state = ThreadGeneratorState();
  EXPECT_EQ(RandomInRange(3, 3), 3);
  EXPECT_EQ(RandomInRange(-4, -1), 0);
  EXPECT_EQ(ThreadGeneratorState(), state) << "equal bounds consume no output";

  // Reversed bounds give exactly what the ordered ones give from the same state.
  for (int i = 0; i < 100; ++i) {
    std::uint32_t saved = ThreadGeneratorState();
    std::int32_t reversed = RandomInRange(9, 2);
    ThreadGeneratorState() = saved;
    EXPECT_EQ(reversed, RandomInRange(2, 9));
  }

  std::set<std::int32_t> seen;
  std::int32_t highest = 0;
  for (int i = 0; i < 200000; ++i) {
    std::int32_t v = RandomInRange(-2, 5);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 5);
    seen.insert(v);
    highest = std::max(highest, RandomInRange(0, 100000));
  }
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_EQ(highest, 32767) << "only the lowest 32768 values of a wide range come out";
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
      std::int32_t v = ClockRandom(c.min, c.max);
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

TEST(OddDraws, MapTheDrawTableOfTheSingleSurnamePosition) {
  for (std::int32_t c = 1; c <= 814; ++c) {
    std::int32_t expected = c == 1 ? 1 : (c >= 812 ? 813 : (c % 2 == 0 ? c + 1 : c));
    EXPECT_EQ(OddFromDraw(c, 814), expected) << "draw " << c;
  }
  for (int i = 0; i < 100000; ++i) {
    std::int32_t v = RandomOddEven(1, 814, Parity::Odd);
    ASSERT_EQ(v % 2, 1);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 813);
  }
}

}  // namespace
