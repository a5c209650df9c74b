// What a batch of nicknames is, as one value: how each nickname begins, how many random
// characters follow and from which pool, what ends it, which characters never appear, and
// whether a nickname may come twice. Every text is GBK.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nickname {

class BlockedWords;

enum class HeadKind { None, SingleSurname, CompoundSurname, CommonCompoundSurname, Prefix };
// Every head kind, in the order of the enum: a table indexed by kind has kHeadKinds.size()
// entries (checked where it is made), and a loop over the kinds walks this.
inline constexpr std::array kHeadKinds = {HeadKind::None, HeadKind::SingleSurname, HeadKind::CompoundSurname,
                                          HeadKind::CommonCompoundSurname, HeadKind::Prefix};
static_assert(static_cast<std::size_t>(kHeadKinds.back()) + 1 == kHeadKinds.size(),
              "kHeadKinds lists every kind");

// The characters a body draws from: the window's 1,849 (both bytes 0xB0 to 0xDA), the 3,500 of
// level 1 of the 通用规范汉字表, or all 6,763 of GB2312, each as likely as the others; or the
// characters of given names, of either sex, of men's or of women's, each as often as names hold
// it (name_tables.h).
enum class CharPool { Default, Common, Gb2312, GivenNames, MaleNames, FemaleNames };
inline constexpr std::array kCharPools = {CharPool::Default,    CharPool::Common,    CharPool::Gb2312,
                                          CharPool::GivenNames, CharPool::MaleNames, CharPool::FemaleNames};
static_assert(static_cast<std::size_t>(kCharPools.back()) + 1 == kCharPools.size(),
              "kCharPools lists every pool");

// What a body is made of: random characters of a pool, or the words of a lexicon
// (word_tables.h), a later lexicon under a kind of its own.
enum class BodyKind { Characters, Words };
inline constexpr std::array kBodyKinds = {BodyKind::Characters, BodyKind::Words};
static_assert(static_cast<std::size_t>(kBodyKinds.back()) + 1 == kBodyKinds.size(),
              "kBodyKinds lists every kind");

struct Recipe {
  HeadKind Head = HeadKind::None;
  std::string PrefixText;  // the head of HeadKind::Prefix
  std::string SuffixText;  // after every body
  BodyKind Body = BodyKind::Characters;
  // The body's length lies between the two bounds, in either order; negative bounds count as 0:
  // its characters, or for a body of words the characters of its words together.
  std::int32_t LengthBound1 = 0;
  std::int32_t LengthBound2 = 0;
  CharPool Pool = CharPool::Default;  // the characters of a body of characters
  // GBK codes (lead << 8 | trail) that no body holds, nor any table surname a head is drawn from.
  std::vector<std::uint16_t> Excluded;
  // Words of two or more characters that no nickname holds, anywhere in it; null when none. A
  // nickname that holds one is drawn again whole.
  std::shared_ptr<const BlockedWords> Words;
  bool Unique = false;  // no nickname twice in the batch
  // Single surnames drawn by their share of the population (name_tables.h) rather than evenly
  // over the table.
  bool SurnameShares = false;
};

inline bool IsSurnameHead(HeadKind head) {
  return head == HeadKind::SingleSurname || head == HeadKind::CompoundSurname ||
         head == HeadKind::CommonCompoundSurname;
}

}  // namespace nickname
