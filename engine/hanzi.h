// Random GB2312 characters: both bytes from 0xB0 to 0xDA, 1849 hanzi in all.
#pragma once

#include <cstdint>
#include <string>

namespace nickname {

// Appends one random character to text: the lead byte drawn first, then the trail byte.
void AppendRandomHanzi(std::string& text);
std::string RandomHanzi();
// n random characters (2n bytes); the empty text when n is 0 or negative.
std::string RandomHanziText(std::int32_t n);

}  // namespace nickname
