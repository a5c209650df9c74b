#include "random.h"

#include <chrono>

namespace nickname {

std::atomic<std::uint32_t> SeedCounter{0};

namespace detail {
std::uint32_t ReadHighResolutionClock() {
  return static_cast<std::uint32_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

std::uint32_t ReadMillisecondClock() {
  auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}
}  // namespace detail

namespace {

std::atomic<ClockReader> millisecondReader{detail::ReadMillisecondClock};
thread_local std::uint32_t generatorState = 0;

}  // namespace

ClockSources SystemClockSources() { return {detail::ReadProcessorCounter, detail::ReadMillisecondClock}; }

ClockSources InstallClockSources(ClockSources sources) {
  return {detail::counterReader.exchange(sources.counter), millisecondReader.exchange(sources.milliseconds)};
}

void SeedRandomFromClock() {
  std::uint32_t t = millisecondReader.load(std::memory_order_relaxed)();
  std::uint32_t counter = SeedCounter.load(std::memory_order_relaxed);
  std::uint32_t seed;
  do {
    seed = t + counter;
  } while (!SeedCounter.compare_exchange_weak(counter, counter + (seed & 0xFFu) + 100u,
                                              std::memory_order_relaxed));
  generatorState = seed;
}

std::int32_t RandomInRange(std::int32_t min, std::int32_t max) {
  if (min < 0) min = 0;
  if (max < 0) max = 0;
  std::int32_t lo = min < max ? min : max;
  std::int32_t hi = min < max ? max : min;
  if (lo == hi) return lo;
  return BetweenFromDraw(GeneratorStep(generatorState), lo, hi);
}

std::uint32_t& ThreadGeneratorState() { return generatorState; }

}  // namespace nickname
