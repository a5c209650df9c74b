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

// Replayable clocks: the counter advances by a fixed stride per reading, as a busy
// processor's would, and the millisecond clock stands still at the seed.
std::atomic<std::uint32_t> replaySeed{0};
thread_local std::uint32_t replayCounter = 0;
std::uint32_t ReplayCounter() { return replayCounter += 29; }
// A chunk of a replayed batch keeps its millisecond clock and seed counter to its thread.
thread_local bool chunkReplay = false;
thread_local std::uint32_t chunkMilliseconds = 0;
thread_local std::uint32_t chunkSeedCounter = 0;
std::uint32_t ReplayMilliseconds() {
  return chunkReplay ? chunkMilliseconds : replaySeed.load(std::memory_order_relaxed);
}

}  // namespace

ClockSources SystemClockSources() { return {detail::ReadProcessorCounter, detail::ReadMillisecondClock}; }

ClockSources InstallClockSources(ClockSources sources) {
  chunkReplay = false;
  return {detail::counterReader.exchange(sources.counter), millisecondReader.exchange(sources.milliseconds)};
}

ClockSources InstallDeterministicClockSources(std::uint32_t seed) {
  replaySeed.store(seed);
  // A replayed batch must not depend on the seedings that came before it in this process.
  SeedCounter.store(0);
  replayCounter = MixCounterReading(seed, 0x5EED);
  detail::drawCount = 0;
  return InstallClockSources({ReplayCounter, ReplayMilliseconds});
}

void StartDeterministicChunk(std::uint32_t seed, std::uint64_t chunk) {
  chunkReplay = true;
  chunkMilliseconds = seed;
  detail::drawCount = 0;
  if (chunk == 0) {  // where InstallDeterministicClockSources starts
    replayCounter = MixCounterReading(seed, 0x5EED);
    chunkSeedCounter = 0;
    return;
  }
  std::uint32_t key =
      MixCounterReading(static_cast<std::uint32_t>(chunk), static_cast<std::uint32_t>(chunk >> 32) + 0xC4B7u);
  replayCounter = MixCounterReading(seed ^ key, 0x5EED);
  chunkSeedCounter = MixCounterReading(seed + key, 0xC0DE);
}

void SeedRandomFromClock() {
  std::uint32_t t = millisecondReader.load(std::memory_order_relaxed)();
  if (chunkReplay) {
    std::uint32_t seed = t + chunkSeedCounter;
    chunkSeedCounter += (seed & 0xFFu) + 100u;
    generatorState = seed;
    return;
  }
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
  std::uint32_t r = GeneratorStep(generatorState);
  std::uint32_t divisor = static_cast<std::uint32_t>(hi) - static_cast<std::uint32_t>(lo) + 1u;
  if (divisor > 2147483647u) divisor = 2147483647u;
  return lo + static_cast<std::int32_t>(r % divisor);
}

std::uint32_t& ThreadGeneratorState() { return generatorState; }

}  // namespace nickname
