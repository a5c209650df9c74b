// GBK stepping: a match found at a character boundary is a real occurrence, and one that
// begins where the scan lands is always found.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  std::size_t partSize = 1 + data[0] % 8;
  if (size < 1 + partSize) return 0;
  std::string part(reinterpret_cast<const char*>(data + 1), partSize);
  std::string text(reinterpret_cast<const char*>(data + 1 + partSize), size - 1 - partSize);

  bool found = nickname::ContainsAtCharacterBoundary(text, part);
  if (found && text.find(part) == std::string::npos) std::abort();
  bool atBoundary = false;
  for (std::size_t pos = 0; pos < text.size();
       pos += nickname::GbkCharLength(static_cast<unsigned char>(text[pos]))) {
    if (text.compare(pos, part.size(), part) == 0) atBoundary = true;
  }
  if (found != atBoundary) std::abort();
  return 0;
}
