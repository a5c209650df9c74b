// How many distinct nicknames a recipe can give, for a batch that must not repeat one, and what
// keeps a recipe from giving any.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "random.h"
#include "recipe.h"

namespace nickname {

// The distinct heads the recipe's nicknames begin with: the empty text, the prefix, or the
// entries of the head's table that hold no excluded character, each once, in table order.
std::vector<std::string> DistinctHeads(const Recipe& recipe);

// The number of distinct nicknames the recipe can give, exactly, or UINT64_MAX when there are at
// least that many. Counts only what a draw can reach (a body at most 32767 characters longer
// than the shortest) and each text once: a head plus a body that another, longer head plus a
// shorter body spells too counts once.
std::uint64_t DistinctNicknames(const Recipe& recipe);

// The same for any heads (GBK), lengths and body characters (GBK codes, ascending), suffix aside.
std::uint64_t DistinctNicknames(const std::vector<std::string>& heads, Lengths lengths,
                                const std::vector<std::uint16_t>& body);

// What keeps a recipe from giving count nicknames, the first of: the prefix of a prefix head or
// the suffix holding an excluded character, or a blocked word; a pool with no character left, or
// for a body of words no body within the bounds (none at all, or none the excluded characters
// leave), a surname head with no entry left, and (for a batch without repeats) fewer distinct nicknames
// than count, blocked words aside (with words the count is an upper bound: a run that finds too
// few ends after MostFruitlessDraws).
// Exhausted is a run's, never FindShortfall's: MostFruitlessDraws draws in a row gave nothing
// acceptable (distinct holds their number).
struct Shortfall {
  enum class Kind {
    None,
    PrefixExcluded,
    SuffixExcluded,
    PrefixBlocked,
    SuffixBlocked,
    NoBody,
    NoWords,      // no body of words has a length within the bounds
    NoWordsLeft,  // each one holds an excluded character
    NoHead,
    TooFew,
    Exhausted
  };
  Kind kind = Kind::None;
  std::uint16_t code = 0;                  // the excluded character (GBK) the prefix or suffix holds
  std::uint64_t distinct = 0;              // TooFew: the distinct nicknames there are; Exhausted: the draws
  std::string word;                        // PrefixBlocked, SuffixBlocked: the blocked word (GBK)
  std::int32_t shortest = 0, longest = 0;  // NoWords: the lengths bodies of words can have
  explicit operator bool() const { return kind != Kind::None; }
};
Shortfall FindShortfall(const Recipe& recipe, std::uint64_t count);

// How many draws in a row may give no acceptable new nickname (one that holds no blocked word,
// is not taken and, without repeats, is new) before a run gives up: 64 times the distinct
// nicknames the recipe can give, blocked words aside, at least 2^20 and at most 2^32. Counted in
// draws, never in time: a seeded batch ends at the same nickname whatever its threads. A run
// that can finish runs out of draws in a row with a chance below e^-64 wherever 64 times its
// distinct nicknames is within the bound. With weights (a weighted pool, surnames by share) the
// count is at least 1 / the chance of the least likely nickname, so that it too is found. No
// bound (UINT64_MAX) where nothing refuses a drawn nickname: no blocked words, repeats allowed
// and (taken false) no names taken.
std::uint64_t MostFruitlessDraws(const Recipe& recipe, bool taken = false);

}  // namespace nickname
