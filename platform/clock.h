// The clocks the window's draws read: the processor's time-stamp counter, read in place (it is
// read for every byte drawn), and the millisecond clock that seeds the window's generator.
#pragma once

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace platform {

// The low 32 bits of the high-resolution clock's count.
std::uint32_t ReadHighResolutionClock();

// The low 32 bits of the time-stamp counter; the high-resolution clock where there is none.
inline std::uint32_t ReadProcessorCounter() {
#if defined(__x86_64__) || defined(__i386__)
  return static_cast<std::uint32_t>(__rdtsc());
#else
  return ReadHighResolutionClock();
#endif
}

// Milliseconds since some moment before the program started, wrapping at 2^32.
std::uint32_t ReadMillisecondClock();

}  // namespace platform
