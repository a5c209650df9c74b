// Characters as GBK codes (lead byte << 8 | trail byte): the codes of a text, the pools a body
// draws from, and what a recipe leaves out of them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "name_tables.h"
#include "recipe.h"
#include "text.h"

namespace nickname {

// Whether text is made of two-byte characters only, each one that isBody takes (a code, true for
// a character of the body's pool).
template <class IsBody>
bool AllBody(std::string_view text, IsBody isBody) {
  if (text.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    if (!isBody(CodeAt(text, i))) return false;
  }
  return true;
}

// The two-byte codes of a GBK text, in order; its single bytes (and a lone last lead byte) left out.
std::vector<std::uint16_t> CodesOf(std::string_view gbk);

// Han characters: CJK unified ideographs, their extensions and compatibility forms, and 〇. Every
// one of them in a blocklist counts; anything else is ignored.
inline bool IsHanCharacter(char32_t c) {
  return c == 0x3007 || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3134F);
}

// The pool's codes, ascending.
std::vector<std::uint16_t> PoolCodes(CharPool pool);

// The pool's codes with their weights, ascending by code (name_tables.h); empty for a pool whose
// characters are all as likely.
std::span<const WeightedCode> PoolWeights(CharPool pool);

// The first character of a GBK text whose code is in excluded (ascending); nullopt when none is.
std::optional<std::uint16_t> FirstExcluded(std::string_view gbk, const std::vector<std::uint16_t>& excluded);

// The codes a body of the recipe draws from, ascending: its pool less its excluded codes; for a
// body of words, the codes of the lexicon's words that hold no excluded one.
std::vector<std::uint16_t> BodyCodes(const Recipe& recipe);

}  // namespace nickname
