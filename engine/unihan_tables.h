// Character data from Unicode's Unihan database: the character pools nicknames draw from. The
// arrays are defined in unihan_tables.cpp, which scripts/gen_unihan_tables.py writes. (The
// readings written beside nicknames come from the same data: results/reading_tables.h.)
#pragma once

#include <cstddef>
#include <cstdint>

namespace nickname {

// GBK codes are lead byte << 8 | trail byte.

// Level 1 of the 通用规范汉字表, ascending. All but two are in GB2312; 啰 and 瞭 are only in GBK.
inline constexpr std::size_t CommonHanziCount = 3500;
extern const std::uint16_t CommonHanzi[CommonHanziCount];

// Every character of GB2312 (rows 16 to 87), ascending.
inline constexpr std::size_t Gb2312HanziCount = 6763;
extern const std::uint16_t Gb2312Hanzi[Gb2312HanziCount];

}  // namespace nickname
