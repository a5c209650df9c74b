#include "hanzi.h"

#include "random.h"

namespace nickname {

void FillRandomHanzi(char* out, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) {
    *out++ = HanziByteFromDraw(ClockDraw());
    *out++ = HanziByteFromDraw(ClockDraw());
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
