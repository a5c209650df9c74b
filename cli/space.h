// How many distinct nicknames a set of options can give, for --unique.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "generation.h"

namespace nickgen {

// The number of distinct nicknames that head, body lengths between the two bounds (either
// order) and any suffix can give, exactly, or UINT64_MAX when there are at least that many.
// Counts only what the engine can draw (a body length at most 32767 above the lower bound)
// and each text once: a table entry that occurs twice, or a head plus body that another,
// longer head plus a shorter body spells too, counts once. prefix is GBK (for HeadKind::Prefix).
std::uint64_t DistinctNicknames(nickname::HeadKind head, std::string_view prefix, std::int32_t bound1,
                                std::int32_t bound2);

// The same for any set of heads (GBK texts), length bounds and body characters (GBK codes,
// ascending; none given: the window's 1,849).
std::uint64_t DistinctNicknames(const std::vector<std::string>& heads, std::int32_t bound1,
                                std::int32_t bound2, const std::vector<std::uint16_t>& body = {});

}  // namespace nickgen
