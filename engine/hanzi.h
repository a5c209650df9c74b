// Random GB2312 characters: both bytes from 0xB0 to 0xDA, 1849 hanzi in all.
#pragma once

#include <cstdint>
#include <string>

#include "random.h"

namespace nickname {

// One byte of a random character from a draw r (0 to 32767): 256 - (38 + r mod 43), so
// a larger draw gives a smaller byte, 0xDA to 0xB0.
inline char HanziByteFromDraw(std::uint32_t r) { return static_cast<char>(-RangeFromDraw(r, 38, 80)); }

// Writes n random characters (2n bytes) to out: for each, the lead byte is drawn first,
// then the trail byte.
void FillRandomHanzi(char* out, std::int32_t n);
std::string RandomHanzi();
// n random characters (2n bytes); the empty text when n is 0 or negative.
std::string RandomHanziText(std::int32_t n);

}  // namespace nickname
