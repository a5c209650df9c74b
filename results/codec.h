// Conversions between UTF-8 (the command line's and the CSV file's text) and GBK (the engine's).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace results {

// nullopt when the text is not valid UTF-8 or holds a character that GBK cannot hold.
std::optional<std::string> Utf8ToGbk(std::string_view utf8);
// Bytes that are not GBK become "?".
std::string GbkToUtf8(std::string_view gbk);

}  // namespace results
