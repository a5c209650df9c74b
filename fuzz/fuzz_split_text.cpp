// SplitText: the pieces joined with the separator give the text back, less one trailing
// separator; no piece holds a separator where a character begins.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  std::size_t separatorSize = 1 + data[0] % 4;  // one to four bytes
  if (size < 1 + separatorSize) return 0;
  std::string separator(reinterpret_cast<const char*>(data + 1), separatorSize);
  std::string text(reinterpret_cast<const char*>(data + 1 + separatorSize), size - 1 - separatorSize);

  auto pieces = nickname::SplitText(text, separator);
  std::string joined;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i) joined += separator;
    joined += pieces[i];
    if (nickname::ContainsAtCharacterBoundary(pieces[i], separator)) std::abort();
  }
  if (joined != text && joined + separator != text) std::abort();
  if (text.empty() != pieces.empty()) std::abort();
  return 0;
}
