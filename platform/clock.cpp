/*
 * Reads the standard library's clocks, keeping the low 32 bits of each count.
 */
#include "clock.h"

#include <chrono>

namespace platform {

std::uint32_t ReadHighResolutionClock() {
  return static_cast<std::uint32_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

std::uint32_t ReadMillisecondClock() {
  auto since = std::chrono::steady_clock::now().time_since_epoch();
  // Converting to milliseconds before the cut makes the wrap come after about 49.7 days.
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

}  // namespace platform
