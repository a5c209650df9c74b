/*
 * Turns texts, pools and recipes into lists of two-byte GBK codes. BodyCodes builds on the others:
 * it takes a pool or a lexicon's words and leaves out what the recipe excludes. Pool and body
 * lists come out ascending, which binary searches over them depend on.
 */
#include "characters.h"

#include <algorithm>
#include <iterator>

#include "hanzi.h"
#include "text.h"
#include "unihan_tables.h"
#include "word_bodies.h"

namespace nickname {

std::vector<std::uint16_t> CodesOf(std::string_view gbk) {
  std::vector<std::uint16_t> codes;
  for (std::size_t i = 0, step; i < gbk.size(); i += step) {
    step = GbkStep(gbk, i);
    // A single byte has no two-byte code, so it is passed over.
    if (step == 2) codes.push_back(CodeAt(gbk, i));
  }
  return codes;
}

std::vector<std::uint16_t> PoolCodes(CharPool pool) {
  switch (pool) {
    case CharPool::Default: {
      std::vector<std::uint16_t> codes;
      // Lead outside and trail inside gives ascending codes; both run over the same 43 values,
      // hence 43 * 43 = 1,849.
      for (unsigned lead = kHanziByteFirst; lead <= kHanziByteLast; ++lead) {
        for (unsigned trail = kHanziByteFirst; trail <= kHanziByteLast; ++trail)
          codes.push_back(static_cast<std::uint16_t>(lead << 8 | trail));
      }
      return codes;
    }
    case CharPool::Common:
      return {std::begin(CommonHanzi), std::end(CommonHanzi)};
    case CharPool::Gb2312:
      return {std::begin(Gb2312Hanzi), std::end(Gb2312Hanzi)};
    case CharPool::GivenNames:
    case CharPool::MaleNames:
    case CharPool::FemaleNames: {
      std::vector<std::uint16_t> codes;
      // Read from the weight table itself, so a name pool's codes and weights cannot disagree.
      for (WeightedCode entry : PoolWeights(pool)) codes.push_back(entry.code);
      return codes;
    }
  }
  return {};
}

std::span<const WeightedCode> PoolWeights(CharPool pool) {
  switch (pool) {
    case CharPool::Default:
    case CharPool::Common:
    case CharPool::Gb2312:
      return {};
    case CharPool::GivenNames:
      return kGivenEither;
    case CharPool::MaleNames:
      return kGivenMale;
    case CharPool::FemaleNames:
      return kGivenFemale;
  }
  return {};
}

std::optional<std::uint16_t> FirstExcluded(std::string_view gbk, const std::vector<std::uint16_t>& excluded) {
  if (excluded.empty()) return std::nullopt;
  // The text's order decides which code is returned, not the order of excluded.
  for (std::uint16_t code : CodesOf(gbk)) {
    if (std::binary_search(excluded.begin(), excluded.end(), code)) return code;
  }
  return std::nullopt;
}

std::vector<std::uint16_t> BodyCodes(const Recipe& recipe) {
  std::vector<std::uint16_t> body;
  if (const Lexicon* lexicon = LexiconOf(recipe.Body)) {
    for (std::string_view word : lexicon->words) {
      // One excluded character drops the whole word; its other characters stay only if a kept word
      // also holds them.
      if (FirstExcluded(word, recipe.Excluded)) continue;
      for (std::uint16_t code : CodesOf(word)) body.push_back(code);
    }
    // Sorted first, because unique removes only neighbouring duplicates.
    std::sort(body.begin(), body.end());
    body.erase(std::unique(body.begin(), body.end()), body.end());
    return body;
  }
  // Filtering keeps the pool's order, so no sort is needed; the result is empty when everything is
  // excluded.
  for (std::uint16_t code : PoolCodes(recipe.Pool)) {
    if (!std::binary_search(recipe.Excluded.begin(), recipe.Excluded.end(), code)) body.push_back(code);
  }
  return body;
}

}  // namespace nickname
