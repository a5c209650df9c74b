/*
 * Holds the state behind the window's random numbers: replaceable clock readers and a seed counter
 * shared by all threads, and a generator state for each thread. SeedRandomFromClock sets only the
 * calling thread's state, so a thread that has not called it starts from 0.
 */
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
  // A failed exchange reloads counter, so the seed is worked out again from the new value. With t
  // 1000 and counter 0 the seed is 1000 and the counter becomes 232 + 100 = 332; a second thread
  // in the same millisecond gets 1332.
  do {
    seed = t + counter;
  } while (!SeedCounter.compare_exchange_weak(counter, counter + (seed & 0xFFu) + 100u,
                                              std::memory_order_relaxed));
  generatorState = seed;
}

std::int32_t RandomInRange(std::int32_t min, std::int32_t max) {
  // Lengths takes the bounds in either order and counts negative ones as 0; equal bounds leave the
  // generator where it was.
  Lengths between(min, max);
  if (between.lo == between.hi) return between.lo;
  return between.lo + static_cast<std::int32_t>(GeneratorStep(generatorState) % between.divisor());
}

std::uint32_t& ThreadGeneratorState() { return generatorState; }

}  // namespace nickname
