/*
 * Pins OddFromDraw's result for every draw from 1 to 814.
 */
#include <gtest/gtest.h>

#include "random.h"

using namespace nickname;

namespace {

// Even draws go up to the next odd, 2 to 3, but 814 falls to 813, within the bound.
TEST(OddDraws, MapTheDrawTableOfTheSingleSurnamePosition) {
  for (std::int32_t c = 1; c <= 814; ++c) {
    std::int32_t expected = c == 1 ? 1 : (c >= 812 ? 813 : (c % 2 == 0 ? c + 1 : c));
    EXPECT_EQ(OddFromDraw(c, 814), expected) << "draw " << c;
  }
}

}  // namespace
