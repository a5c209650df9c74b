#include "distinct.h"

#include <algorithm>
#include <set>

#include "blocked_words.h"
#include "characters.h"
#include "saturating.h"
#include "surnames.h"
#include "word_bodies.h"

namespace nickname {

namespace {

// The number of bodies of every length from first to last: sum of n^L for n characters.
std::uint64_t Bodies(std::uint64_t n, std::int64_t first, std::int64_t last) {
  std::uint64_t total = 0, power = 1;
  for (std::int64_t length = 0; length <= last && total != kSaturated; ++length) {
    if (length >= first) total = SaturatingAdd(total, power);
    power = SaturatingMultiply(power, n);
  }
  return total;
}

}  // namespace

std::vector<std::string> DistinctHeads(const Recipe& recipe) {
  switch (recipe.Head) {
    case HeadKind::None:
      return {std::string()};
    case HeadKind::Prefix:
      return {recipe.PrefixText};
    default:
      break;
  }
  std::vector<std::string> heads;
  for (const std::string& entry : SurnameEntries(recipe.Head)) {
    if (!FirstExcluded(entry, recipe.Excluded) && std::find(heads.begin(), heads.end(), entry) == heads.end())
      heads.push_back(entry);
  }
  return heads;
}

std::uint64_t DistinctNicknames(const Recipe& recipe) {
  if (const Lexicon* lexicon = LexiconOf(recipe.Body)) {
    const WordBodies words(*lexicon, Lengths(recipe.LengthBound1, recipe.LengthBound2), recipe.Excluded);
    return words.Distinct(DistinctHeads(recipe));
  }
  std::vector<std::uint16_t> body = BodyCodes(recipe);
  Lengths lengths = body.empty() ? Lengths(0, 0) : Lengths(recipe.LengthBound1, recipe.LengthBound2);
  return DistinctNicknames(DistinctHeads(recipe), lengths, body);
}

// A head h whose text is another head g followed by d characters a body can hold gives, with a
// body of length L, nicknames that g gives with a body of length L + d. Each (head, length) set is
// then either inside another or apart from it, so the distinct nicknames are the sum over the sets
// inside no other.
std::uint64_t DistinctNicknames(const std::vector<std::string>& heads, Lengths lengths,
                                const std::vector<std::uint16_t>& body) {
  const std::set<std::string> distinct(heads.begin(), heads.end());
  const std::int64_t first = lengths.lo, last = lengths.longest();
  std::uint64_t total = 0;
  for (const std::string& head : distinct) {
    // The smallest d for which a shorter head and d body characters spell this head.
    std::int64_t smallest = -1;
    for (const std::string& shorter : distinct) {
      if (shorter.size() >= head.size() || head.compare(0, shorter.size(), shorter) != 0) continue;
      std::string_view rest = std::string_view(head).substr(shorter.size());
      if (!AllBody(rest,
                   [&](std::uint16_t code) { return std::binary_search(body.begin(), body.end(), code); }))
        continue;
      std::int64_t d = static_cast<std::int64_t>(rest.size() / 2);
      if (smallest < 0 || d < smallest) smallest = d;
    }
    // Lengths L with L + d <= last are spelled by the shorter head already.
    std::int64_t from = smallest < 0 ? first : std::max(first, last - smallest + 1);
    if (from <= last) total = SaturatingAdd(total, Bodies(body.size(), from, last));
  }
  return total;
}

Shortfall FindShortfall(const Recipe& recipe, std::uint64_t count) {
  using Kind = Shortfall::Kind;
  if (recipe.Head == HeadKind::Prefix) {
    if (auto code = FirstExcluded(recipe.PrefixText, recipe.Excluded))
      return {Kind::PrefixExcluded, *code, 0, {}};
  }
  if (auto code = FirstExcluded(recipe.SuffixText, recipe.Excluded))
    return {Kind::SuffixExcluded, *code, 0, {}};
  if (recipe.Words) {
    std::string_view word;
    if (recipe.Head == HeadKind::Prefix && !(word = recipe.Words->FirstIn(recipe.PrefixText)).empty())
      return {Kind::PrefixBlocked, 0, 0, std::string(word)};
    if (!(word = recipe.Words->FirstIn(recipe.SuffixText)).empty())
      return {Kind::SuffixBlocked, 0, 0, std::string(word)};
  }
  if (const Lexicon* lexicon = LexiconOf(recipe.Body)) {
    const Lengths lengths(recipe.LengthBound1, recipe.LengthBound2);
    constexpr auto kDraw = WordBodies::Use::Draw;
    if (WordBodies(*lexicon, lengths, recipe.Excluded, kDraw).empty()) {
      if (!WordBodies(*lexicon, lengths, {}, kDraw).empty()) return {Kind::NoWordsLeft, 0, 0, {}};
      const WordBodies any(*lexicon, Lengths(0, WordBodies::kLongest), {}, kDraw);
      return {Kind::NoWords, 0, 0, {}, any.shortest(), any.longest()};
    }
  } else if (BodyCodes(recipe).empty()) {
    return {Kind::NoBody, 0, 0, {}};
  }
  if (DistinctHeads(recipe).empty()) return {Kind::NoHead, 0, 0, {}};
  if (recipe.Unique) {
    std::uint64_t distinct = DistinctNicknames(recipe);
    if (count > distinct) return {Kind::TooFew, 0, distinct, {}};
  }
  return {};
}

namespace {

// 1 / the chance of the least likely nickname of a recipe with weights, or 0 for one without:
// at most the product over its weighted draws (the surname, each character of the longest body,
// or a body of words) of 32768 / the lightest entry's steps, and the head's or character's
// count for an even draw.
std::uint64_t Rarest(const Recipe& recipe) {
  const std::span<const WeightedCode> pool = PoolWeights(recipe.Pool);
  const Lexicon* lexicon = LexiconOf(recipe.Body);
  if (pool.empty() && !recipe.SurnameShares && !lexicon) return 0;
  auto rarest = [](std::span<const WeightedCode> table) {
    std::uint16_t lightest = kWeightSteps;
    for (WeightedCode entry : table) lightest = std::min(lightest, entry.steps);
    return std::uint64_t{kWeightSteps} / lightest;
  };
  std::uint64_t total = recipe.SurnameShares ? rarest(kSurnameShares) : DistinctHeads(recipe).size();
  if (lexicon) {
    const WordBodies words(*lexicon, Lengths(recipe.LengthBound1, recipe.LengthBound2), recipe.Excluded,
                           WordBodies::Use::Draw);
    return SaturatingMultiply(total, words.Rarest());
  }
  const std::uint64_t character = pool.empty() ? BodyCodes(recipe).size() : rarest(pool);
  const Lengths lengths(recipe.LengthBound1, recipe.LengthBound2);
  total = SaturatingMultiply(total, lengths.divisor());
  for (std::int64_t i = 0; i < lengths.longest() && total != kSaturated; ++i)
    total = SaturatingMultiply(total, character);
  return total;
}

}  // namespace

std::uint64_t MostFruitlessDraws(const Recipe& recipe, bool taken) {
  const bool words = recipe.Words && !recipe.Words->empty();
  if (!words && !recipe.Unique && !taken) return kSaturated;
  constexpr std::uint64_t kLeast = std::uint64_t{1} << 20, kMost = std::uint64_t{1} << 32;
  // The words not counted; with weights, the least likely nickname must be found too.
  const std::uint64_t distinct = std::max(DistinctNicknames(recipe), Rarest(recipe));
  return distinct > kMost / 64 ? kMost : std::max(kLeast, 64 * distinct);
}

}  // namespace nickname
