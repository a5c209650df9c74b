#include "space.h"

#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "characters.h"
#include "surname_tables.h"
#include "text.h"

namespace nickgen {

namespace {

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b) { return a > kMax - b ? kMax : a + b; }
std::uint64_t SaturatingMultiply(std::uint64_t a, std::uint64_t b) {
  return a != 0 && b > kMax / a ? kMax : a * b;
}

// The number of bodies of every length from first to last: sum of n^L for n characters.
std::uint64_t Bodies(std::uint64_t n, std::int64_t first, std::int64_t last) {
  std::uint64_t total = 0, power = 1;
  for (std::int64_t length = 0; length <= last && total != kMax; ++length) {
    if (length >= first) total = SaturatingAdd(total, power);
    power = SaturatingMultiply(power, n);
  }
  return total;
}

// Whether the text is made of body characters only.
bool AllBody(std::string_view text, const std::vector<std::uint16_t>& body) {
  if (text.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    if (!std::binary_search(body.begin(), body.end(), CodeAt(text, i))) return false;
  }
  return true;
}

// Heads with what the body of each can add; a head h whose text is another head g followed
// by d characters that a body can hold gives, with a body of length L, nicknames that g gives
// with a body of length L + d. Each (head, length) set is then either inside another or apart
// from it, so the distinct nicknames are the sum over the sets inside no other.
std::uint64_t Distinct(const std::set<std::string>& heads, std::int64_t first, std::int64_t last,
                       const std::vector<std::uint16_t>& body) {
  std::uint64_t total = 0;
  for (const std::string& head : heads) {
    // The smallest d for which a shorter head and d body characters spell this head.
    std::int64_t smallest = -1;
    for (const std::string& shorter : heads) {
      if (shorter.size() >= head.size() || head.compare(0, shorter.size(), shorter) != 0) continue;
      std::string_view rest = std::string_view(head).substr(shorter.size());
      if (!AllBody(rest, body)) continue;
      std::int64_t d = static_cast<std::int64_t>(rest.size() / 2);
      if (smallest < 0 || d < smallest) smallest = d;
    }
    // Lengths L with L + d <= last are spelled by the shorter head already.
    std::int64_t from = smallest < 0 ? first : std::max(first, last - smallest + 1);
    if (from <= last) total = SaturatingAdd(total, Bodies(body.size(), from, last));
  }
  return total;
}

std::set<std::string> Entries(std::string_view table) {
  std::set<std::string> entries;
  for (auto& entry : nickname::SplitText(table, " ")) {
    if (!entry.empty()) entries.insert(std::move(entry));
  }
  return entries;
}

}  // namespace

std::uint64_t DistinctNicknames(const std::vector<std::string>& heads, std::int32_t bound1,
                                std::int32_t bound2, const std::vector<std::uint16_t>& body) {
  // As RandomInRange draws: negatives count as 0, either order, and r mod width with r at
  // most 32767 reaches only the lowest 32768 lengths.
  std::int64_t lo = std::max<std::int32_t>(0, std::min(bound1, bound2));
  std::int64_t hi = std::max<std::int32_t>(0, std::max(bound1, bound2));
  hi = std::min<std::int64_t>(hi, lo + 32767);
  return Distinct(std::set<std::string>(heads.begin(), heads.end()), lo, hi,
                  body.empty() ? PoolCodes(CharPool::Default) : body);
}

std::uint64_t DistinctNicknames(nickname::HeadKind head, std::string_view prefix, std::int32_t bound1,
                                std::int32_t bound2) {
  std::set<std::string> heads;
  switch (head) {
    case nickname::HeadKind::None:
      heads.insert(std::string());
      break;
    case nickname::HeadKind::Prefix:
      heads.insert(std::string(prefix));
      break;
    case nickname::HeadKind::SingleSurname:
      for (std::size_t i = 0; i + 1 < nickname::SingleSurnameText.size(); i += 2) {
        heads.insert(std::string(nickname::SingleSurnameText.substr(i, 2)));
      }
      break;
    case nickname::HeadKind::CompoundSurname:
      heads = Entries(nickname::CompoundSurnameText);
      break;
    case nickname::HeadKind::CommonCompoundSurname:
      heads = Entries(nickname::CommonCompoundSurnameText);
      break;
  }
  return DistinctNicknames(std::vector<std::string>(heads.begin(), heads.end()), bound1, bound2);
}

}  // namespace nickgen
