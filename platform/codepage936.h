// Text at the Win32 boundary: GBK (code page 936) and UTF-8 to and from UTF-16, whatever the
// system's ANSI code page is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

constexpr unsigned kGbkCodePage = 936;
constexpr unsigned kUtf8CodePage = 65001;

// Bytes that are not valid in the code page become U+FFFD (UTF-8) or the code page's own
// replacement, as the system converts them.
std::wstring Utf16FromCodePage(unsigned codePage, std::string_view bytes);
// Characters the code page cannot hold become "?".
std::string CodePageFromUtf16(unsigned codePage, std::wstring_view text);
// nullopt when a character cannot be held exactly (no best-fit substitutes).
std::optional<std::string> ExactCodePageFromUtf16(unsigned codePage, std::wstring_view text);

// The code points of UTF-16 text: a surrogate pair is one, a lone surrogate stays as it is.
std::u32string CodePointsOf(std::wstring_view text);

inline std::wstring Utf16FromGbk(std::string_view gbk) { return Utf16FromCodePage(kGbkCodePage, gbk); }
inline std::string GbkFromUtf16(std::wstring_view text) { return CodePageFromUtf16(kGbkCodePage, text); }
inline std::string Utf8FromUtf16(std::wstring_view text) { return CodePageFromUtf16(kUtf8CodePage, text); }

}  // namespace platform
