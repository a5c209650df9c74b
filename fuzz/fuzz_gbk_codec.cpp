// The command line's conversions: UTF-8 that converts to GBK converts back unchanged, and
// any bytes convert from GBK to valid UTF-8 without failing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "codec.h"

namespace {
bool ValidUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    }
    i += n;
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (auto gbk = platform::Utf8ToGbk(bytes)) {
    if (platform::GbkToUtf8(*gbk) != bytes) std::abort();
  }
  if (!ValidUtf8(platform::GbkToUtf8(bytes))) std::abort();
  return 0;
}
