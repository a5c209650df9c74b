#include "hanzi.h"

#include "random.h"

namespace nickname {

namespace {
// A draw of 38..80 gives the byte 256 - a: 38 is 0xDA, 80 is 0xB0.
char RandomHanziByte() { return static_cast<char>(-ClockRandom(38, 80)); }
}  // namespace

void FillRandomHanzi(char* out, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) {
    *out++ = RandomHanziByte();
    *out++ = RandomHanziByte();
  }
}

std::string RandomHanzi() { return RandomHanziText(1); }

std::string RandomHanziText(std::int32_t n) {
  std::string text;
  if (n <= 0) return text;
  text.resize(2 * static_cast<std::size_t>(n));
  FillRandomHanzi(text.data(), n);
  return text;
}

}  // namespace nickname
