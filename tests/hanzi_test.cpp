#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "hanzi.h"
#include "hanzi_statistics.h"
#include "random.h"

using namespace nickname;

namespace {

TEST(RandomHanziText, MakesNCharactersFromTheGb2312Block) {
  EXPECT_EQ(RandomHanziText(0), "");
  EXPECT_EQ(RandomHanziText(-5), "");
  for (std::int32_t n : {1, 3, 100}) {
    std::string text = RandomHanziText(n);
    ASSERT_EQ(text.size(), 2u * static_cast<std::size_t>(n));
    for (unsigned char byte : text) {
      EXPECT_GE(byte, 0xB0);
      EXPECT_LE(byte, 0xDA);
    }
  }
  EXPECT_EQ(RandomHanzi().size(), 2u);
}

// On the real time-stamp counter, the lead and trail bytes of back-to-back draws must be
// independent and every one of the 1849 characters must come out.
TEST(RandomHanzi, LeadAndTrailAreIndependentOnTheRealCounter) {
  InstallClockSources(SystemClockSources());
  constexpr int kDraws = 200000;
  hanzi_test::CodeCounts observed{};
  for (int i = 0; i < kDraws; ++i) hanzi_test::Count(observed, RandomHanzi());
  hanzi_test::ExpectEveryCodeAndIndependence(observed, kDraws);
}

}  // namespace
