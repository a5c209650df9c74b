// Random sources: the counter-driven ClockRandom and the seeded generator.
#pragma once

#include <atomic>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace nickname {

// The two clocks every draw comes from. Both are process-wide and may be replaced, so tests
// and `nickgen --seed` can fix them; install them before any drawing thread starts.
using ClockReader = std::uint32_t (*)();
struct ClockSources {
  ClockReader counter;       // low 32 bits of the time-stamp counter
  ClockReader milliseconds;  // milliseconds since system start, wrapping at 2^32
};
ClockSources SystemClockSources();
// Installs new sources and returns the previous ones.
ClockSources InstallClockSources(ClockSources sources);
// Sources that replay the same sequence for the same seed, on the calling thread. Also
// restarts the calling thread's draw count and SeedCounter, so a batch made after it on this
// thread is the same in every process.
ClockSources InstallDeterministicClockSources(std::uint32_t seed);
// Starts chunk `chunk` of a batch replayed with the sources above, on the calling thread
// (nickgen makes a seeded batch in chunks on several threads): the calling thread's counter,
// draw count, millisecond clock and seed counter restart from values that follow from the seed
// and the chunk's number alone, so the chunk draws the same whatever thread makes it and
// whatever ran before on that thread. The thread's seedings then advance its own seed
// counter, not SeedCounter. Chunk 0 starts exactly as InstallDeterministicClockSources(seed)
// leaves the installing thread. Installing any sources ends it on the calling thread.
void StartDeterministicChunk(std::uint32_t seed, std::uint64_t chunk);

// Process-wide; advanced by every seeding, never reset.
extern std::atomic<std::uint32_t> SeedCounter;

// One step of the linear congruential generator: advances x, returns 0..32767.
inline std::uint32_t GeneratorStep(std::uint32_t& x) {
  x = x * 214013u + 2531011u;
  return (x >> 16) & 0x7FFFu;
}

// A full-avalanche mix of a counter reading with a draw count: readings a constant few
// cycles apart, or even equal readings, give unrelated generator inputs.
inline std::uint32_t MixCounterReading(std::uint32_t reading, std::uint32_t drawCount) {
  std::uint32_t h = reading ^ (drawCount * 0x9E3779B9u);
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

namespace detail {
std::uint32_t ReadHighResolutionClock();
inline std::uint32_t ReadProcessorCounter() {
#if defined(__x86_64__) || defined(__i386__)
  return static_cast<std::uint32_t>(__rdtsc());
#else
  return ReadHighResolutionClock();  // where there is no time-stamp counter
#endif
}
std::uint32_t ReadMillisecondClock();
inline std::atomic<ClockReader> counterReader{ReadProcessorCounter};
inline thread_local std::uint32_t drawCount = 0;
}  // namespace detail

// min + r mod (max - min + 1) for one generator step on the mixed counter; max 0 means
// 2147483647. Only the lowest 32768 values of a wider range can come out. Inline, so the
// constant ranges of the callers divide by multiplication; it runs for every byte made.
inline std::int32_t ClockRandom(std::int32_t min, std::int32_t max) {
  ClockReader reader = detail::counterReader.load(std::memory_order_relaxed);
  std::uint32_t reading = reader == detail::ReadProcessorCounter ? detail::ReadProcessorCounter() : reader();
  std::uint32_t x = MixCounterReading(reading, ++detail::drawCount);
  std::uint32_t r = GeneratorStep(x);
  if (max == 0) max = 2147483647;
  std::uint32_t width = static_cast<std::uint32_t>(max) - static_cast<std::uint32_t>(min) + 1u;
  // A width of 0 (the whole 32-bit range) leaves r as it is.
  std::uint32_t offset = width == 0 ? r : r % width;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(min) + offset);
}

// Moves an even draw c in [min, max] to a neighbouring odd number: c - 1 when c is max,
// else c + 1. Odd draws pass unchanged.
inline std::int32_t OddFromDraw(std::int32_t c, std::int32_t max) {
  if (c % 2 != 0) return c;
  return c == max ? c - 1 : c + 1;
}
enum class Parity { Odd };
inline std::int32_t RandomOddEven(std::int32_t min, std::int32_t max, Parity) {
  return OddFromDraw(ClockRandom(min, max), max == 0 ? 2147483647 : max);
}

// Seeds the calling thread's generator from the millisecond clock and SeedCounter.
void SeedRandomFromClock();
// A value between the two bounds (either order, negatives count as 0), from the calling
// thread's generator; equal bounds consume no output.
std::int32_t RandomInRange(std::int32_t min, std::int32_t max);

// The calling thread's generator state, for tests.
std::uint32_t& ThreadGeneratorState();

}  // namespace nickname
