// The constant surname tables, as GBK bytes.
#pragma once

#include <string_view>

namespace nickname {

extern const std::string_view SingleSurnameText;          // 814 bytes, 407 characters
extern const std::string_view CompoundSurnameText;        // 2276 bytes, 433 entries
extern const std::string_view CommonCompoundSurnameText;  // 419 bytes, 84 entries

}  // namespace nickname
