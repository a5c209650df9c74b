/*
 * Holds the replaceable millisecond clock and each thread's generator state, and seeds that state
 * from the clock plus a shared counter.
 */
#include "window_draws.h"

namespace nickname {

std::atomic<std::uint32_t> SeedCounter{0};

namespace {

std::atomic<ClockReader> millisecondReader{platform::ReadMillisecondClock};
thread_local std::uint32_t generatorState = 0;

}  // namespace

ClockSources SystemClockSources() { return {platform::ReadProcessorCounter, platform::ReadMillisecondClock}; }

ClockSources InstallClockSources(ClockSources sources) {
  return {detail::counterReader.exchange(sources.counter), millisecondReader.exchange(sources.milliseconds)};
}

void SeedRandomFromClock() {
  std::uint32_t t = millisecondReader.load(std::memory_order_relaxed)();
  std::uint32_t counter = SeedCounter.load(std::memory_order_relaxed);
  std::uint32_t seed;
  // A failed exchange reloads counter, so the seed is worked out again. At t 1000 and counter 0
  // the seed is 1000, its low byte 232, and the counter moves to 332.
  do {
    seed = t + counter;
  } while (!SeedCounter.compare_exchange_weak(counter, counter + (seed & 0xFFu) + 100u,
                                              std::memory_order_relaxed));
  generatorState = seed;
}

std::uint32_t& ThreadGeneratorState() { return generatorState; }

}  // namespace nickname
