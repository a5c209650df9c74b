// Weighted tables from name lists: the characters of given names (of either sex, of men's, of
// women's names) and the single surnames by their share of the population. Each entry is a GBK
// code (lead byte << 8 | trail byte) and its weight in steps of 1/32768, one 15-bit draw; the
// steps of a table sum to 32768 and every entry has at least one. Defined in name_tables.cpp,
// which scripts/gen_name_tables.py writes from data/names/. Released tables never change: a
// change of data is a new table.
#pragma once

#include <cstdint>
#include <span>

namespace nickname {

struct WeightedCode {
  std::uint16_t code;
  std::uint16_t steps;
};

inline constexpr std::uint32_t kWeightSteps = 32768;

extern const std::span<const WeightedCode> kGivenEither;
extern const std::span<const WeightedCode> kGivenMale;
extern const std::span<const WeightedCode> kGivenFemale;
extern const std::span<const WeightedCode> kSurnameShares;

}  // namespace nickname
