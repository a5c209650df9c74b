#include "console.h"

#include <windows.h>
// clang-format off
#include <io.h>
// clang-format on

#include <algorithm>
#include <string>

namespace platform {

namespace {

HANDLE HandleOf(std::FILE* stream) { return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))); }

}  // namespace

bool IsConsole(std::FILE* stream) {
  DWORD mode = 0;
  return GetConsoleMode(HandleOf(stream), &mode) != 0;
}

bool WriteToConsole(std::FILE* stream, unsigned codePage, std::string_view text) {
  const HANDLE console = HandleOf(stream);
  const std::wstring wide = Utf16FromCodePage(codePage, text);
  // In pieces that end between two characters: older consoles refuse a long write whole.
  constexpr std::size_t kPiece = 8192;
  for (std::size_t at = 0; at < wide.size();) {
    std::size_t piece = std::min(kPiece, wide.size() - at);
    if (at + piece < wide.size() && IS_HIGH_SURROGATE(wide[at + piece - 1])) --piece;
    DWORD written = 0;
    if (!WriteConsoleW(console, wide.data() + at, static_cast<DWORD>(piece), &written, nullptr) ||
        written == 0)
      return false;
    at += written;
  }
  return true;
}

}  // namespace platform
