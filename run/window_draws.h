// Where the window's draws come from: every random character and single surname reads the
// processor's time-stamp counter, mixed with the thread's draw count before a generator step;
// lengths and compound entries come from the calling thread's seeded generator, seeded anew from
// the millisecond clock before each compound entry and at the start of each run. The window's
// own state, process-wide and per thread; the engine keeps none.
#pragma once

#include <atomic>
#include <cstdint>

#include "clock.h"
#include "random.h"

namespace nickname {

// The two clocks every draw comes from. Both are process-wide and may be replaced, so tests
// can fix them; install them before any drawing thread starts.
using ClockReader = std::uint32_t (*)();
struct ClockSources {
  ClockReader counter;       // low 32 bits of the time-stamp counter
  ClockReader milliseconds;  // milliseconds since system start, wrapping at 2^32
};
ClockSources SystemClockSources();
// Installs new sources and returns the previous ones.
ClockSources InstallClockSources(ClockSources sources);

// Process-wide; advanced by every seeding, never reset.
extern std::atomic<std::uint32_t> SeedCounter;

namespace detail {
inline std::atomic<ClockReader> counterReader{platform::ReadProcessorCounter};
inline thread_local std::uint32_t drawCount = 0;
}  // namespace detail

// One generator step on the mixed counter: 0 to 32767. In place, as it runs for every byte made;
// the system's counter is read without a call through the pointer.
inline std::uint32_t ClockDraw() {
  ClockReader reader = detail::counterReader.load(std::memory_order_relaxed);
  std::uint32_t reading =
      reader == platform::ReadProcessorCounter ? platform::ReadProcessorCounter() : reader();
  std::uint32_t x = MixCounterReading(reading, ++detail::drawCount);
  return GeneratorStep(x);
}

// Seeds the calling thread's generator from the millisecond clock and SeedCounter.
void SeedRandomFromClock();
// The calling thread's generator state.
std::uint32_t& ThreadGeneratorState();

// The window's sources of draws, as a NicknameDrawer takes them: the counter for characters and
// single surnames; the calling thread's seeded generator for lengths and compound entries,
// seeded anew from the clock before each entry is drawn.
struct WindowDraws {
  std::uint32_t Character() { return ClockDraw(); }
  std::uint32_t Choice() { return GeneratorStep(ThreadGeneratorState()); }
  void BeforeEntry() { SeedRandomFromClock(); }
};

}  // namespace nickname
