// TextToInt against a plain reference on the folded text: optional white space, one sign,
// digits, the value kept modulo 2^32.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string folded = nickname::FoldFullWidth(text);
  if (folded.size() > text.size()) std::abort();  // folding never lengthens a text
  if (nickname::FoldFullWidth(folded) != folded) std::abort();

  std::size_t i = 0;
  while (i < folded.size() && std::string_view(" \t\n\v\f\r").find(folded[i]) != std::string_view::npos) ++i;
  bool negative = false;
  if (i < folded.size() && (folded[i] == '+' || folded[i] == '-')) negative = folded[i++] == '-';
  unsigned long long value = 0;
  for (; i < folded.size() && folded[i] >= '0' && folded[i] <= '9'; ++i) {
    value = (value * 10 + static_cast<unsigned>(folded[i] - '0')) % 4294967296ull;
  }
  if (negative) value = (4294967296ull - value) % 4294967296ull;
  if (nickname::TextToInt(text) != static_cast<std::int32_t>(static_cast<std::uint32_t>(value))) std::abort();
  return 0;
}
