#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "hanzi.h"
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
  std::array<std::array<double, 43>, 43> observed{};
  for (int i = 0; i < kDraws; ++i) {
    std::string c = RandomHanzi();
    observed[static_cast<unsigned char>(c[0]) - 0xB0][static_cast<unsigned char>(c[1]) - 0xB0] += 1;
  }
  std::array<double, 43> leads{}, trails{};
  int codes = 0;
  for (int a = 0; a < 43; ++a) {
    for (int b = 0; b < 43; ++b) {
      leads[a] += observed[a][b];
      trails[b] += observed[a][b];
      codes += observed[a][b] > 0;
    }
  }
  EXPECT_EQ(codes, 1849);

  double chiSquare = 0;
  for (int a = 0; a < 43; ++a) {
    for (int b = 0; b < 43; ++b) {
      double expected = leads[a] * trails[b] / kDraws;
      chiSquare += (observed[a][b] - expected) * (observed[a][b] - expected) / expected;
    }
  }
  // Critical value at the 0.001 level for 42 x 42 degrees of freedom (Wilson-Hilferty).
  double df = 42.0 * 42.0;
  double critical = df * std::pow(1 - 2 / (9 * df) + 3.0902 * std::sqrt(2 / (9 * df)), 3);
  EXPECT_LT(chiSquare, critical);
}

}  // namespace
