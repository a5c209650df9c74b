// The random characters' statistics: counts of 2-byte codes by lead and trail byte.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace hanzi_test {

using CodeCounts = std::array<std::array<double, 43>, 43>;

inline void Count(CodeCounts& observed, const std::string& code) {
  observed[static_cast<unsigned char>(code[0]) - 0xB0][static_cast<unsigned char>(code[1]) - 0xB0] += 1;
}

// Every one of the 1849 codes was drawn, and the chi-square test of lead against trail byte
// does not reject independence at the one-in-a-million level: the draws on the real counter
// are never the same twice, and a test run on every build must not fail by chance.
inline void ExpectEveryCodeAndIndependence(const CodeCounts& observed, double draws) {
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
      double expected = leads[a] * trails[b] / draws;
      chiSquare += (observed[a][b] - expected) * (observed[a][b] - expected) / expected;
    }
  }
  // Critical value at the 1e-6 level for 42 x 42 degrees of freedom (Wilson-Hilferty); the
  // 0.001 level was 1953; a trail byte that follows its lead gives tens of thousands.
  double df = 42.0 * 42.0;
  double critical = df * std::pow(1 - 2 / (9 * df) + 4.7534 * std::sqrt(2 / (9 * df)), 3);
  EXPECT_LT(chiSquare, critical);
}

}  // namespace hanzi_test
