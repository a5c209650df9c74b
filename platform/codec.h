// Conversions between UTF-8 (the command line's and the CSV file's text) and GBK (the engine's).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// nullopt when the text is not valid UTF-8 or holds a character that GBK cannot hold.
std::optional<std::string> Utf8ToGbk(std::string_view utf8);
// Bytes that are not GBK become "?".
std::string GbkToUtf8(std::string_view gbk);

// The GBK codes of characters (code points), ascending, each once: what a list of blocked
// characters leaves out of the pools. A character GBK cannot hold is left out (it is in no
// nickname anyway).
std::vector<std::uint16_t> GbkCodesOf(const std::vector<char32_t>& characters);

}  // namespace platform
