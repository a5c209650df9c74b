#include "hanzi.h"

#include "random.h"

namespace nickname {

namespace {
// A draw of 38..80 gives the byte 256 - a: 38 is 0xDA, 80 is 0xB0.
char RandomHanziByte() { return static_cast<char>(-ClockRandom(38, 80)); }
}  // namespace

void AppendRandomHanzi(std::string& text) {
  char lead = RandomHanziByte();
  char trail = RandomHanziByte();
  text.push_back(lead);
  text.push_back(trail);
}

std::string RandomHanzi() {
  std::string text;
  AppendRandomHanzi(text);
  return text;
}

std::string RandomHanziText(std::int32_t n) {
  std::string text;
  if (n <= 0) return text;
  text.reserve(2 * static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) AppendRandomHanzi(text);
  return text;
}

}  // namespace nickname
