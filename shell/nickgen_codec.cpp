// nickgen's conversions on Windows, through the code page 936 helpers.
#include "../cli/codec.h"
#include "codepage936.h"

namespace nickgen {

std::optional<std::string> Utf8ToGbk(std::string_view utf8) {
  std::wstring text = shell::Utf16FromCodePage(shell::kUtf8CodePage, utf8);
  // U+FFFD stands for bytes that are not UTF-8; GBK has no such character either.
  if (text.find(L'\uFFFD') != std::wstring::npos) return std::nullopt;
  return shell::ExactCodePageFromUtf16(shell::kGbkCodePage, text);
}

std::string GbkToUtf8(std::string_view gbk) { return shell::Utf8FromUtf16(shell::Utf16FromGbk(gbk)); }

}  // namespace nickgen
