// Fixes the two clocks for a test and puts the system's back afterwards.
#pragma once

#include <gtest/gtest.h>

#include "window_draws.h"

class FixedClocks : public ::testing::Test {
 protected:
  static inline std::uint32_t counter = 0;
  static inline std::uint32_t milliseconds = 0;

  void SetUp() override {
    saved_ = nickname::InstallClockSources({[] { return counter; }, [] { return milliseconds; }});
  }
  void TearDown() override { nickname::InstallClockSources(saved_); }

  // The first output of the generator seeded with s.
  static std::uint32_t FirstOutput(std::uint32_t s) { return nickname::GeneratorStep(s); }

 private:
  nickname::ClockSources saved_{};
};
