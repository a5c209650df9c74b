// How draws become what a nickname is made of: the generator step every draw comes from, the
// mix of a counter reading into its input, and a draw mapped to a range, a length, an odd number.
// Pure: where the draws come from is the front end's (the window's: run/window_draws.h; nickgen's
// counter stream: cli/stream.h).
#pragma once

#include <cstdint>

namespace nickname {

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

// How a draw r (0 to 32767) becomes a value of [min, max]: min + r mod (max - min + 1), max 0
// meaning 2147483647. Only the lowest 32768 values of a wider range can come out.
inline std::int32_t RangeFromDraw(std::uint32_t r, std::int32_t min, std::int32_t max) {
  if (max == 0) max = 2147483647;
  std::uint32_t width = static_cast<std::uint32_t>(max) - static_cast<std::uint32_t>(min) + 1u;
  // A width of 0 (the whole 32-bit range) leaves r as it is.
  std::uint32_t offset = width == 0 ? r : r % width;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(min) + offset);
}

// r mod d for a draw r below 32768 and a divisor d fixed for many draws, by one multiplication:
// with m = floor(2^32 / d) + 1, floor(r * m / 2^32) is floor(r / d) for every r < 2^15 and
// d < 2^17 (the error r * (m - 2^32 / d) / 2^32 stays below 1 / d). A divisor above 32767
// leaves r as it is.
class DrawModulus {
 public:
  DrawModulus() = default;
  explicit DrawModulus(std::uint32_t d) : d_(d), m_(d > 32767 ? 0 : (std::uint64_t{1} << 32) / d + 1) {}
  std::uint32_t operator()(std::uint32_t r) const {
    if (m_ == 0) return r;
    auto q = static_cast<std::uint32_t>((r * m_) >> 32);
    return r - q * d_;
  }

 private:
  std::uint32_t d_ = 1;
  std::uint64_t m_ = 0;
};

// The body lengths two bounds allow: negative bounds count as 0, and either may be the larger.
// A length is lo + r mod (hi - lo + 1) for a draw r, the divisor capped at 2147483647, so at
// most 32767 above lo: longest() is the longest a draw gives.
struct Lengths {
  std::int32_t lo, hi;
  constexpr Lengths(std::int32_t bound1, std::int32_t bound2) : lo(0), hi(0) {
    std::int32_t a = bound1 < 0 ? 0 : bound1, b = bound2 < 0 ? 0 : bound2;
    lo = a < b ? a : b;
    hi = a < b ? b : a;
  }
  std::uint32_t divisor() const {
    std::uint32_t width = static_cast<std::uint32_t>(hi) - static_cast<std::uint32_t>(lo) + 1u;
    return width > 2147483647u ? 2147483647u : width;
  }
  std::int64_t longest() const { return hi - lo > 32767 ? std::int64_t{lo} + 32767 : hi; }
};

// Moves an even draw c in [min, max] to a neighbouring odd number: c - 1 when c is max,
// else c + 1. Odd draws pass unchanged.
// Written without a branch on the parity, which is as random as the draw.
inline std::int32_t OddFromDraw(std::int32_t c, std::int32_t max) {
  std::int32_t even = (c & 1) ^ 1;
  return c + even * (c == max ? -1 : 1);
}

}  // namespace nickname
