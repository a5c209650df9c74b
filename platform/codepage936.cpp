/*
 * Converts text between a code page and UTF-16 by calling the system twice, first with no buffer
 * to learn the length, then to fill a string of just that size.
 */
#include "codepage936.h"

#include <windows.h>

namespace platform {

std::wstring Utf16FromCodePage(unsigned codePage, std::string_view bytes) {
  // The system call fails on a size of 0, so empty text is answered here.
  if (bytes.empty()) return {};
  int size = static_cast<int>(bytes.size());
  int length = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
  std::wstring text(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), size, text.data(), length);
  return text;
}

namespace {
std::string Narrow(unsigned codePage, std::wstring_view text, DWORD flags, BOOL* usedDefault) {
  if (text.empty()) return {};
  int size = static_cast<int>(text.size());
  int length = WideCharToMultiByte(codePage, flags, text.data(), size, nullptr, 0, nullptr, usedDefault);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(codePage, flags, text.data(), size, bytes.data(), length, nullptr, usedDefault);
  return bytes;
}
}  // namespace

std::string CodePageFromUtf16(unsigned codePage, std::wstring_view text) {
  return Narrow(codePage, text, 0, nullptr);
}

std::optional<std::string> ExactCodePageFromUtf16(unsigned codePage, std::wstring_view text) {
  // For UTF-8 the system rejects both the no-best-fit flag and a pointer for usedDefault, so
  // neither is passed.
  if (codePage == kUtf8CodePage) return Narrow(codePage, text, 0, nullptr);
  BOOL usedDefault = FALSE;
  std::string bytes = Narrow(codePage, text, WC_NO_BEST_FIT_CHARS, &usedDefault);
  if (usedDefault) return std::nullopt;
  return bytes;
}

std::u32string CodePointsOf(std::wstring_view text) {
  std::u32string points;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and ++i skips its second
    // half.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    points.push_back(c);
  }
  return points;
}

}  // namespace platform
