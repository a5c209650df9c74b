// The conversions on Windows, through the code page 936 helpers.
#include "codec.h"
#include "codepage936.h"

namespace platform {

std::optional<std::string> Utf8ToGbk(std::string_view utf8) {
  std::wstring text = Utf16FromCodePage(kUtf8CodePage, utf8);
  // U+FFFD stands for bytes that are not UTF-8; GBK has no such character either.
  if (text.find(L'\uFFFD') != std::wstring::npos) return std::nullopt;
  return ExactCodePageFromUtf16(kGbkCodePage, text);
}

std::string GbkToUtf8(std::string_view gbk) { return Utf8FromUtf16(Utf16FromGbk(gbk)); }

}  // namespace platform
