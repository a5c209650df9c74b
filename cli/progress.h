// The progress display: one line on standard error, redrawn in place while a long batch
// runs, and cleared at the end.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "nickgen.h"

namespace nickgen {

class Progress {
 public:
  using Clock = std::chrono::steady_clock;
  // A disabled display draws nothing.
  Progress(std::FILE* err, bool enabled, std::uint64_t total, ProgressTiming timing = {});
  ~Progress() { Finish(); }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // n more nicknames are out; redraws when it is time.
  void Advance(std::uint64_t n) {
    done_ += n;
    Tick();
  }
  // Redraws when it is time.
  void Tick() {
    if (enabled_ && Clock::now() >= next_) Draw();
  }
  // Clears the line, if one was drawn.
  void Finish();
  // The nicknames counted so far.
  std::uint64_t done() const { return done_; }

  // The line for done of total after seconds, e.g. "12,345,678 of 100,000,000 nicknames
  // (12%), 9.1 M/s, 0:10 left".
  static std::string Line(std::uint64_t done, std::uint64_t total, double seconds);

 private:
  void Draw();

  std::FILE* err_;
  bool enabled_;
  std::uint64_t total_;
  std::uint64_t done_ = 0;
  ProgressTiming timing_;
  Clock::time_point start_ = Clock::now();
  Clock::time_point next_;
  std::size_t shown_ = 0;  // characters of the line on screen
};

}  // namespace nickgen
