/*
 * Draws the progress line and wipes it. Advance and Tick reach Draw once next_ has passed; Draw
 * overwrites the line after a carriage return and keeps its length in shown_, which Finish needs
 * to blank it. These are plain fields, so calls must not overlap between threads.
 */
#include "progress.h"

#include <cmath>

#include "system.h"

namespace nickgen {

namespace {

std::string Grouped(std::uint64_t n) {
  std::string digits = std::to_string(n), grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: 12345 gets one at i = 2,
    // giving 12,345.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped.push_back(',');
    grouped.push_back(digits[i]);
  }
  return grouped;
}

std::string Rate(double perSecond) {
  char text[32];
  if (perSecond >= 1e6) {
    std::snprintf(text, sizeof text, "%.1f M/s", perSecond / 1e6);
  } else if (perSecond >= 1e3) {
    std::snprintf(text, sizeof text, "%.1f k/s", perSecond / 1e3);
  } else {
    std::snprintf(text, sizeof text, "%.0f/s", perSecond);
  }
  return text;
}

std::string Duration(double seconds) {
  // Must precede the cast, which is undefined for infinity; 359999 seconds is 99:59:59.
  if (!std::isfinite(seconds) || seconds > 359999) return "--:--";
  auto s = static_cast<std::uint64_t>(seconds + 0.5);
  char text[32];
  if (s >= 3600) {
    std::snprintf(text, sizeof text, "%u:%02u:%02u", static_cast<unsigned>(s / 3600),
                  static_cast<unsigned>(s / 60 % 60), static_cast<unsigned>(s % 60));
  } else {
    std::snprintf(text, sizeof text, "%u:%02u", static_cast<unsigned>(s / 60), static_cast<unsigned>(s % 60));
  }
  return text;
}

}  // namespace

// next_ reads start_, so start_ must stay declared before it.
Progress::Progress(std::FILE* err, bool enabled, std::uint64_t total, ProgressTiming timing)
    : err_(err),
      enabled_(enabled),
      total_(total),
      timing_(timing),
      next_(start_ + std::chrono::milliseconds(timing.delayMs)) {}

std::string Progress::Line(std::uint64_t done, std::uint64_t total, double seconds) {
  double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
  // The subtraction is unsigned, so done must not exceed total. Without a rate, Duration shows
  // dashes.
  double left = rate > 0 ? static_cast<double>(total - done) / rate : INFINITY;
  int percent = total ? static_cast<int>(static_cast<double>(done) * 100 / static_cast<double>(total)) : 100;
  return Grouped(done) + " of " + Grouped(total) + " nicknames (" + std::to_string(percent) + "%), " +
         Rate(rate) + ", " + Duration(left) + " left";
}

void Progress::Draw() {
  auto now = Clock::now();
  // Counted from now, so a late draw is not followed by a burst.
  next_ = now + std::chrono::milliseconds(timing_.intervalMs);
  std::string line = "nickgen: " + Line(done_, total_, std::chrono::duration<double>(now - start_).count());
  std::size_t length = line.size();
  // Spaces wipe what a longer line before left behind.
  if (length < shown_) line.append(shown_ - length, ' ');
  std::fprintf(err_, "\r%s", line.c_str());
  std::fflush(err_);
  shown_ = length;
}

void Progress::Finish() {
  if (!enabled_) return;
  // Makes the destructor's later call do nothing.
  enabled_ = false;
  if (shown_ == 0) return;
  std::fprintf(err_, "\r%s\r", std::string(shown_, ' ').c_str());
  std::fflush(err_);
  shown_ = 0;
}

}  // namespace nickgen
