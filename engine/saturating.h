// Counts of what nicknames a recipe can give, which may pass 64 bits: UINT64_MAX stands for that
// many or more.
#pragma once

#include <cstdint>
#include <limits>

namespace nickname {

inline constexpr std::uint64_t kSaturated = std::numeric_limits<std::uint64_t>::max();

inline std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b) {
  return a > kSaturated - b ? kSaturated : a + b;
}
inline std::uint64_t SaturatingMultiply(std::uint64_t a, std::uint64_t b) {
  return a != 0 && b > kSaturated / a ? kSaturated : a * b;
}

}  // namespace nickname
