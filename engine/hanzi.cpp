/*
 * Fills a string with random two-byte characters, one ClockDraw for each byte; n below 1 gives
 * empty text.
 */
#include "hanzi.h"

namespace nickname {

std::string RandomHanzi() { return RandomHanziText(1); }

std::string RandomHanziText(std::int32_t n) {
  std::string text;
  if (n <= 0) return text;
  text.resize(2 * static_cast<std::size_t>(n));
  for (char& byte : text) byte = HanziByteFromDraw(ClockDraw());
  return text;
}

}  // namespace nickname
