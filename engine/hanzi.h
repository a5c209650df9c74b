// Random GB2312 characters: both bytes from 0xB0 to 0xDA, 1849 hanzi in all.
#pragma once

#include <cstdint>

#include "random.h"

namespace nickname {

// The block every random character of the window comes from: lead and trail byte each from
// kHanziByteFirst to kHanziByteLast.
inline constexpr unsigned kHanziByteFirst = 0xB0, kHanziByteLast = 0xDA;

// One byte of a random character from a draw r (0 to 32767): 256 - (38 + r mod 43), so a
// larger draw gives a smaller byte, 0xDA to 0xB0.
inline char HanziByteFromDraw(std::uint32_t r) {
  return static_cast<char>(-RangeFromDraw(r, 0x100 - kHanziByteLast, 0x100 - kHanziByteFirst));
}

}  // namespace nickname
